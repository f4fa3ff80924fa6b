# The host stress test as a program of its own, for the sanitizer build that
# compiles the library for the fuzzer and leaves the rest of the suite out
# (scripts/stress.sh runs it there for longer).
find_package (GTest REQUIRED)

add_executable (tembrix_host_stress
    "${CMAKE_CURRENT_LIST_DIR}/host/HostStressTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp")
target_include_directories (tembrix_host_stress PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries (tembrix_host_stress PRIVATE tembrix_lib GTest::gtest)
target_compile_options (tembrix_host_stress PRIVATE -Wall -Wextra -Werror)
