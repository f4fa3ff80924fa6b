# Shared part of the MinGW-w64 toolchain files; the including file sets
# TEMBRIX_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
#
# TEMBRIX_WINDOWS_DEPS names the prefix that holds the static Windows builds
# of the codec and image libraries (scripts/build-windows.sh makes it).

set (CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives the standard library its threads and mutexes.
set (CMAKE_C_COMPILER   ${TEMBRIX_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${TEMBRIX_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER  ${TEMBRIX_MINGW_TRIPLE}-windres)

list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TEMBRIX_WINDOWS_DEPS)

set (CMAKE_FIND_ROOT_PATH /usr/${TEMBRIX_MINGW_TRIPLE})
if (TEMBRIX_WINDOWS_DEPS)
    list (APPEND CMAKE_FIND_ROOT_PATH "${TEMBRIX_WINDOWS_DEPS}")
    list (APPEND CMAKE_PREFIX_PATH "${TEMBRIX_WINDOWS_DEPS}")

    # pkg-config must see the Windows libraries only, never the host's.
    set (ENV{PKG_CONFIG_LIBDIR} "${TEMBRIX_WINDOWS_DEPS}/lib/pkgconfig")
    set (ENV{PKG_CONFIG_PATH} "")
    set (ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
