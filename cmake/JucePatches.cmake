# The framework's modules as this program compiles them: a copy of the
# installed modules with the patches in cmake/juce-patches applied, one file
# per fault of the framework's own code, in the order of their names. Every
# build (Linux, Windows x64 and x86, the sanitizer build) compiles this copy,
# so a fault mended here is mended in every deliverable.
#
# The copy is made again only when the installed modules or a patch change
# (a stamp beside it records both), so a configure does not make the
# framework compile again. A patch that no longer applies exactly, without
# fuzz, to the modules found stops the configure: it was written for another
# version and must be looked at again.
#
# Sets TEMBRIX_JUCE_MODULES_DIR to the patched copy and JUCE_DIR to the
# installed package's CMake folder when it was not given.
# TEMBRIX_JUCE_SOURCE_MODULES_DIR copies other modules than the package's.

if (NOT JUCE_DIR)
    find_path (JUCE_DIR JUCEConfig.cmake
        PATHS /usr /usr/local
        PATH_SUFFIXES "lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-7.0.5" lib/cmake/JUCE-7.0.5
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if (NOT JUCE_DIR)
        message (FATAL_ERROR "JUCE 7.0.5 not found (Debian's juce-modules-source); pass -DJUCE_DIR=<its CMake folder>")
    endif()
endif()

if (TEMBRIX_JUCE_SOURCE_MODULES_DIR)
    set (source_modules "${TEMBRIX_JUCE_SOURCE_MODULES_DIR}")
else()
    file (STRINGS "${JUCE_DIR}/JUCEConfig.cmake" modules_line REGEX "^set *\\(JUCE_MODULES_DIR \"")
    string (REGEX REPLACE "^set *\\(JUCE_MODULES_DIR \"([^\"]*)\".*" "\\1" source_modules "${modules_line}")
endif()
if (NOT EXISTS "${source_modules}/juce_core/juce_core.h")
    message (FATAL_ERROR "JUCE's modules not found at '${source_modules}'")
endif()

find_program (TEMBRIX_PATCH_PROGRAM patch NO_CMAKE_FIND_ROOT_PATH)
if (NOT TEMBRIX_PATCH_PROGRAM)
    message (FATAL_ERROR "The framework's patches need the 'patch' program")
endif()

set (patch_folder "${CMAKE_CURRENT_LIST_DIR}/juce-patches")
file (GLOB juce_patches "${patch_folder}/*.patch")
list (SORT juce_patches)
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${juce_patches} "${patch_folder}")

# What the copy is made of: every module file by name, size and time, and
# every patch by content.
file (GLOB_RECURSE module_files LIST_DIRECTORIES false RELATIVE "${source_modules}" "${source_modules}/*")
list (SORT module_files)
set (inputs "${source_modules}\n")
foreach (f IN LISTS module_files)
    file (TIMESTAMP "${source_modules}/${f}" time "%s" UTC)
    file (SIZE "${source_modules}/${f}" size)
    string (APPEND inputs "${f} ${size} ${time}\n")
endforeach()
foreach (p IN LISTS juce_patches)
    file (SHA256 "${p}" hash)
    get_filename_component (name "${p}" NAME)
    string (APPEND inputs "${name} ${hash}\n")
endforeach()
string (SHA256 inputs_hash "${inputs}")

set (patched_root "${CMAKE_BINARY_DIR}/juce-patched")
set (stamp "${patched_root}/stamp")
set (TEMBRIX_JUCE_MODULES_DIR "${patched_root}/modules")

set (stamped "")
if (EXISTS "${stamp}")
    file (READ "${stamp}" stamped)
endif()

if (NOT stamped STREQUAL inputs_hash)
    message (STATUS "Patching a copy of JUCE's modules from ${source_modules}")
    file (REMOVE_RECURSE "${patched_root}")
    file (MAKE_DIRECTORY "${patched_root}")
    file (COPY "${source_modules}/" DESTINATION "${TEMBRIX_JUCE_MODULES_DIR}")
    # The copy would keep the installed files' times, older than what an
    # earlier copy compiled into: a file a removed patch had changed would
    # then not compile again. (The compiler cache still knows the rest.)
    foreach (f IN LISTS module_files)
        file (TOUCH_NOCREATE "${TEMBRIX_JUCE_MODULES_DIR}/${f}")
    endforeach()

    foreach (p IN LISTS juce_patches)
        get_filename_component (name "${p}" NAME)
        execute_process (
            COMMAND "${TEMBRIX_PATCH_PROGRAM}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                    -d "${TEMBRIX_JUCE_MODULES_DIR}" -i "${p}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if (NOT result EQUAL 0)
            file (REMOVE_RECURSE "${patched_root}")
            message (FATAL_ERROR "The framework patch ${name} no longer applies to the modules at "
                                 "${source_modules}:\n${output}\nLook at the fault it mends again in this version.")
        endif()
        message (STATUS "  ${name}")
    endforeach()

    file (WRITE "${stamp}" "${inputs_hash}")
endif()
