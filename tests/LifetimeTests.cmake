# The tests whose point is that nothing dangles once an owner goes away (a
# dialog, menu, page, look or deferred call outliving its editor, panel or
# strip), as a program of their own for the sanitizer build: there
# AddressSanitizer reports a touch of what is gone, which the plain build may
# survive unnoticed. The program is built from the files that hold them and
# runs only them (scripts/lifetime.sh reads the list written beside it and
# fails when fewer ran, so a renamed test cannot drop out unseen). A new test
# of this kind joins both lists.
include ("${CMAKE_CURRENT_LIST_DIR}/TestProgram.cmake")

set (TEMBRIX_LIFETIME_TESTS
    EditorFixture.ADialogOutlivingItsEditorDoesNothing
    EditorFixture.ABoxLeftBehindByItsEditorClosesItself
    EditorLook.EditorsKeepTheBaseAsDefaultUntilTheLastCloses
    MainPanel.TheFirstLookAtTheSelectedUnitWaitsForThePanelAndIsSkippedOnceItIsGone
    MenuCompletions.RunOnlyWhileTheirOwnerExists
    GridTrackColumn.AMenuOutlivingItsUnitDoesNothing
    GridSampleSlot.ASlotClosedWhileAskingTakesItsQuestionWithIt
    ShapePicker.ANewStateClosesAnOpenPickerAndItsClicksDoNothing
    EditorMasterPanel.ThePageGoesWhenItsBoxIsDismissedAndNeverOutlivesTheEditor
    ChainerCells.APopupOutlivingItsCellWritesItsParametersAlone
    LaneMenuLayout.AMenuWhoseStripIsGoneDoesNothing
    LaneMenu.ClosingTheEditorClosesTheMenuAndItNeverTouchesTheStrip
    ClockStrip.TheDeferredViewIsSkippedWhenTheStripIsGone
    SlotMenu.AnAnswerAfterTheButtonOrEditorIsGoneDoesNothing)

set (TEMBRIX_LIFETIME_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/gui/EditorLookTests.cpp"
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
tembrix_add_test_program (tembrix_lifetime_tests BASE "${CMAKE_CURRENT_LIST_DIR}" SOURCES ${TEMBRIX_LIFETIME_SOURCES})
# As in the test program, the test code is compiled lightly; line tables are
# all a sanitizer report needs.
target_compile_options (tembrix_lifetime_tests PRIVATE -O1 -gline-tables-only)

list (JOIN TEMBRIX_LIFETIME_TESTS "\n" TEMBRIX_LIFETIME_LIST)
file (WRITE "${CMAKE_BINARY_DIR}/tembrix_lifetime_tests.list" "${TEMBRIX_LIFETIME_LIST}\n")
