/*
 * Checks a panel that sets an icon beside a tip text, and the strip that takes that text from the
 * control under the mouse. The strip refreshes on a timer, so the tests replace its mouse lookup
 * and call timerCallback() by hand, which needs neither a real mouse nor any waiting. The modal
 * test skips the lookup and asks getTipFor() directly.
 */
#include "gui/widgets/KelSetupSteps.h"
#include "gui/widgets/TooltipPanel.h"

#include <gtest/gtest.h>

namespace
{
// A tip strip whose "mouse" is wherever the test puts it.
struct PointedTooltip : TooltipComponent
{
    juce::Component* findComponentUnderMouse() override { return under; }
    juce::Component* under = nullptr;
};
} // namespace

TEST (TooltipPanel, LaysOutASquareIconAndTheTextBesideIt)
{
    struct Case { int w, h; juce::Rectangle<int> icon, tip; };
    // The tip takes 0.68 of the panel's width (272 of 400, 680 of 1000) and is as tall as the
    // icon. At a height of 1 or 0 the icon shrinks to nothing and the tip moves to x 0 but keeps
    // its width.
    const Case cases[] = {
        { 400, 30, { 3, 4, 23, 23 }, { 43, 4, 272, 23 } },
        { 1000, 100, { 12, 13, 75, 75 }, { 143, 13, 680, 75 } },
        { 400, 1, { 0, 1, 0, 0 }, { 0, 1, 272, 0 } },
        { 400, 0, { 0, 1, 0, 0 }, { 0, 1, 272, 0 } },
    };

    for (const auto& c : cases)
    {
        TooltipPanel panel;
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getInfoLabel().getBounds(), c.icon) << c.w << "x" << c.h;
        EXPECT_EQ (panel.getTipLabel().getBounds(), c.tip) << c.w << "x" << c.h;
    }
}

TEST (TooltipPanel, LabelsAreDarkStripsWithLightText)
{
    TooltipPanel panel;
    auto& info = panel.getInfoLabel();
    auto& tip = panel.getTipLabel();

    EXPECT_EQ (info.findColour (juce::Label::backgroundColourId), juce::Colour (0xff121212));
    EXPECT_EQ (info.findColour (juce::Label::textColourId), juce::Colour (0xffafafaf));
    EXPECT_FALSE (info.isEditableOnSingleClick() || info.isEditableOnDoubleClick());
    EXPECT_EQ (tip.findColour (juce::Label::backgroundColourId), juce::Colour (0xff121212));
    EXPECT_EQ (tip.findColour (juce::Label::textColourId), juce::Colour (0xffd5d5d5));
    EXPECT_EQ (tip.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (tip.getName(), "tooltip");
    EXPECT_EQ (tip.getText(), "");

    // The mouse of a desktop session hovers, so the strip refreshes.
    EXPECT_TRUE (tip.isTimerRunning());
    EXPECT_EQ (tip.getTimerInterval(), 123);
}

TEST (TooltipComponent, ShowsTheTipOfTheControlUnderTheMouseAtOnce)
{
    juce::Component owner;
    juce::TextButton bank, plain;
    juce::Component notAClient;
    KelGuiPalette palette;
    juce::LookAndFeel_V4 look;
    kelsetup::bankButton (owner, look, palette, bank, "A");
    owner.addAndMakeVisible (plain);
    owner.addAndMakeVisible (notAClient);

    PointedTooltip strip;
    struct Case { juce::Component* under; const char* shown; };
    // A button with no tip, a component that is no tooltip client and no component at all must
    // each clear the text. The last row returns to the bank button to show that a cleared strip
    // fills again.
    const Case cases[] = {
        { &bank, "Selects the pattern bank (each bank contains 8 patterns )" },
        { &plain, "" },
        { &notAClient, "" },
        { nullptr, "" },
        { &bank, "Selects the pattern bank (each bank contains 8 patterns )" },
    };

    for (const auto& c : cases)
    {
        strip.under = c.under;
        strip.timerCallback();
        EXPECT_EQ (strip.getText(), c.shown);
    }
}

TEST (TooltipComponent, AModalWindowHidesTheTipsBehindIt)
{
    juce::TextButton behind;
    behind.setTooltip ("Step on/off");
    TooltipComponent strip;
    // Proves the tip is there beforehand, so the empty answer below can only come from the modal
    // dialog.
    ASSERT_EQ (strip.getTipFor (&behind), "Step on/off");

    juce::Component dialog;
    dialog.setSize (10, 10);
    dialog.enterModalState (false);
    EXPECT_EQ (strip.getTipFor (&behind), "");
    dialog.exitModalState (0);
    EXPECT_EQ (strip.getTipFor (&behind), "Step on/off");
}
