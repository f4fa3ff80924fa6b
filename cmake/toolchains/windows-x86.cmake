# Cross-builds for 32-bit Windows with MinGW-w64.
set (CMAKE_SYSTEM_PROCESSOR X86)
set (TEMBRIX_MINGW_TRIPLE i686-w64-mingw32)
include ("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
