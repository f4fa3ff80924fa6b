# The tests whose point is that nothing dangles once an owner goes away (a
# dialog, menu, page or deferred call outliving its editor, panel or strip),
# as a program of their own for the sanitizer build: there AddressSanitizer
# reports a touch of what is gone, which the plain build may survive
# unnoticed (scripts/lifetime.sh runs it). It takes the whole files that hold
# such tests, so their neighbours run under the sanitizers too; a new test of
# this kind in another file adds that file here.
find_package (GTest REQUIRED)

set (TEMBRIX_LIFETIME_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/gui/editor/DialogTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/editor/PluginMainPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/editor/PresetMenusTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/grid/GridTrkSettingPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/grid/GridTrkUnitSamplePanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/lanes/PrmStepPlyFxBtnPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/master/MasterPanel2Tests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/slicer/SampleEditMainPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/step/ChainerStepPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/step/LanePanelBaseTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/step/StepMode_CtrlPanelTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/gui/widgets/SnapButtonBaseTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp")
add_executable (tembrix_lifetime_tests ${TEMBRIX_LIFETIME_SOURCES})
target_include_directories (tembrix_lifetime_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries (tembrix_lifetime_tests PRIVATE tembrix_lib GTest::gtest)
# As in the test program, the test code is compiled lightly; line tables are
# all a sanitizer report needs.
target_compile_options (tembrix_lifetime_tests PRIVATE -Wall -Wextra -Werror -O1 -gline-tables-only)
tembrix_speed_up (tembrix_lifetime_tests BASE "${CMAKE_CURRENT_LIST_DIR}" SOURCES ${TEMBRIX_LIFETIME_SOURCES}
    EXTRA_HEADERS <gtest/gtest.h>)
