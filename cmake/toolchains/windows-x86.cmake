# Cross-builds for 32-bit Windows with MinGW-w64.
set (CMAKE_SYSTEM_PROCESSOR X86)
set (TEMBRIX_MINGW_TRIPLE i686-w64-mingw32)

# SSE2 gives the 32-bit build the same float arithmetic as the 64-bit one
# (denormals flushed by the SSE control flags, no x87 excess precision) and
# JUCE its SIMD registers; every 32-bit host that runs this plug-in has it.
# Hosts may call in with a stack aligned to 4 bytes only, so functions realign
# it before using SSE spill slots.
set (CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set (CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

include ("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
