/*
 * Covers the sampler panel of one grid track: its name label, two parameter pages, page selector
 * and effect sections. Numbered command messages are how other parts reach the panel: 1000
 * refreshes the name, 2000 rereads the lane switches, and 3000 plus a page number shows that page.
 * The tests mostly call these handlers directly, so the result is there on return. A page change
 * across tracks is the exception, as it spreads by messages and needs the message loop.
 */
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/SamplerPanel.h"

#include "gui/grid/GridStepKeys.h"
#include "gui/grid/GridTestHelpers.h"

namespace
{
// The panel of track index 5 on its own model. The grid is declared first because the panel is
// built from its model and must be destroyed before it.
struct SamplerTrack : ::testing::Test
{
    SamplerTrack()
    {
        panel.setSize (1200, 160);
        panel.setModelTree (grid.root);
    }

    // Switches a lane of the current grid pattern on for the panel's track.
    void setLane (int lane, bool on)
    {
        // Always writes to pattern (1, 3) for track 5, whichever pattern is selected; a test has
        // to select (1, 3) for the change to count.
        grid.model.gridSeqData.patterns[(size_t) gridstep::patternIndex (1, 3)].laneOn[5][(size_t) lane] = on;
    }

    gridtest::GridModel grid;
    SamplerPanel panel { 5, grid.model };
};
} // namespace

TEST (SamplerTrackName, WithoutANameTheTrackIsNumbered)
{
    gridtest::GridModel grid;

    for (int t : { 0, 6, 15 })
    {
        SamplerPanel panel (t, grid.model);
        // A different text is put in first, so that the expected name can only come from the
        // command.
        panel.getNameLabel().setText ("something", juce::dontSendNotification);
        panel.handleCommandMessage (1000);
        EXPECT_EQ (panel.getNameLabel().getText(), "TRK " + juce::String (t + 1));

        // The name is read from the panel's own property, and it takes effect on the next command
        // 1000.
        panel.getProperties().set ("trkname", "Kick");
        panel.handleCommandMessage (1000);
        EXPECT_EQ (panel.getNameLabel().getText(), "Kick");
    }
}

TEST_F (SamplerTrack, LaneSwitchesDisableWhatTheyOverride)
{
    grid.selectPattern (1, 3);
    auto& main = panel.getMainPage();
    auto& sends = panel.getFxPage().getSends();

    // The flags say which lanes are on, and a control must be in the opposite state. Reverse hides
    // its button, while the other four disable their knob. Neighbouring controls are checked too,
    // to show that a lane affects nothing beside its own.
    const auto check = [&] (const char* when, bool reverse, bool pan, bool cutoff, bool delay, bool reverb)
    {
        // Switching a lane only changes the model; the panel takes notice when it handles this
        // command.
        panel.handleCommandMessage (2000);
        EXPECT_EQ (main.getButtons().getButton (0).isVisible(), ! reverse) << when;
        EXPECT_TRUE (main.getButtons().getButton (1).isVisible()) << when;
        EXPECT_EQ (main.getAmplitude().getKnob (SamplerEnvPanel::panKnob).isEnabled(), ! pan) << when;
        EXPECT_EQ (main.getAmplitude().getCaption (SamplerEnvPanel::panKnob).isEnabled(), ! pan) << when;
        EXPECT_TRUE (main.getAmplitude().getKnob (4).isEnabled()) << when;
        EXPECT_EQ (main.getFilter().getKnob (0).isEnabled(), ! cutoff) << when;
        EXPECT_TRUE (main.getFilter().getKnob (1).isEnabled()) << when;
        EXPECT_EQ (sends.getKnob (0).isEnabled(), ! delay) << when;
        EXPECT_EQ (sends.getKnob (1).isEnabled(), ! reverb) << when;
    };

    check ("no lanes", false, false, false, false, false);
    // Lanes stay on from one step to the next, so each check adds one more overridden control to
    // those before it.
    setLane (2, true);
    check ("reverse lane", true, false, false, false, false);
    setLane (5, true);
    check ("pan lane", true, true, false, false, false);
    setLane (6, true);
    check ("cutoff lane", true, true, true, false, false);
    setLane (9, true);
    check ("delay lane", true, true, true, true, false);
    setLane (10, true);
    check ("reverb lane", true, true, true, true, true);

    for (int lane : { 2, 5, 6, 9, 10 })
        setLane (lane, false);
    grid.selectPattern (0, 0);
    // The selected pattern is now (0, 0), but setLane still writes to (1, 3). The lane is on in a
    // pattern that is not current, so it must override nothing.
    setLane (2, true);
    check ("another pattern's lanes", false, false, false, false, false);
}

TEST_F (SamplerTrack, PagesFollowTheSelectorAndPagesFromOtherTracksAreNotPassedOn)
{
    panel.handleCommandMessage (3001);
    EXPECT_EQ (panel.getPages().getCurrentTabIndex(), 1);
    EXPECT_EQ (panel.getSelector().getIndex(), 1);
    EXPECT_TRUE (panel.getSelector().getButton (1).getToggleState());

    panel.handleCommandMessage (3000);
    EXPECT_EQ (panel.getPages().getCurrentTabIndex(), 0);

    for (float x : { -3.0f, 7.5f })
    {
        // Out of range indices are held to the two pages: -3 becomes 0 and 7.5 becomes 1.
        panel.getSelector().setIndex (x);
        EXPECT_EQ (panel.getSelector().getIndex(), x < 0.0f ? 0 : 1);
    }
}

TEST (SamplerSelector, OutsideValuesOfTheHiddenSliderLeaveTheButtons)
{
    SamplerPanelSelButton selector;
    selector.setIndex (1.0f);

    for (double v : { -1.0, 2.0, 5.0 })
    {
        // Assigning to the value object skips the limiting in setValue, so the selector has to
        // turn down these numbers itself and stay on page 1.
        selector.getSlider().getValueObject() = v;
        selector.timerCallback (SamplerPanelSelButton::followTimer);
        EXPECT_EQ (selector.getIndex(), 1) << v;
        EXPECT_TRUE (selector.getButton (1).getToggleState()) << v;
    }

    // Sent without notification, so the timer call alone must pick up the valid value 0.
    selector.getSlider().setValue (0.0, juce::dontSendNotification);
    selector.timerCallback (SamplerPanelSelButton::followTimer);
    EXPECT_EQ (selector.getIndex(), 0);
    EXPECT_TRUE (selector.getButton (0).getToggleState());
}

TEST (SamplerTrackPages, ChoosingAPageShowsItOnEveryTrack)
{
    gridtest::GridModel grid;
    GridMainPanel main (grid.model, {});
    main.setSize (1280, 800);
    main.setModelTree (grid.root);
    main.setFocusTrack (3);   // only the shown track's panel is clicked

    auto* third = dynamic_cast<SamplerPanel*> (main.getTrackPanel (3));
    ASSERT_NE (third, nullptr);
    auto& fx = third->getSelector().getButton (1);
    fx.setToggleState (true, juce::dontSendNotification);
    // The clicked track changes its page within this call; the other fifteen follow by message,
    // hence the wait below.
    third->getSelector().buttonClicked (&fx);
    EXPECT_EQ (third->getPages().getCurrentTabIndex(), 1);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        for (int t = 0; t < 16; ++t)
            if (dynamic_cast<SamplerPanel*> (main.getTrackPanel (t))->getPages().getCurrentTabIndex() != 1)
                return false;
        return true;
    }, 5000));
}

TEST (SamplerLayouts, NothingIsPlacedOutsideAndZeroSizesCollapse)
{
    for (auto size : { juce::Point<float> (1200.0f, 160.0f), juce::Point<float> (0.0f, 0.0f), juce::Point<float> (1.0f, 1.0f) })
    {
        const auto l = SamplerPanel::layoutFor (size.x, size.y);
        for (const auto& r : { l.strip, l.pages, l.name, l.selector, l.toggle })
            EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f) << size.toString();

        const auto m = SamplerMainPrmPanel::layoutFor (size.x, size.y);
        for (const auto& r : { m.strip, m.pitch, m.filter, m.amplitude, m.buttons, m.pitchContent, m.filterContent, m.amplitudeContent })
            EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f) << size.toString();

        const auto f = SamplerFxPrmPanel::layoutFor (size.x, size.y);
        for (const auto& r : f.contents)
            EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f) << size.toString();
    }

    // At size: the sections follow one another, a gap apart.
    const auto m = SamplerMainPrmPanel::layoutFor (1001.0f, 201.0f);
    EXPECT_FLOAT_EQ (m.strip.getWidth(), 32.0f);
    EXPECT_LE (m.pitch.getRight(), m.filter.getX());
    EXPECT_LE (m.filter.getRight(), m.amplitude.getX());
    // The right edge is half a pixel inside the panel: 1001 - 0.5 = 1000.5.
    EXPECT_NEAR (m.amplitude.getRight(), 1000.5f, 1.0e-3f);
    // Pitch and amplitude share one width, so a change to either has to keep them equal.
    EXPECT_NEAR (m.pitch.getWidth(), m.amplitude.getWidth(), 1.0e-3f);

    const auto f = SamplerFxPrmPanel::layoutFor (1001.0f, 201.0f);
    EXPECT_FLOAT_EQ (f.strip.getWidth(), 60.0f);
    EXPECT_NEAR (f.sections[4].getRight(), 1000.5f, 1.0e-3f);
    for (int s = 1; s < 5; ++s)
        EXPECT_LE (f.sections[(size_t) s - 1].getRight(), f.sections[(size_t) s].getX());

    // Built and shown at zero size, nothing fails.
    gridtest::GridModel grid;
    SamplerPanel panel (0, grid.model);
    panel.setModelTree (grid.root);
    // The page is changed while the panel has no area, and only then does it get a few pixels, so
    // both pages go through their layout with almost no room.
    panel.setSize (0, 0);
    panel.getPages().setCurrentTabIndex (1);
    panel.setSize (3, 2);
}

TEST (SamplerEffects, ASectionIsEnabledOnlyWhileItsSwitchIsOn)
{
    gridtest::GridModel grid;
    SamplerFxPrmPanel page (2, grid.model);
    page.setSize (900, 160);
    page.setModelTree (grid.root);

    EXPECT_FALSE (page.getTilt().isEnabled());
    EXPECT_FALSE (page.getRing().isEnabled());
    EXPECT_TRUE (page.getSends().isEnabled()) << "sends have no switch";

    // The switch stores its state in the tree, and applySectionSwitch then enables the section
    // from it; the order matters, as the section follows the switch.
    page.getBackground().getSwitch (1).setToggleState (true, juce::sendNotificationSync);
    page.applySectionSwitch (1);
    EXPECT_TRUE (page.getComp().isEnabled());
    EXPECT_TRUE ((bool) grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("prmtree3")["X_C_B_a"]);

    // Indices 4 and -1 have no effect switch to follow, so these calls must leave the section
    // enabled above as it is.
    page.applySectionSwitch (4);
    page.applySectionSwitch (-1);
    EXPECT_TRUE (page.getComp().isEnabled());
}
