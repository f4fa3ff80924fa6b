/*
 * Checks that a pair of mode buttons and a number in a value tree stay in step in both directions.
 * Binding shows the stored mode and may correct it, a click writes the tree, and a change of the
 * tree moves the buttons. Clicks and tree changes take effect through the message loop, so the
 * tests wait for them, while binding shows its result at once. The last test uses the whole editor
 * to see the main panel react to a mode click.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/MainModeButton.h"

using namespace editortest;

namespace
{
// A void mode leaves the property out altogether, which is how the missing-value case is made.
juce::ValueTree slicerTreeWith (const juce::var& mode)
{
    juce::ValueTree slicer ("slicertree");
    if (! mode.isVoid())
        slicer.setProperty ("Z_m", mode, nullptr);
    return slicer;
}

// Both buttons are checked, so two lit buttons or none count as a failure.
bool shows (const MainModeButton& selector, int mode)
{
    return selector.modeButtons[0].getToggleState() == (mode == 0) && selector.modeButtons[1].getToggleState() == (mode == 1)
        && selector.getCurrentMode() == mode;
}
} // namespace

TEST (MainModeButton, ShowsTheStoredModeWhenBound)
{
    KelEditorLook look;

    // The shown mode and the stored number can differ: 0.7 shows mode 0 and stays 0.7 in the tree,
    // while 5 shows mode 1 and is written back as 1.
    struct Case { juce::var stored; int shown; double storedAfter; };
    const Case cases[] = {
        { juce::var(), 0, 0.0 },   // missing: written as 0
        { 0, 0, 0.0 },
        { 0.7, 0, 0.7 },           // cut to 0
        { 1, 1, 1.0 },
        { 5, 1, 1.0 },             // above 1 shows STEP
    };

    for (const auto& c : cases)
    {
        MainModeButton selector;
        auto slicer = slicerTreeWith (c.stored);

        selector.bindToTree (slicer, "Z_m");

        EXPECT_TRUE (shows (selector, c.shown)) << c.stored.toString();
        EXPECT_DOUBLE_EQ ((double) slicer.getProperty ("Z_m"), c.storedAfter) << c.stored.toString();
    }
}

TEST (MainModeButton, ClicksWriteTheModeAndTreeChangesMoveTheButtons)
{
    KelEditorLook look;
    MainModeButton selector;
    auto slicer = slicerTreeWith (0);
    selector.bindToTree (slicer, "Z_m");

    selector.modeButtons[1].triggerClick();
    // The click writes the tree first. The buttons are waited for separately, as they may follow
    // on a later turn of the loop.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return (double) slicer.getProperty ("Z_m") == 1.0; }, 5000));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return shows (selector, 1); }, 5000));

    // A write from elsewhere (a restore, an undo) moves the buttons too.
    slicer.setProperty ("Z_m", 0, nullptr);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return shows (selector, 0); }, 5000));

    // Binding again to a new tree follows that tree alone.
    auto other = slicerTreeWith (1);
    selector.bindToTree (other, "Z_m");
    EXPECT_TRUE (shows (selector, 1));
    slicer.setProperty ("Z_m", 0, nullptr);
    // Heard at all, the old tree's change would come as the value's report,
    // then the selector's own update.
    testhelpers::deliverPendingMessages (2);
    EXPECT_TRUE (shows (selector, 1));
}

TEST_F (EditorFixture, TheModeSelectorReappliesTheStepModeBackground)
{
    editor->handleCommandMessage (4000);
    auto& panel = mainPanel();
    auto slicer = processor.modelTree.getChildWithName ("slicertree");

    // The band is made visible by hand, so finding it hidden later proves that the click applied
    // the background again.
    panel.proportionalBand.setVisible (true);
    panel.modeButton.modeButtons[1].triggerClick();

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return (double) slicer.getProperty ("Z_m") == 1.0; }, 5000));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! panel.proportionalBand.isVisible(); }, 5000));
    EXPECT_TRUE (panel.stepModeBand.isVisible());
}
