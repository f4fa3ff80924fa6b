// The per-step strips of the play-effect and roll lanes: reset with a lock,
// random shapes and rolls, the two shifts, and the shape picker opened in the
// editor.
#include "gui/lanes/LaneTestHelpers.h"

using namespace lanetest;

namespace
{
// A step's key is the prefix plus 10 + step: B_C_A_D_b10 is step 0 and B_C_A_D_b25 is step 15. The
// two prefixes belong to track 0, lanes 3 and 4.
const juce::String shapePrefix { "B_C_A_D_b" };
const juce::String rollPrefix { "B_C_A_E_b" };

// Binds both strips straight to the step tree, without a lane unit around them. The tree starts
// empty, so after the constructor each step holds the default the strips wrote.
struct StepStrips : LaneFixture
{
    StepStrips()
    {
        shapes.setSize (928, 24);
        rolls.setSize (928, 24);
        shapes.setTree (steps(), shapePrefix);
        rolls.setTree (steps(), rollPrefix);
    }

    int stored (const juce::String& prefix, int step) { return (int) steps().getProperty (prefix + juce::String (10 + step)); }

    void store (const juce::String& prefix, const std::array<int, 16>& ids)
    {
        for (int s = 0; s < 16; ++s)
            steps().setProperty (prefix + juce::String (10 + s), ids[(size_t) s], nullptr);
        deliverPendingMessages();
    }

    std::array<int, 16> storedIds (const juce::String& prefix)
    {
        std::array<int, 16> ids {};
        for (int s = 0; s < 16; ++s)
            ids[(size_t) s] = stored (prefix, s);
        return ids;
    }

    PrmStepPlyFxBtnPanel shapes { 3, steps(), processor.masterData.get() };
    PrmStepMenuPanel rolls { 4, steps(), processor.masterData.get() };
};

// Takes at most sixteen ids; a shorter list leaves the remaining steps at 0.
std::array<int, 16> idsFrom (std::initializer_list<int> list)
{
    std::array<int, 16> ids {};
    std::copy (list.begin(), list.end(), ids.begin());
    return ids;
}
} // namespace

TEST (StepIdRotation, ShiftsOneStepEachWay)
{
    std::array<int, 16> ids {};
    for (int i = 0; i < 16; ++i)
        ids[(size_t) i] = i + 1;

    auto left = ids;
    // 1001 moves each id one step earlier and wraps the first to step 15; 1002 is the mirror
    // image.
    rotateStepIds (left, 1001);
    EXPECT_EQ (left, idsFrom ({ 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1 }));

    auto right = ids;
    rotateStepIds (right, 1002);
    EXPECT_EQ (right, idsFrom ({ 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));

    auto other = ids;
    rotateStepIds (other, 1000);
    EXPECT_EQ (other, ids);
}

TEST_F (StepStrips, MissingStepsAreWrittenAsTheFirstItem)
{
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ (stored (shapePrefix, s), 1) << s;
        EXPECT_EQ (stored (rollPrefix, s), 1) << s;
        EXPECT_EQ (shapes.getSelector (s).menu.getSelectedId(), 1);
        EXPECT_EQ (rolls.getMenu (s).getText(), "Flat");
    }
}

TEST_F (StepStrips, AResetLeavesTheLockedStepAlone)
{
    // No step starts at 1, the value a reset gives, so each change shows. Step 5 holds shape 5 + 5
    // = 10 and roll 3.
    store (shapePrefix, idsFrom ({ 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }));
    store (rollPrefix, idsFrom ({ 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3 }));

    bool locked[16] {};
    locked[5] = true;
    shapes.randomize (true, 1.0f, locked);
    rolls.randomize (true, 1.0f, locked);

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ (stored (shapePrefix, s), s == 5 ? 10 : 1) << s;
        EXPECT_EQ (stored (rollPrefix, s), s == 5 ? 3 : 1) << s;
    }
}

TEST_F (StepStrips, RandomShapesComeFromTheFirstThirtySixAndRollsFromTheThree)
{
    bool locked[16] {};
    locked[9] = true;
    // 40 lies above the random range of 1 to 36, so an unlocked step that was not redrawn fails
    // the range check.
    store (shapePrefix, idsFrom ({ 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40 }));

    // Sized one above the highest id so that ids index directly; slot 0 stays unused.
    std::array<bool, 37> seen {};
    std::array<bool, 4> seenRolls {};

    // Sixty rounds of fifteen unlocked steps are 900 draws. If all 36 shapes were equally likely,
    // a given shape would be missed with a chance of (35/36)^900, about 1 in 10^11.
    for (int round = 0; round < 60; ++round)
    {
        shapes.randomize (false, 1.0f, locked);
        rolls.randomize (false, 1.0f, locked);

        for (int s = 0; s < 16; ++s)
        {
            const int shape = stored (shapePrefix, s);
            const int roll = stored (rollPrefix, s);

            if (s == 9)
            {
                ASSERT_EQ (shape, 40);
                ASSERT_EQ (roll, 1);
                continue;
            }

            // Asserted rather than expected, because the ids index the arrays below.
            ASSERT_GE (shape, 1);
            ASSERT_LE (shape, 36);
            ASSERT_GE (roll, 1);
            ASSERT_LE (roll, 3);
            seen[(size_t) shape] = true;
            seenRolls[(size_t) roll] = true;
        }
    }

    EXPECT_TRUE (seen[1] && seen[36]) << "both ends of the random shapes are drawn";
    EXPECT_TRUE (seenRolls[1] && seenRolls[2] && seenRolls[3]);

    // A density of 0 redraws nothing.
    const auto before = storedIds (shapePrefix);
    shapes.randomize (false, 0.0f, nullptr);
    EXPECT_EQ (storedIds (shapePrefix), before);
}

TEST_F (StepStrips, ShiftsRotateAllSixteenSteps)
{
    std::array<int, 16> ids {};
    for (int s = 0; s < 16; ++s)
        ids[(size_t) s] = s + 1;
    store (shapePrefix, ids);
    store (rollPrefix, idsFrom ({ 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 }));

    shapes.handleCommandMessage (1001);
    rolls.handleCommandMessage (1001);
    EXPECT_EQ (storedIds (shapePrefix), idsFrom ({ 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1 }));
    EXPECT_EQ (storedIds (rollPrefix), idsFrom ({ 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3 }));

    // One shift left and two right leave the row one step to the right of where it began.
    shapes.handleCommandMessage (1002);
    shapes.handleCommandMessage (1002);
    EXPECT_EQ (storedIds (shapePrefix), idsFrom ({ 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));

    // The lane unit answers 6003, but the strip must not take it for a shift.
    shapes.handleCommandMessage (6003);
    EXPECT_EQ (storedIds (shapePrefix), idsFrom ({ 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));
}

TEST_F (StepStrips, AStoredShapeOutsideTheFortySelectsNothingAndStays)
{
    // Steps 3 and 4 get one id above the forty and one below 1. They are stored first and then
    // bound again, because a bind fills in missing keys but must leave present ones alone, even
    // unusable ones.
    steps().setProperty (shapePrefix + "13", 57, nullptr);
    steps().setProperty (shapePrefix + "14", 0, nullptr);
    shapes.setTree (steps(), shapePrefix);
    deliverPendingMessages();

    EXPECT_EQ (shapes.getSelector (3).menu.getSelectedId(), 0);
    EXPECT_EQ (shapes.getSelector (3).menu.getText(), "");
    EXPECT_EQ (stored (shapePrefix, 3), 57) << "not rewritten";
    EXPECT_EQ (stored (shapePrefix, 4), 0);
}

TEST_F (StepStrips, AShiftMovesADamagedStepAsTheFirstItem)
{
    // Step 0 holds a roll outside 1 to 3 and a shape outside 1 to 40. The shift right carries each
    // to step 1 as id 1, while step 15 wraps into step 0: 1 for the rolls, 16 for the shapes.
    store (rollPrefix, idsFrom ({ 9, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }));
    store (shapePrefix, idsFrom ({ 77, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));

    rolls.handleCommandMessage (1002);
    shapes.handleCommandMessage (1002);

    EXPECT_EQ (storedIds (rollPrefix), idsFrom ({ 1, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }));
    EXPECT_EQ (storedIds (shapePrefix), idsFrom ({ 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));
}

TEST_F (StepStrips, LaysOutSixteenColumns)
{
    shapes.setSize (928, 24);
    rolls.setSize (928, 30);

    for (int s : { 0, 7, 15 })
    {
        // A column is 928 / 16 = 58 wide and the control sits 1 pixel inside it on each side: 58 -
        // 2 = 56 wide, and 24 - 2 = 22 or 30 - 2 = 28 high. The inner menu fills its selector.
        EXPECT_EQ (shapes.getSelector (s).getBounds(), juce::Rectangle<int> (58 * s + 1, 1, 56, 22)) << s;
        EXPECT_EQ (rolls.getMenu (s).getBounds(), juce::Rectangle<int> (58 * s + 1, 1, 56, 28)) << s;
        EXPECT_EQ (shapes.getSelector (s).menu.getBounds(), juce::Rectangle<int> (0, 0, 56, 22));
    }
}

TEST (PlyFxPanelLayout, TenRowsOfFour)
{
    KelEditorLook look;
    PlyFxPanel panel (3, nullptr);
    panel.setSize (246, 392);

    // cw = int (244 × 0.25) = 61, rh = int (390 × 0.1) = 39.
    EXPECT_EQ (panel.getButton (0).getBounds(), juce::Rectangle<int> (1, 1, 61, 39));
    EXPECT_EQ (panel.getButton (6).getBounds(), juce::Rectangle<int> (123, 40, 61, 39));
    // Button 39 is row 9, column 3: x = 1 + 3 × 61 = 184, y = 1 + 9 × 39 = 352.
    EXPECT_EQ (panel.getButton (39).getBounds(), juce::Rectangle<int> (184, 352, 61, 39));
    EXPECT_TRUE (panel.getButton (3).getToggleState());

    // The panel takes a zero-based index, and -1 lights no button.
    PlyFxPanel none (-1, nullptr);
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE (none.getButton (i).getToggleState()) << i;

    // Without a selector a click only closes (there is no box to close here).
    none.getButton (5).setToggleState (true, juce::sendNotification);
}

//==============================================================================
namespace
{
// Works on a whole editor because the picker does not open outside one; the state is the
// processor's own tree, not a separate root.
struct ShapePicker : editortest::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        bindEditorOnce();

        // Track A's tab with its play-effect lane on screen.
        stepPanel().selectEditTrack (0, true);
        // Entry 4 and page 4 belong to lane 3: the chooser's positions are not lane numbers.
        stepPanel().getLaneArea (0)->getChooser().getEntry (4).nameButton.triggerClick();
        // The page may change through messages, so it is waited for, up to five seconds; a failure
        // here skips the test body.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([this] { return stepPanel().getLaneArea (0)->getShownPage() == 4; }, 5000));
    }

    StepMode_MainPanel& stepPanel() { return editor->getMainPanel()->centerMainPanel.stepModePanel; }
    PrmLaneUnit& playFxLane() { return *stepPanel().getLaneArea (0)->getLaneUnit (3); }
    juce::ValueTree steps() { return processor.modelTree.getChildWithName ("stepmodetree"); }
};
} // namespace

TEST_F (ShapePicker, OpensOnTheCurrentShapeAndStoresTheChosenOne)
{
    // Ids count from 1 and buttons from 0, so id 7 at step 4 lights button 6, and the click on
    // button 12 below stores 13.
    steps().setProperty (shapePrefix + "14", 7, nullptr);
    deliverPendingMessages();

    auto& selector = playFxLane().getShapeRow()->getSelector (4);
    selector.openShapePanel();

    auto* panel = selector.getOpenPlyFxPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (selector.getOpenShapePanel(), nullptr);
    EXPECT_EQ (panel->getWidth(), (int) (0.1925 * editor->getWidth()));
    EXPECT_EQ (panel->getHeight(), (int) (0.4 * editor->getHeight()));

    for (int i = 0; i < 40; ++i)
        EXPECT_EQ (panel->getButton (i).getToggleState(), i == 6) << i;

    // The box may be deleted while messages run, so a plain pointer could dangle.
    juce::Component::SafePointer<juce::CallOutBox> box (selector.getOpenShapePanel());
    panel->getButton (12).setToggleState (true, juce::sendNotification);

    EXPECT_EQ ((int) steps().getProperty (shapePrefix + "14"), 13);

    // The box closes through a message of its own.
    deliverPendingMessages();
    EXPECT_TRUE (box == nullptr || ! box->isCurrentlyModal()) << "the box closes";
}

TEST_F (ShapePicker, AShapeOutsideTheFortyOpensWithNothingLit)
{
    steps().setProperty (shapePrefix + "10", 44, nullptr);
    deliverPendingMessages();

    auto& selector = playFxLane().getShapeRow()->getSelector (0);
    selector.openShapePanel();
    auto* panel = selector.getOpenPlyFxPanel();
    ASSERT_NE (panel, nullptr);

    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE (panel->getButton (i).getToggleState()) << i;

    // Opening the picker must not repair the stored id.
    EXPECT_EQ ((int) steps().getProperty (shapePrefix + "10"), 44);
    selector.dismissShapePanel();
}

TEST_F (ShapePicker, ANewStateClosesAnOpenPickerAndItsClicksDoNothing)
{
    auto& lane = playFxLane();
    auto& selector = lane.getShapeRow()->getSelector (2);
    selector.openShapePanel();

    // Either object may be gone after the new state arrives, so both are held through safe
    // pointers.
    juce::Component::SafePointer<juce::CallOutBox> box (selector.getOpenShapePanel());
    juce::Component::SafePointer<PlyFxPanel> panel (selector.getOpenPlyFxPanel());
    ASSERT_NE (box, nullptr);
    ASSERT_NE (panel, nullptr);

    // Another state arrives while the grid is open.
    juce::ValueTree restored ("mastertree");
    restored.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    // After this bind `selector` is not touched again, since a bind may replace the lane's row and
    // its selectors.
    stepPanel().setModelTree (restored);

    EXPECT_TRUE (box == nullptr || ! box->isCurrentlyModal());

    // The panel may live on until its box is deleted; a click in that time would store 21 if it
    // still reached a tree.
    if (panel != nullptr)
        panel->getButton (20).setToggleState (true, juce::sendNotification);

    EXPECT_EQ ((int) steps().getProperty (shapePrefix + "12"), 1) << "the old state is not written";
    EXPECT_EQ ((int) restored.getChildWithName ("stepmodetree").getProperty (shapePrefix + "12"), 1);

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return box == nullptr; }, 5000)) << "the framework deleted the box";
}

TEST_F (ShapePicker, OutsideAnEditorNothingOpens)
{
    // A selector with no parent must do nothing on opening rather than fail.
    ShapeSelComp selector;
    selector.openShapePanel();
    EXPECT_EQ (selector.getOpenShapePanel(), nullptr);
}
