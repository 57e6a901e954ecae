# Cross-builds the Windows launcher with mingw-w64's x86_64 compilers.
set(VARNEK_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
