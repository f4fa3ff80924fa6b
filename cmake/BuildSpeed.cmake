# Build speed: precompiled headers and unity batches for our own sources.
#
# Every target that compiles our code (the library, the tests, the benchmarks,
# the fuzz targets, the stress program) goes through tembrix_speed_up(). The
# sources are globbed, so a new file joins its target's precompiled header and
# a unity batch of its folder without a list to edit.
#
# A unity batch compiles up to TEMBRIX_UNITY_BATCH_SIZE files of one folder as
# one translation unit, so file-local names (anonymous namespaces, statics)
# must be unique within a folder, and a .cpp keeps its macros and using
# directives to what the folder tolerates. A batch never spans two folders.
# -DTEMBRIX_UNITY_BUILD=OFF compiles each file on its own, and
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON leaves the headers out, which shows a
# file that only compiles thanks to a neighbour or the precompiled header.

option (TEMBRIX_UNITY_BUILD "Compile our sources in unity batches, one folder at a time" ON)
set (TEMBRIX_UNITY_BATCH_SIZE 16 CACHE STRING "The most files of one folder in one unity batch")

# The framework's and the standard library's headers our code includes; every
# source sees them first. The framework's module headers set no macros of
# their own, so including them early changes nothing but the time.
set (TEMBRIX_PRECOMPILED_HEADERS
    <juce_audio_utils/juce_audio_utils.h>
    <juce_dsp/juce_dsp.h>
    <algorithm>
    <array>
    <atomic>
    <cmath>
    <functional>
    <limits>
    <memory>
    <vector>)

# ccache reuses precompiled headers (and the objects compiled with them) only
# with these relaxations; they are set here so that a machine without a ccache
# configuration of its own (a CI machine) gets the hits too. The base folder
# makes paths relative, so a fresh clone elsewhere hits what an earlier one
# stored.
function (tembrix_use_ccache)
    find_program (CCACHE_PROGRAM ccache)
    if (NOT CCACHE_PROGRAM)
        return()
    endif()
    set (launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}")

    # The clone's own path must not reach what is compiled, or a clone
    # elsewhere would miss the cache: debug information names the source
    # folder "." and __FILE__ (in test failure messages) is relative to it.
    add_compile_options ("-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=." "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")

    if (CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # clang stamps a precompiled header with its inputs' times, which
        # would make one restored from the cache refuse a fresh checkout's
        # headers. (clang is handed the header by its absolute path, which
        # ccache cannot make relative: a clone elsewhere recompiles the
        # sanitizer build's own sources, the framework's still come from
        # the cache.)
        add_compile_options ("SHELL:-Xclang -fno-pch-timestamp")
    endif()

    list (APPEND launcher "${CCACHE_PROGRAM}")
    set (CMAKE_C_COMPILER_LAUNCHER "${launcher}" PARENT_SCOPE)
    set (CMAKE_CXX_COMPILER_LAUNCHER "${launcher}" PARENT_SCOPE)
endfunction()

# The framework's own module sources are compiled into the library as they
# come: each is a unity file already and sets macros before the module
# headers, so none gets the precompiled header or a batch, and our warning
# flags are not theirs to meet.
#
# The framework's widget, window and plug-in-hosting modules are the largest
# of all and spend little time worth optimising: drawing is juce_graphics'
# work, and the audio path only reads parameters there. They are compiled at
# -O1, which takes two thirds of the time of -O3. In the fuzzing build they are also left
# without sanitizers (with juce_graphics): the fuzz targets feed them nothing
# and the stress test's concern is our code, which stays instrumented, as do
# the framework's file, audio, data and text modules that outside input
# reaches.
function (tembrix_exclude_framework_sources)
    file (GLOB framework_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp" "${JUCE_MODULES_DIR}/*/juce_*.mm")
    set_source_files_properties (${framework_sources} PROPERTIES
        SKIP_PRECOMPILE_HEADERS ON
        SKIP_UNITY_BUILD_INCLUSION ON
        COMPILE_OPTIONS "-w")

    file (GLOB quick_sources
        "${JUCE_MODULES_DIR}/juce_gui_basics/juce_*.cpp"
        "${JUCE_MODULES_DIR}/juce_gui_extra/juce_*.cpp"
        "${JUCE_MODULES_DIR}/juce_audio_processors/juce_*.cpp")
    set (quick_options "-w;-O1")

    if (TEMBRIX_FUZZ)
        file (GLOB graphics_sources "${JUCE_MODULES_DIR}/juce_graphics/juce_*.cpp")
        list (APPEND quick_sources ${graphics_sources})
        set (quick_options "-w;-O1;-g0;-fno-sanitize=all")
    endif()

    set_source_files_properties (${quick_sources} PROPERTIES COMPILE_OPTIONS "${quick_options}")
endfunction()

# Precompiled headers and unity batches for target; sources are its own .cpp
# files (absolute paths), base the folder their batches are named from.
# EXTRA_HEADERS adds headers to the target's precompiled set.
function (tembrix_speed_up target)
    cmake_parse_arguments (ARG "" "BASE" "SOURCES;EXTRA_HEADERS" ${ARGN})

    target_precompile_headers (${target} PRIVATE ${TEMBRIX_PRECOMPILED_HEADERS} ${ARG_EXTRA_HEADERS})

    if (NOT TEMBRIX_UNITY_BUILD)
        return()
    endif()

    # Files are grouped by folder, each folder split into batches of nearly
    # equal size, so a new file moves few files between batches.
    set (folders "")
    foreach (source IN LISTS ARG_SOURCES)
        if (NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        file (RELATIVE_PATH relative "${ARG_BASE}" "${source}")
        get_filename_component (folder "${relative}" DIRECTORY)
        string (MAKE_C_IDENTIFIER "${target}_${folder}" key)
        list (APPEND folders ${key})
        list (APPEND "files_${key}" "${source}")
    endforeach()
    list (REMOVE_DUPLICATES folders)

    foreach (key IN LISTS folders)
        list (LENGTH "files_${key}" count)
        math (EXPR batches "(${count} + ${TEMBRIX_UNITY_BATCH_SIZE} - 1) / ${TEMBRIX_UNITY_BATCH_SIZE}")
        set (index 0)
        foreach (source IN LISTS "files_${key}")
            math (EXPR batch "${index} * ${batches} / ${count}")
            set_property (SOURCE "${source}" PROPERTY UNITY_GROUP "${key}_${batch}")
            math (EXPR index "${index} + 1")
        endforeach()
    endforeach()

    set_target_properties (${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)

    # GCC takes every file a batch includes for a header and then warns about
    # classes (a test and its fixture) whose base lives in an anonymous
    # namespace, which is right only for real headers.
    target_compile_options (${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
