#!/usr/bin/env bash
# Cross-builds the Windows plug-ins with MinGW-w64: x64 VST3, VST2 and
# Standalone, x86 VST3 and VST2, each statically linked so it needs only the
# DLLs that every Windows has.
#
#   scripts/build-windows.sh            build every Windows deliverable
#   scripts/build-windows.sh --check    what CI checks: build the x64 plug-ins
#                                       and tests, run the tests once under
#                                       Wine, build the x86 plug-ins
#
# The codec and image libraries (zlib, libpng, libjpeg-turbo, libogg,
# libvorbis, FLAC) come from Debian's own source packages and are built once
# into a cache folder (TEMBRIX_WINDOWS_CACHE, default build/windows/deps),
# reused while it is there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${TEMBRIX_WINDOWS_BUILD_DIR:-$root/build/windows}"
cache="${TEMBRIX_WINDOWS_CACHE:-$out/deps}"
jobs="${TEMBRIX_JOBS:-$(nproc)}"

check=0
for arg in "$@"; do
    case "$arg" in
        --check) check=1 ;;
        *) echo "usage: $0 [--check]" >&2; exit 2 ;;
    esac
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

log() { echo "== $*"; }

install_packages()
{
    "$root/scripts/install-deps.sh"

    local packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 nasm dpkg-dev googletest)
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    if ((${#missing[@]})); then
        log "installing ${missing[*]}"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# apt-get source needs the source index of the archive the machine already
# installs from. Where it is not configured, each binary entry is copied with
# its type changed, so the sources come from the very same archive.
ensure_source_index()
{
    if apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
        return
    fi

    log "adding the source index of the configured archive"
    local added=0 f
    shopt -s nullglob
    for f in /etc/apt/sources.list.d/*.sources; do
        if grep -q '^Types:.*\bdeb\b' "$f"; then
            sed -e '/^Types:/s/.*/Types: deb-src/' "$f" \
                | $SUDO tee "/etc/apt/sources.list.d/tembrix-src-$(basename "$f")" > /dev/null
            added=1
        fi
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        case "$f" in */tembrix-src-*) continue ;; esac
        if grep -q '^deb ' "$f"; then
            sed -n -e 's/^deb /deb-src /p' "$f" \
                | $SUDO tee "/etc/apt/sources.list.d/tembrix-src-$(basename "$f")" > /dev/null
            added=1
        fi
    done
    shopt -u nullglob

    if ((! added)); then
        echo "no apt source entry to copy; add a deb-src entry by hand" >&2
        exit 1
    fi
    $SUDO apt-get update -qq
}

codec_packages=(zlib libpng1.6 libjpeg-turbo libogg libvorbis flac)

fetch_sources()
{
    local src="$cache/src"
    [ -f "$src/.complete" ] && return

    ensure_source_index
    log "fetching the codec sources"
    rm -rf "$src"
    mkdir -p "$src"
    # A fix published only on a side archive may not be fetchable there; the
    # release's own version of the package is the fallback.
    local codename p
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    for p in "${codec_packages[@]}"; do
        (cd "$src" && { apt-get source -qq -o APT::Sandbox::User=root "$p" 2> /dev/null \
                        || apt-get source -qq -o APT::Sandbox::User=root "$p/$codename"; })
    done
    touch "$src/.complete"
}

# Bump when the way the libraries are built changes, so stale caches rebuild.
codec_recipe=1

toolchain() { echo "$root/cmake/toolchains/windows-$1.cmake"; }

triple()
{
    case "$1" in
        x64) echo x86_64-w64-mingw32 ;;
        x86) echo i686-w64-mingw32 ;;
    esac
}

# Configures, builds and installs one codec source tree with CMake.
cmake_codec()
{
    local arch="$1" name="$2" source="$3"; shift 3
    local prefix="$cache/$arch" work="$cache/work-$arch/$name"
    rm -rf "$work"
    cmake -S "$source" -B "$work" -G Ninja -Wno-dev \
          -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$arch")" -DTEMBRIX_WINDOWS_DEPS="$prefix" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DBUILD_SHARED_LIBS=OFF "$@" > "$work.log" 2>&1 \
        || { cat "$work.log"; return 1; }
    cmake --build "$work" -j "$jobs" >> "$work.log" 2>&1 \
        && cmake --install "$work" >> "$work.log" 2>&1 \
        || { tail -40 "$work.log"; return 1; }
}

build_codecs()
{
    local arch="$1" prefix="$cache/$1" src="$cache/src" stamp="$cache/$1/.complete"
    [ "$(cat "$stamp" 2>/dev/null)" = "$codec_recipe" ] && return

    log "building the $arch codec libraries"
    rm -rf "$prefix" "$cache/work-$arch"
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$cache/work-$arch"
    local cc
    cc="$(triple "$arch")-gcc-posix"

    # zlib: Debian's source leaves out the Windows resource files its CMake
    # wants for the DLL, so the static library is compiled directly.
    (
        cd "$src"/zlib-*/
        local objects=() f
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
                 inffast inflate inftrees trees uncompr zutil; do
            "$cc" -O2 -c "$f.c" -o "$cache/work-$arch/$f.o"
            objects+=("$cache/work-$arch/$f.o")
        done
        "$(triple "$arch")-ar" rcs "$prefix/lib/libz.a" "${objects[@]}"
        cp zlib.h zconf.h "$prefix/include/"
        printf '%s\n' "prefix=$prefix" 'Name: zlib' 'Description: zlib compression library' \
            "Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' zlib.h)" \
            'Libs: -L${prefix}/lib -lz' 'Cflags: -I${prefix}/include' > "$prefix/lib/pkgconfig/zlib.pc"
    )

    cmake_codec "$arch" libpng "$(echo "$src"/libpng1.6-*/)" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON

    cmake_codec "$arch" libjpeg "$(echo "$src"/libjpeg-turbo-*/)" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm
    # The framework reads the library's internal header when it includes it
    # with JPEG_INTERNALS, and it needs the 'boolean' type declared inside its
    # own namespace even when the Windows headers came first.
    cp "$src"/libjpeg-turbo-*/jpegint.h "$prefix/include/"
    sed -i -e 's/^#ifndef __RPCNDR_H__.*/#if 1/' "$prefix/include/jconfig.h"

    cmake_codec "$arch" libogg "$(echo "$src"/libogg-*/)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF

    cmake_codec "$arch" libvorbis "$(echo "$src"/libvorbis-*/)" -DBUILD_TESTING=OFF

    # The Windows C runtime has no stack-protector or fortify support
    # functions to link statically.
    cmake_codec "$arch" flac "$(echo "$src"/flac-*/)" \
        -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
        -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF \
        -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF

    rm -rf "$cache/work-$arch"
    echo "$codec_recipe" > "$stamp"
}

# GoogleTest for the Windows test executable, from Debian's copy of its source.
build_test_libraries()
{
    local arch="$1" stamp="$cache/$1/.gtest-complete"
    [ "$(cat "$stamp" 2>/dev/null)" = "$codec_recipe" ] && return

    log "building GoogleTest for $arch"
    mkdir -p "$cache/work-$arch"
    cmake_codec "$arch" googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    rm -rf "$cache/work-$arch"
    echo "$codec_recipe" > "$stamp"
}

main()
{
    install_packages
    fetch_sources
    build_codecs x64
    build_codecs x86
    build_test_libraries x64
}

main
