#!/usr/bin/env bash
# Cross-builds the Windows plug-ins with MinGW-w64: x64 VST3, VST2 and
# Standalone, x86 VST3 and VST2, each statically linked so it needs only the
# DLLs that every Windows has.
#
#   scripts/build-windows.sh            build every Windows deliverable
#   scripts/build-windows.sh --check    what CI checks: build the x64 plug-ins,
#                                       Standalone and tests, run the tests once under
#                                       Wine, build the x86 plug-ins
#
# The codec and image libraries (zlib, libpng, libjpeg-turbo, libogg,
# libvorbis, FLAC) come from Debian's own source packages and are built once
# per machine into the user's cache folder (TEMBRIX_WINDOWS_CACHE, default
# ~/.cache/tembrix/windows-deps), in a folder named after what goes into them
# (source package versions, compilers, build recipe), so every clone and
# every later run reuses them until one of those changes.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${TEMBRIX_WINDOWS_BUILD_DIR:-$root/build/windows}"
cache_root="${TEMBRIX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tembrix/windows-deps}"
cache=""   # the folder for this set of inputs, chosen by select_cache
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

log() { echo "== [${SECONDS}s] $*"; }

. "$root/scripts/stage-times.sh"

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
    if ! apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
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
    fi

    # The index may be configured but not downloaded yet.
    if [ -z "$(apt-cache showsrc zlib 2> /dev/null)" ]; then
        $SUDO apt-get update -qq
    fi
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
        (cd "$src" && { apt-get source -qq -o APT::Sandbox::User=root "$p" > "$p.log" 2>&1 \
                        || apt-get source -qq -o APT::Sandbox::User=root "$p/$codename" > "$p.log" 2>&1 \
                        || { cat "$p.log" >&2; exit 1; }; })
    done
    touch "$src/.complete"
}

# Bump when the way the libraries are built changes, so stale caches rebuild.
codec_recipe=2

# The source package version apt-get source would fetch for a package.
source_version()
{
    local p="$1" codename spec dsc
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    for spec in "$p" "$p/$codename"; do
        dsc="$(apt-get source --print-uris -qq "$spec" 2> /dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')"
        if [ -n "$dsc" ]; then
            echo "$dsc"
            return
        fi
    done
    echo "no source package for $p" >&2
    return 1
}

# Chooses the cache folder from everything the built libraries depend on,
# and takes the lock that keeps two runs from building into it at once.
select_cache()
{
    ensure_source_index
    local key p
    key="recipe $codec_recipe"
    for p in "${codec_packages[@]}"; do
        key+=$'\n'"$(source_version "$p")"
    done
    key+=$'\n'"$(dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-base mingw-w64-common nasm googletest)"

    mkdir -p "$cache_root"
    cache="$cache_root/$(sha256sum <<< "$key" | cut -c1-16)"
    exec {cache_lock}> "$cache.lock"
    flock "$cache_lock"
    mkdir -p "$cache"
    echo "$key" > "$cache/inputs.txt"
    log "Windows libraries: $cache"
}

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
    local cc cflags=(-O2)
    cc="$(triple "$arch")-gcc-posix"
    [ "$arch" = x86 ] && cflags+=(-msse2 -mfpmath=sse -mstackrealign)

    # zlib: Debian's source leaves out the Windows resource files its CMake
    # wants for the DLL, so the static library is compiled directly.
    (
        cd "$src"/zlib-*/
        local objects=() f
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
                 inffast inflate inftrees trees uncompr zutil; do
            "$cc" "${cflags[@]}" -c "$f.c" -o "$cache/work-$arch/$f.o"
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

configure()
{
    local arch="$1" tests="$2"
    local args=(
        -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$arch")" -DTEMBRIX_WINDOWS_DEPS="$cache/$arch"
        -DJUCE_DIR="$juce_dir" -DCMAKE_BUILD_TYPE=Release
        -DTEMBRIX_BUILD_BENCH=OFF -DTEMBRIX_BUILD_TESTS="$tests"
    )
    if [ "$tests" = ON ] && ((check)); then
        # The signal-processing tests compute the same on every platform and
        # run in the Linux build; the Windows check compiles the rest.
        args+=(-DTEMBRIX_TEST_EXCLUDE_DIRS="dsp;effects")
    else
        args+=(-DTEMBRIX_TEST_EXCLUDE_DIRS=)
    fi
    cmake -S "$root" -B "$out/$arch" -G Ninja "${args[@]}" > "$out/$arch-configure.log" 2>&1 \
        || { cat "$out/$arch-configure.log"; return 1; }
}

# A plug-in that needed a MinGW runtime DLL would not load on a machine
# without one, and a 32-bit VST3 whose factory name is decorated is never
# found: both are checked on the binaries themselves.
system_dlls="advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi
             user32 version wininet winmm ws2_32 wsock32 opengl32 rpcrt4 uuid winspool comctl32"

check_binary()
{
    local arch="$1" file="$2"; shift 2
    local dump dll entry
    dump="$("$(triple "$arch")-objdump" -p "$file")"
    for dll in $(sed -n 's/.*DLL Name: //p' <<< "$dump"); do
        dll="${dll,,}"
        if ! grep -qw "${dll%.dll}" <<< "$system_dlls"; then
            echo "$file needs $dll, which Windows does not have" >&2
            return 1
        fi
    done
    for entry in "$@"; do
        if ! grep -qE "^[[:space:]]*\[ *[0-9]+\] $entry\$" <<< "$dump"; then
            echo "$file does not export $entry" >&2
            return 1
        fi
    done
}

build_arch()
{
    local arch="$1"; shift
    log "building $* for Windows $arch"
    cmake --build "$out/$arch" -j "$jobs" --target "$@"

    local artefacts="$out/$arch/Tembrix_artefacts/Release" folder
    folder="$([ "$arch" = x64 ] && echo x86_64-win || echo x86-win)"
    check_binary "$arch" "$artefacts/VST3/Tembrix.vst3/Contents/$folder/Tembrix.vst3" GetPluginFactory
    check_binary "$arch" "$artefacts/VST/Tembrix.dll" VSTPluginMain
    if [ -f "$artefacts/Standalone/Tembrix.exe" ]; then
        check_binary "$arch" "$artefacts/Standalone/Tembrix.exe"
    fi
}

wine_binary()
{
    local name="$1"
    command -v "$name" || { [ -x "/usr/lib/wine/$name" ] && echo "/usr/lib/wine/$name"; } \
        || { echo "$name not found" >&2; return 1; }
}

# The test executable runs as two shards side by side, each in a fresh Wine
# prefix of its own: a prefix is the throwaway user profile whose
# application-data folder the settings tests may fill, and one process per
# shard spares Wine's start-up cost per test.
windows_test_shards=2

run_windows_shards()
{
    local wine="$1" wineserver="$2" shard pids=() status=0

    for ((shard = 0; shard < windows_test_shards; ++shard)); do
        (
            export WINEPREFIX="$out/wine-prefix-$shard" GTEST_TOTAL_SHARDS="$windows_test_shards" GTEST_SHARD_INDEX="$shard"
            rm -rf "$WINEPREFIX"
            "$wine" wineboot --init > /dev/null 2>&1
            # The prefix is finished only when its first server stops.
            "$wineserver" --wait
            cd "$out/x64/tests"
            rc=0
            "$wine" ./tembrix_tests.exe > "$out/windows-tests-$shard.log" 2>&1 || rc=$?
            "$wineserver" --kill 2> /dev/null || true
            exit "$rc"
        ) &
        pids+=($!)
    done

    for ((shard = 0; shard < windows_test_shards; ++shard)); do
        local rc=0
        wait "${pids[$shard]}" || rc=$?
        echo "== Windows tests, shard $((shard + 1)) of $windows_test_shards:"
        cat "$out/windows-tests-$shard.log"
        ((rc == 0)) || status="$rc"
    done
    return "$status"
}

run_windows_tests()
{
    local wine wineserver status=0
    wine="$(wine_binary wine64)"
    wineserver="$(wine_binary wineserver)"

    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    log "running the Windows tests under Wine"

    if [ -z "${DISPLAY:-}" ]; then
        # One virtual X server for both shards (xvfb-run runs a command, not
        # a function of this script: the function goes along as text).
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash -c \
            "set -euo pipefail; out='$out'; windows_test_shards=$windows_test_shards; $(declare -f run_windows_shards); run_windows_shards \"\$@\"" \
            _ "$wine" "$wineserver" || status=$?
    else
        run_windows_shards "$wine" "$wineserver" || status=$?
    fi
    return "$status"
}

main()
{
    stage_init
    mkdir -p "$out"
    stage_begin "windows deps"
    install_packages
    select_cache
    fetch_sources
    build_codecs x64
    build_codecs x86
    if ((check)); then
        build_test_libraries x64
    fi
    flock -u "$cache_lock"
    stage_end

    juce_dir="$(dirname "$(dpkg -L juce-modules-source | grep -m1 '/JUCEConfig.cmake$')")"

    if ((check)); then
        stage_begin "windows x64 build"
        configure x64 ON
        # The Standalone too: its window and transport are Windows code of
        # their own that no test runs, so CI at least builds and checks it.
        build_arch x64 Tembrix_VST3 Tembrix_VST Tembrix_Standalone tembrix_tests
        stage_end

        stage_begin "windows x86 build"
        configure x86 OFF
        build_arch x86 Tembrix_VST3 Tembrix_VST
        stage_end

        stage_begin "windows x64 tests"
        run_windows_tests
        stage_end
    else
        stage_begin "windows x64 build"
        configure x64 OFF
        build_arch x64 Tembrix_VST3 Tembrix_VST Tembrix_Standalone
        stage_end

        stage_begin "windows x86 build"
        configure x86 OFF
        build_arch x86 Tembrix_VST3 Tembrix_VST
        stage_end

        local a
        for a in x64 x86; do
            echo "$a: $out/$a/Tembrix_artefacts/Release/VST3/Tembrix.vst3"
            echo "$a: $out/$a/Tembrix_artefacts/Release/VST/Tembrix.dll"
        done
        echo "x64: $out/x64/Tembrix_artefacts/Release/Standalone/Tembrix.exe"
    fi
}

main
