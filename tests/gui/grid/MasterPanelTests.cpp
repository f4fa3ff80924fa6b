/*
 * Drives the master section of the grid: a mixer of sixteen strips and a page selector that
 * chooses among four tabs. Selector buttons and timers are called directly, so a page change is
 * complete when the call returns. Track names and focus come in from outside and spread to the
 * strips and send knobs, while a strip's track button sends focus the other way through the main
 * panel. Knob changes are followed into the value tree, and for one master effect on into the
 * model.
 */
#include "gui/grid/MasterPanel.h"

#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridTestHelpers.h"

TEST (GridMixer, SixteenStripsAtASixteenthOfTheWidth)
{
    MixerPanel mixer;
    // The pitch d is (1601 - 1) / 16 = 100, so strip i starts at 8 + 100 i.
    mixer.setSize (1601, 200);

    for (int i = 0; i < MixerPanel::numStrips; ++i)
        EXPECT_EQ (mixer.getStrip (i).getBounds(), juce::Rectangle<int> (8 + 100 * i, 1, 86, 198)) << i;

    const auto lines = mixer.getSeparators().getPath().getBounds();
    EXPECT_FLOAT_EQ (lines.getX(), 0.5f);
    EXPECT_FLOAT_EQ (lines.getRight(), 1601.0f) << "seventeen lines, the last at 0.5 + 16 d";

    mixer.setSize (10, 10);   // the inset never goes below a pixel
    EXPECT_EQ (mixer.getStrip (0).getX(), 2);
    // Here d is only 9 / 16, about 0.56, which is less than the insets take; the width is held at
    // 0 instead of going negative.
    EXPECT_EQ (mixer.getStrip (0).getWidth(), 0);
}

TEST (GridMasterSelector, APageOutsideTheFourSelectsNothing)
{
    gridtest::GridModel grid;
    MasterPanel panel (grid.model);
    panel.setSize (1200, 180);
    auto& selector = panel.getSelector();

    selector.getPageSlider().setValue (2.0, juce::sendNotificationSync);
    // Calling the timer by hand makes the selector read its slider now, without waiting for a real
    // tick.
    selector.timerCallback (MasterPageSelector::followTimer);
    EXPECT_EQ (selector.getCurrentPage(), 2);
    EXPECT_TRUE (selector.getButton (2).getToggleState());

    for (double v : { -1.0, 4.0, 9.0 })
    {
        // Assigning to the value object bypasses the limiting that setValue applies, so the
        // selector itself has to ignore the number and keep page 2.
        selector.getPageSlider().getValueObject() = v;
        selector.timerCallback (MasterPageSelector::followTimer);
        EXPECT_EQ (selector.getCurrentPage(), 2) << v;
        EXPECT_TRUE (selector.getButton (2).getToggleState()) << v;
    }

    // A click shows the page.
    auto& delay = selector.getButton (1);
    // The state is set silently and the handler is called once by hand; a notification would run
    // the click handling a second time. The handler expects the button to be on already.
    delay.setToggleState (true, juce::dontSendNotification);
    selector.buttonClicked (&delay);
    EXPECT_EQ (panel.getTabs().getCurrentTabIndex(), 1);
    EXPECT_EQ (panel.getTabs().getCurrentContentComponent(), &panel.getDelaySends());
}

TEST (GridMasterSelector, TheStackIsCentredAndTheSecondSelectorOpensNothing)
{
    // a = 99: buttons 16.83 high, 9.9 apart, from y = 0.5 × (99 - 67.32 - 29.7) + 0.5.
    const auto r = MasterPageSelector::layoutFor (41, 100);
    EXPECT_EQ (r[0], juce::Rectangle<int> (0, 1, 40, 17));
    // The fourth button ends at 1.49 + 4 × 16.83 + 3 × 9.9 = 98.51, which rounds to 99.
    EXPECT_EQ (r[3].getBottom(), 99);

    // Stands alone without any tabs: a click only updates its own page number and slider.
    MasterPanelSelButton2 second;
    second.setSize (40, 100);
    auto& b = second.getButton (3);
    b.setToggleState (true, juce::dontSendNotification);
    second.buttonClicked (&b);
    EXPECT_EQ (second.getCurrentPage(), 3);
    EXPECT_EQ ((int) second.getPageSlider().getValue(), 3);
}

TEST (GridMaster, TheFocusedTrackAndNewNamesReachTheStripsAndSends)
{
    gridtest::GridModel grid;
    MasterPanel panel (grid.model);
    panel.setSize (1200, 180);
    panel.setTree (grid.root);

    panel.selectTrackStrip (9);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (panel.getMixer().getStrip (i).trackButton.getToggleState(), i == 9) << i;

    // The track panel stores a new name before it tells the master section.
    grid.settingsTrack (4).setProperty ("trkname", "Snare", nullptr);
    panel.showTrackName (4, "Snare");
    EXPECT_EQ (panel.getMixer().getStrip (4).trackButton.getButtonText(), "Snare");
    EXPECT_EQ (panel.getDelaySends().knobs[4].getName(), "Snare");
    EXPECT_EQ (panel.getReverbSends().knobs[4].getName(), "Snare");
    EXPECT_EQ (panel.getMixer().getStrip (5).trackButton.getButtonText(), "TRK 6");

    // Index 16 is one past the last strip and must be ignored. Index -1 matches no strip, so it
    // switches off strip 9, which was lit above.
    panel.showTrackName (16, "nobody");
    panel.selectTrackStrip (-1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (panel.getMixer().getStrip (i).trackButton.getToggleState());

    // The pages are the send levels of the sixteen grid tracks.
    EXPECT_EQ (panel.getDelaySends().getNumKnobs(), 16);
    // Track indices count from 0 but the tree names from 1, so knob 2 writes to "prmtree3". The
    // synchronous notification makes the write complete before the next line reads it.
    panel.getReverbSends().knobs[2].setValue (0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("prmtree3")["X_C_E_b"], 0.25);
}

TEST (GridMaster, TheFourthPageIsTheGridChainsMasterEffects)
{
    gridtest::GridModel grid;
    MasterPanel panel (grid.model);
    panel.setSize (1200, 180);
    panel.setTree (grid.root);

    auto& mfx = panel.getSelector().getButton (3);
    mfx.setToggleState (true, juce::dontSendNotification);
    panel.getSelector().buttonClicked (&mfx);
    EXPECT_EQ (panel.getTabs().getCurrentContentComponent(), &panel.getMasterEffects());
    EXPECT_TRUE (panel.getMasterEffects().limit.isVisible());

    panel.getMasterEffects().comp.knobs[1].setValue (0.75, juce::sendNotificationSync);
    // The same value is checked twice because a knob change has to reach both the stored tree and
    // the model's running settings.
    EXPECT_DOUBLE_EQ ((double) grid.gridTree()["H_B_c"], 0.75);
    EXPECT_FLOAT_EQ (grid.model.gridMasterChain.compRatio, 0.75f);
}

TEST (GridMaster, AStripsTrackButtonFocusesItsTrack)
{
    gridtest::GridModel grid;
    GridMainPanel main (grid.model, {});
    main.setSize (1280, 800);
    main.setModelTree (grid.root);

    auto& strip = main.getMasterSection().getMixer().getStrip (6);
    // The handler reads the toggle state, so it has to be set first: on means focus this track,
    // off means leave the focus alone.
    strip.trackButton.setToggleState (true, juce::dontSendNotification);
    strip.trackButtonClicked();

    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 6);
    EXPECT_EQ (main.getTrackTabs().getCurrentTabIndex(), 6);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (main.getMasterSection().getMixer().getStrip (i).trackButton.getToggleState(), i == 6) << i;

    // Switched off, it focuses nothing else.
    strip.trackButton.setToggleState (false, juce::dontSendNotification);
    strip.trackButtonClicked();
    EXPECT_EQ ((int) grid.gridTree().getChildWithName ("gridtrksettingtree")["focustrk"], 6);
}

TEST (GridMaster, TheSelectorColumnIsProportional)
{
    // W' = 998, H' = 198: selector at 1 + 5.988, 30.7; s = 0.045 × 992.012.
    const auto l = MasterPanel::layoutFor (1000, 200);
    // The top is 1 + 0.15 × 198 = 30.7 and the height 0.7 × 198 = 138.6, which leaves 29.7 above
    // and below within H'. The width s is 44.64.
    EXPECT_EQ (l.selector, juce::Rectangle<float> (6.988f, 30.7f, 44.64054f, 138.6f).toNearestInt());
    EXPECT_EQ (l.tabs.getY(), 1);
    EXPECT_EQ (l.tabs.getHeight(), 198);
    EXPECT_GT (l.tabs.getX(), l.selector.getRight());

    // W' and H' would be -2 here, so the layout has to stop at 0.
    const auto zero = MasterPanel::layoutFor (0, 0);
    EXPECT_GE (zero.tabs.getWidth(), 0);
}
