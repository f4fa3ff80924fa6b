# A GoogleTest program of its own beside the test suite (the host stress test
# and the lifetime tests of the sanitizer build, the gallery): the test
# helpers on its include path, our warnings as errors, and the build
# speed-ups with GoogleTest's header precompiled. Sources are absolute paths,
# BASE the folder their unity batches are named from.
# Included by each user: GoogleTest's imported target is seen only in the
# folder that finds it.
find_package (GTest REQUIRED)

function (tembrix_add_test_program target)
    cmake_parse_arguments (ARG "" "BASE" "SOURCES" ${ARGN})
    add_executable (${target} ${ARG_SOURCES})
    target_include_directories (${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries (${target} PRIVATE tembrix_lib GTest::gtest)
    target_compile_options (${target} PRIVATE -Wall -Wextra -Werror)
    tembrix_speed_up (${target} BASE "${ARG_BASE}" SOURCES ${ARG_SOURCES} EXTRA_HEADERS <gtest/gtest.h>)
    # The suite's main, which two programs of one folder may share, is a
    # batch of its own in each anyway: kept out of batches, it is claimed by
    # neither.
    set_source_files_properties ("${CMAKE_SOURCE_DIR}/tests/TestMain.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
