/*
 * Checks the helper functions that give labels, buttons and menus their parent, look, text,
 * colours and drawing properties. The first test runs a table of setup steps, each on a control of
 * its own under a fresh owner and look, and compares the result with the values in its row. The
 * second shows how radio groups are kept apart by owner, and the third covers the plain label and
 * button helpers. Controls that outlive the look they were given must drop it before it is
 * destroyed.
 */
#include "gui/widgets/KelSetupSteps.h"

#include <gtest/gtest.h>

namespace
{
using Prop = std::pair<const char*, juce::var>;
using ColourOf = std::pair<int, juce::uint32>;

// Compares strings as text and everything else as numbers with a small tolerance, since a float
// such as 0.78f is not equal to the double 0.78. The presence check is needed because reading a
// missing property gives an empty value, which would pass as 0 or as an empty string.
void expectProperties (const juce::Component& c, const std::vector<Prop>& props, const char* step)
{
    for (const auto& [name, expected] : props)
    {
        ASSERT_TRUE (c.getProperties().contains (name)) << step << " " << name;
        const auto& actual = c.getProperties()[name];
        if (expected.isString())
            EXPECT_EQ (actual.toString(), expected.toString()) << step << " " << name;
        else
            EXPECT_NEAR ((double) actual, (double) expected, 1.0e-6) << step << " " << name;
    }
}
} // namespace

TEST (SetupSteps, EachStepGivesItsControlsTheirLookTextPropertiesAndColours)
{
    const KelGuiPalette palette;
    // Written out as numbers and not read from the palette, so the expected colours do not move
    // along when the palette changes.
    constexpr juce::uint32 p22 = 0xffbbbbbb, p23 = 0xff212223, p24 = 0xff101112, p25 = 0xff707070, p30 = 0xff2d2e2f;
    using TB = juce::TextButton;
    using CB = juce::ComboBox;

    struct Case
    {
        const char* step;
        // Runs one setup step on a control declared outside the table and returns that control as
        // a plain component, so buttons and the menu can share the same checks.
        std::function<juce::Component& (juce::Component&, juce::LookAndFeel&)> run;
        std::vector<Prop> properties;
        std::vector<ColourOf> colours;
        int radioGroup;            // -1: not a button
        juce::String tooltip;
    };

    // These live longer than the owner and look made in each pass of the loop, so they can still
    // be inspected after it.
    RndButton dice;
    AniButton tab, bank, pattern;
    AniCombo menu;

    // The lane button is the odd one among the buttons: its text has the same colour on and off,
    // and its radio group is 0, which means it belongs to no group.
    const Case cases[] = {
        { "lane button", [&] (auto& owner, auto& look) -> juce::Component& { kelsetup::laneButton (owner, look, palette, dice, "Dice"); return dice; },
          { { "fontsize", 0.78 }, { "fontface", "Medium" }, { "corner", 2.0 }, { "outlinecolor", "ff212223" } },
          { { TB::buttonOnColourId, p22 }, { TB::buttonColourId, p23 }, { TB::textColourOnId, p25 }, { TB::textColourOffId, p25 } },
          0, {} },
        { "tab button", [&] (auto& owner, auto& look) -> juce::Component& { kelsetup::tabButton (owner, look, palette, tab, "TRK1"); return tab; },
          { { "fontsize", 0.9 } },
          { { TB::buttonOnColourId, p22 }, { TB::buttonColourId, p23 }, { TB::textColourOnId, p24 }, { TB::textColourOffId, p25 } },
          1000, {} },
        { "bank button", [&] (auto& owner, auto& look) -> juce::Component& { kelsetup::bankButton (owner, look, palette, bank, "A"); return bank; },
          { { "fontsize", 0.72 } },
          { { TB::buttonOnColourId, p22 }, { TB::buttonColourId, p23 }, { TB::textColourOnId, p24 }, { TB::textColourOffId, p25 } },
          1000, "Selects the pattern bank (each bank contains 8 patterns )" },
        { "pattern button", [&] (auto& owner, auto& look) -> juce::Component& { kelsetup::patternButton (owner, look, palette, pattern, "1"); return pattern; },
          { { "fontsize", 0.72 } },
          { { TB::buttonOnColourId, p22 }, { TB::buttonColourId, p23 }, { TB::textColourOnId, p24 }, { TB::textColourOffId, p25 } },
          1000, "Parameters of the sampler units and Step FX (except fx types) will be stored in a pattern.  Right-click to open the edit menu" },
        { "step menu", [&] (auto& owner, auto& look) -> juce::Component& { kelsetup::stepComboBox (owner, look, palette, menu); return menu; },
          { { "fontsize", 0.5 }, { "arrowsize", 0.15 } },
          { { CB::backgroundColourId, p30 }, { CB::outlineColourId, 0xff4a4a4a }, { CB::textColourId, 0xffe0e0e0 } },
          -1, {} },
    };

    for (const auto& c : cases)
    {
        juce::Component owner;
        juce::LookAndFeel_V4 look;
        auto& control = c.run (owner, look);

        EXPECT_EQ (control.getParentComponent(), &owner) << c.step;
        EXPECT_TRUE (control.isVisible()) << c.step;
        EXPECT_EQ (&control.getLookAndFeel(), &look) << c.step;
        expectProperties (control, c.properties, c.step);

        for (const auto& [id, argb] : c.colours)
            EXPECT_EQ (control.findColour (id), juce::Colour (argb)) << c.step << " colour " << juce::String::toHexString (id);

        // The step menu is not a button, so the cast gives null and the -1 in its row is never
        // compared.
        if (auto* button = dynamic_cast<juce::TextButton*> (&control))
        {
            EXPECT_EQ (button->getRadioGroupId(), c.radioGroup) << c.step;
            EXPECT_TRUE (button->getClickingTogglesState()) << c.step;
            EXPECT_EQ (button->getTooltip(), c.tooltip) << c.step;
        }

        // The look is destroyed at the end of this pass while the control lives on, so the control
        // must not keep pointing to it.
        control.setLookAndFeel (nullptr);
    }

    EXPECT_EQ (dice.getButtonText(), "Dice");
    // The hover fade brightens from baseColour. If it differed from the background set by the
    // step, the menu would change colour on the first hover.
    EXPECT_EQ (menu.baseColour, juce::Colour (p30)) << "the menu brightens from its background";
    EXPECT_FLOAT_EQ (menu.amount, 0.09f);
}

TEST (SetupSteps, BankButtonsOfOneOwnerAreOneRadioGroup)
{
    const KelGuiPalette palette;
    juce::LookAndFeel_V4 look;
    juce::Component owner, other;
    std::array<AniButton, 4> banks;
    AniButton foreign;
    const char* names[] = { "A", "B", "C", "D" };
    for (int i = 0; i < 4; ++i)
        kelsetup::bankButton (owner, look, palette, banks[(size_t) i], names[i]);
    // This button gets the same group number as the four banks but a different owner, which is the
    // case under test.
    kelsetup::bankButton (other, look, palette, foreign, "A");

    foreign.setToggleState (true, juce::dontSendNotification);
    banks[1].setToggleState (true, juce::dontSendNotification);
    // Turning on one button of a group turns off its siblings, even when no notification is asked
    // for. So bank 3 switches bank 1 off, while the button under the other owner is not a sibling
    // and stays on.
    banks[3].setToggleState (true, juce::dontSendNotification);

    EXPECT_FALSE (banks[1].getToggleState());
    EXPECT_TRUE (banks[3].getToggleState());
    EXPECT_TRUE (foreign.getToggleState()) << "another owner's group is its own";

    for (auto& b : banks)
        b.setLookAndFeel (nullptr);
    foreign.setLookAndFeel (nullptr);
}

TEST (SetupHelpers, LabelsAndButtonsGetTheirPlaceTextAndProperties)
{
    juce::Component parent;

    juce::Label label;
    setupLabel (label, "EQ", juce::Colour (0xffc0c0c0), 0.8f, "Medium", juce::Justification::centred, parent);
    EXPECT_EQ (label.getParentComponent(), &parent);
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getText(), "EQ");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (label.isEditable());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffc0c0c0));
    // Compared exactly, because a float widened to double keeps its value. A plain 0.8 would not
    // match, as 0.8f is about 0.80000001.
    EXPECT_EQ ((double) label.getProperties()["fontsize"], (double) 0.8f);
    EXPECT_EQ (label.getProperties()["fontface"].toString(), "Medium");

    struct Case { int radioGroup; bool toggles; bool choice; };
    // setupChoiceButton has no toggle argument and must always give a toggling button, so its rows
    // expect true. setupTextButton has no group argument, so its rows expect group 0, whether it
    // toggles or not.
    for (auto c : { Case { 1000, true, true }, Case { 0, true, true }, Case { 0, false, false }, Case { 0, true, false } })
    {
        juce::TextButton button;
        // Four different colours, so a helper that swapped two of its colour arguments would be
        // caught.
        const juce::Colour on (0xffe5e5e5), off (0xffd0d0d0), textOn (0xff151515), textOff (0xff404040);

        if (c.choice)
            setupChoiceButton (button, "pwr", 0.7f, 4.0f, c.radioGroup, on, off, textOn, textOff, parent);
        else
            setupTextButton (button, "pwr", c.toggles, 0.7f, 4.0f, on, off, textOn, textOff, parent);

        EXPECT_EQ (button.getParentComponent(), &parent);
        EXPECT_EQ (button.getButtonText(), "pwr");
        EXPECT_EQ (button.getClickingTogglesState(), c.toggles);
        EXPECT_EQ (button.getRadioGroupId(), c.radioGroup);
        EXPECT_EQ ((double) button.getProperties()["fontsize"], (double) 0.7f);
        EXPECT_EQ ((double) button.getProperties()["cornerfactor"], 4.0);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), on);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), off);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), textOn);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), textOff);
        // The parent outlives each button, so the button is taken out before the pass ends and the
        // next one starts with an empty parent.
        parent.removeChildComponent (&button);
    }
}
