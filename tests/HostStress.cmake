# The host stress test as a program of its own, for the sanitizer build that
# compiles the library for the fuzzer and leaves the rest of the suite out
# (scripts/stress.sh runs it there for longer).
find_package (GTest REQUIRED)

set (TEMBRIX_STRESS_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/host/HostStressTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp")
add_executable (tembrix_host_stress ${TEMBRIX_STRESS_SOURCES})
target_include_directories (tembrix_host_stress PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries (tembrix_host_stress PRIVATE tembrix_lib GTest::gtest)
target_compile_options (tembrix_host_stress PRIVATE -Wall -Wextra -Werror)
tembrix_speed_up (tembrix_host_stress BASE "${CMAKE_CURRENT_LIST_DIR}" SOURCES ${TEMBRIX_STRESS_SOURCES}
    EXTRA_HEADERS <gtest/gtest.h>)
set_source_files_properties ("${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp" PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON)
