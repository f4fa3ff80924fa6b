# The host stress test as a program of its own, for the sanitizer build that
# compiles the library for the fuzzer and leaves the rest of the suite out
# (scripts/stress.sh runs it there for longer).
include ("${CMAKE_CURRENT_LIST_DIR}/TestProgram.cmake")

set (TEMBRIX_STRESS_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/host/HostStressTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp")
tembrix_add_test_program (tembrix_host_stress BASE "${CMAKE_CURRENT_LIST_DIR}" SOURCES ${TEMBRIX_STRESS_SOURCES})
set_source_files_properties ("${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp" PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON)
