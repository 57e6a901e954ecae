# The mingw-w64 cross build for the processor the including toolchain file
# names in VARNEK_MINGW_ARCH (i686 or x86_64). The -posix compilers: the
# -win32 threading model has no std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VARNEK_MINGW_ARCH})
set(CMAKE_C_COMPILER ${VARNEK_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNEK_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${VARNEK_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
