/*
 * Runs a page of effect panels against a grid model's tree, which setting the tree fills with
 * default values. One test compares those defaults key by key; others flip a panel's switch or
 * press on a display and look for the result in the same tree. A property set directly travels the
 * other way, to the knob, and needs a message delivered first. The column layout is checked from
 * plain sizes.
 */
#include "gui/lanes/StepMode_TrackFX.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
struct TrackFxPage : ::testing::Test
{
    TrackFxPage()
    {
        page.setSize (1000, 300);
        page.setTree (grid.root);
    }

    juce::ValueTree stepMode() const { return grid.root.getChildWithName ("stepmodetree"); }

    // Declared ahead of the page because the page's constructor takes the model and members are
    // built in this order. Destruction runs backwards, so the page goes while the model still
    // exists.
    gridtest::GridModel grid;
    StepMode_TrackFX page { 1, grid.model };
};
} // namespace

TEST_F (TrackFxPage, BindingWritesTheQuickPanelsDefaults)
{
    struct Case { const char* key; double value; };
    const Case cases[] = {
        { "B_C_B_R_A_a", 0.0 },    { "B_C_B_R_A_b", 0.5 },    { "B_C_B_R_A_c", 0.5 },   { "B_C_B_R_A_d", 0.5 },
        { "B_C_B_R_B_a", 0.0 },    { "B_C_B_R_B_b", 0.8728 }, { "B_C_B_R_B_c", 0.552 }, { "B_C_B_R_B_d", 0.15 },
        { "B_C_B_R_B_e", 0.43 },   { "B_C_B_R_B_f", 0.5 },    { "B_C_B_R_B_g", 1.0 },   { "B_C_B_R_B_h", 0.0 },
        { "B_C_B_R_C_a", 0.0 },    { "B_C_B_R_C_b", 1.0 },    { "B_C_B_R_C_c", 1.0 },   { "B_C_B_R_C_d", 1.0 },
        { "B_C_B_R_C_e", 1.0 },    { "B_C_B_R_C_f", 0.0 },    { "B_C_B_R_C_g", 1.0 },   { "B_C_B_R_C_h", 0.0 },
        { "B_C_B_R_D_a", 0.0 },    { "B_C_B_R_D_b", 0.0 },    { "B_C_B_R_D_c", 0.5 },   { "B_C_B_R_D_d", 1.0 },
        { "B_C_B_R_D_e", 0.0 },
    };

    for (auto c : cases)
    {
        ASSERT_TRUE (stepMode().hasProperty (c.key)) << c.key;
        EXPECT_NEAR ((double) stepMode()[c.key], c.value, 1.0e-6) << c.key;
    }

    // The modulatable knobs keep their slots beside them; the plain knobs do not.
    for (const char* key : { "B_C_B_R_C_b1", "B_C_B_R_C_e4", "B_C_B_R_D_d2" })
        EXPECT_TRUE (stepMode().hasProperty (key)) << key;
    EXPECT_FALSE (stepMode().hasProperty ("B_C_B_R_B_b1"));

    // The panels without a key stem write nothing of their own.
    EXPECT_FALSE (stepMode().hasProperty ("a"));
}

TEST_F (TrackFxPage, EachPanelIsEnabledByItsOnSwitch)
{
    // The switch keys start at 0.0, so knobs and displays begin disabled.
    EXPECT_FALSE (page.getComp().getKnob (3).isEnabled());
    EXPECT_FALSE (page.getLofi().getDisplay().isEnabled());

    // The synchronous notification runs the listeners before the call returns, so no message has
    // to be delivered before the enabled state is refreshed.
    page.getComp().getOnOffButton().setToggleState (true, juce::sendNotificationSync);
    page.getComp().updateEnablement();
    EXPECT_TRUE (page.getComp().getKnob (3).isEnabled());
    EXPECT_TRUE (page.getComp().getDisplay().isEnabled());
    EXPECT_FALSE (page.getTilt().getKnob (0).isEnabled()) << "each panel has its own switch";
    EXPECT_TRUE ((bool) stepMode()["B_C_B_R_B_a"]);

    // The lofi display follows its rate and bit knobs through the sync table's curves.
    stepMode().setProperty ("B_C_B_R_C_b", 0.0, nullptr);
    testhelpers::deliverPendingMessages();   // the knob hears the tree through a message
    page.getLofi().updateDisplay();
    EXPECT_NEAR (page.getLofi().getDisplay().getRate(), 100, 1);
}

TEST_F (TrackFxPage, ThePageLaysItsPanelsOutInColumns)
{
    const auto l = StepMode_TrackFX::layoutFor (1000, 300);
    // Of the height 300, 40 pixels stay free above and below, which leaves 220. Drive ends at 759
    // + 236 = 995.
    EXPECT_EQ (l.order, juce::Rectangle<int> (14, 40, 52, 220));
    EXPECT_EQ (l.tilt, juce::Rectangle<int> (79, 40, 180, 220));
    EXPECT_EQ (l.comp, juce::Rectangle<int> (269, 40, 230, 220));
    EXPECT_EQ (l.lofi, juce::Rectangle<int> (509, 40, 240, 220));
    EXPECT_EQ (l.drive, juce::Rectangle<int> (759, 40, 236, 220));

    // 60 - 80 would be negative, and drive would start far right of 100, so both sizes must stop
    // at zero.
    const auto narrow = StepMode_TrackFX::layoutFor (100, 60);
    EXPECT_EQ (narrow.tilt.getHeight(), 0);
    EXPECT_EQ (narrow.drive.getWidth(), 0);

    // The frame's content lies right of the switch strip.
    EXPECT_EQ (page.getTilt().getContentArea(), juce::Rectangle<int> (25, 1, 154, 218));
}

TEST_F (TrackFxPage, ADragOnTheTiltDisplaySetsItsCentreAndTilt)
{
    auto& display = page.getTilt().getDisplay();
    page.getTilt().getOnOffButton().setToggleState (true, juce::sendNotificationSync);
    page.getTilt().updateEnablement();

    // A quarter across gives 0.25, but a quarter down gives 0.75, because the value rises towards
    // the top.
    display.mouseDown (gridtest::eventAt (display, { display.getWidth() / 4, display.getHeight() / 4 }));
    display.applyPointerToKnobs();
    EXPECT_NEAR ((double) stepMode()["B_C_B_R_A_b"], 0.25, 0.02);
    EXPECT_NEAR ((double) stepMode()["B_C_B_R_A_c"], 0.75, 0.02);
}
