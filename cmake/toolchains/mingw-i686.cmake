# Cross-builds the Windows launcher with mingw-w64's i686 compilers.
set(VARNEK_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
