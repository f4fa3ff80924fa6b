// The grid tracks' effect displays differ from the quick panel's in a few
// points only; these tests check those points (the rest is the live classes').
#include "gui/grid/GridFxDisplays.h"

#include "gui/grid/GridTestHelpers.h"

TEST (GridTiltDisplay, AFinerCurveThatRunsOneStepPastItsLastPoint)
{
    TiltEqDispPanel twin;
    TiltEqDispPanel2 live;

    // Both displays are driven through the base type, so the same calls produce both curves and
    // only their own settings tell them apart.
    for (auto* d : std::initializer_list<TiltEqDispPanel2*> { &twin, &live })
    {
        d->setSize (202, 102);
        d->updateResponse();
    }

    // W = 200: the live curve ends at 79 × 0.0132 W; the twin's last point at
    // 79 × 0.013 W, then one more 0.1 W further at the same height.
    EXPECT_NEAR (live.getCurveLine().getBounds().getRight(), 200.0f * 0.0132f * 79.0f, 1.0e-3f);
    // In numbers, the live curve ends at about 208.6 and the twin's at 225.4, so both run past W.
    EXPECT_NEAR (twin.getCurveLine().getBounds().getRight(), 200.0f * (0.013f * 79.0f + 0.1f), 1.0e-3f);
    EXPECT_NEAR (twin.getCurveLine().getCurrentPosition().y, live.getCurveLine().getCurrentPosition().y, 1.0e-3f);
    EXPECT_FLOAT_EQ (TiltEqDispPanel2::Style::grid().curveThickness, 1.2f);
}

TEST (GridTiltDisplay, TheHandleIsHeldInsideTheDisplaysOwnArea)
{
    const auto style = TiltEqDispPanel2::Style::grid();
    struct Case { float w, h, frequency, tilt; juce::Rectangle<float> drawn; };
    // s = 0.165 × height.
    const Case cases[] = {
        { 200.0f, 100.0f, 0.0f, 1.0f, { 0.0f, 0.0f, 16.5f, 16.5f } },
        { 200.0f, 100.0f, 1.0f, 0.0f, { 183.5f, 83.5f, 16.5f, 16.5f } },
        { 10.0f, 100.0f, 1.0f, 0.5f, { 0.0f, 41.75f, 10.0f, 16.5f } },
    };

    for (auto c : cases)
    {
        // With a height of 100, s is 16.5. Frequency 0 and tilt 1 put the handle at the top left;
        // frequency 1 and tilt 0 put it at 200 - 16.5 = 183.5 and 100 - 16.5 = 83.5. A display
        // only 10 wide cuts the handle to that width, and tilt 0.5 centres it vertically at (100 -
        // 16.5) / 2 = 41.75.
        const auto h = TiltEqDispPanel2::handleFor (style, c.w, c.h, c.frequency, c.tilt);
        EXPECT_NEAR (h.drawn.getX(), c.drawn.getX(), 1.0e-3f);
        EXPECT_NEAR (h.drawn.getY(), c.drawn.getY(), 1.0e-3f);
        EXPECT_NEAR (h.drawn.getWidth(), c.drawn.getWidth(), 1.0e-3f);
        EXPECT_NEAR (h.drawn.getHeight(), c.drawn.getHeight(), 1.0e-3f);
    }

    // The live display keeps half a pixel from its edges.
    EXPECT_FLOAT_EQ (TiltEqDispPanel2::handleFor (200.0f, 100.0f, 0.0f, 1.0f).drawn.getX(), 0.5f);
}

TEST (GridTiltDisplay, AChangeOfEnablementOnlyShowsOrHides)
{
    TiltEqDispPanel twin;
    twin.setSize (202, 102);
    twin.setValues (0.5f, 1.0f, 0.5f);
    // Kept from before the change, so that a curve rebuilt with another extent on disabling would
    // be noticed.
    const auto before = twin.getCurve().getPath().getBounds();

    twin.setEnabled (false);
    EXPECT_FALSE (twin.getCurve().isVisible());
    EXPECT_EQ (twin.getCurve().getPath().getBounds(), before);
    twin.setEnabled (true);
    EXPECT_TRUE (twin.getHandle().isVisible());
}

TEST (GridCompDisplay, ItReadsItsGridTracksMeters)
{
    gridtest::GridModel grid;
    CompDispPanel display (9, grid.model);
    EXPECT_EQ (display.getTrackIndex(), 9);
    // A track index past the end is held to the last of the sixteen tracks.
    EXPECT_EQ (CompDispPanel (99, grid.model).getTrackIndex(), 15);

    grid.model.gridTracks[9].compMeterQueue.push (0.5f);
    grid.model.gridTracks[9].compGainReduction = 0.25f;
    // The poll drains the level queue into the follower, which is why the queue is empty
    // afterwards, while the gain reduction is read from a single value.
    display.pollMeters();
    EXPECT_FLOAT_EQ (display.getFollower().getLevel(), 0.5f);
    EXPECT_EQ (grid.model.gridTracks[9].compMeterQueue.size(), 0);
    EXPECT_FLOAT_EQ (display.getFollower().getReduction(), 0.25f);

    display.setSize (200, 100);
    // A tenth of the width that remains after 14 is taken off: 0.1 * 186 = 18.6.
    EXPECT_NEAR (display.getLayout().dotSize, 0.1f * (200.0f - 14.0f), 1.0e-4f);
}

TEST (GridLofiModes, TheThreeButtonsFormAColumn)
{
    LofiTypeButton mode;
    // The height of 102 less 2 gives b = 100. Three buttons of 33 use 99 of it, and integer
    // division drops half of the spare pixel, so the tops fall at 1, 34 and 67.
    mode.setBounds (0, 0, 30, 102);

    // b = 100, bh = 33, first y = 1 + (100 - 99) / 2 = 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (mode.getButton (i).getBounds(), juce::Rectangle<int> (1, 1 + 33 * i, 28, 33)) << i;

    juce::ValueTree tree ("prmtree1");
    mode.setTree (tree, "X_A_C_b");
    auto& second = mode.getButton (1);
    // Without a notification the toggle does not reach the listener, so the direct call below is
    // what stores the value.
    second.setToggleState (true, juce::dontSendNotification);
    mode.buttonClicked (&second);
    // The stored value is the index of the button that is on.
    EXPECT_EQ ((int) tree["X_A_C_b"], 1);
}
