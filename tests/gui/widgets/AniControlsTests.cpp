/*
 * Checks the hover fades of the animated buttons, sliders, combo box and step cells. A test sends
 * mouse enter or exit to a control, which starts its timer, then runs the timer callback by hand,
 * so the results do not depend on real time. What a tick did is read back from the control's
 * "fade" and "bgc" properties and from its colours. The frame rate sits in a palette shared by the
 * controls, so a test that changes it has to put it back.
 */
#include "gui/widgets/AniControls.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Steps of 0.1, with the last one held just below 1. The matching fade-out is 1 - v for each
// entry, from 0.9 down to about 1e-7.
const std::vector<double> fadeIn { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.9999999 };

// Runs one fade of `control` and returns the "fade" values it wrote, one per
// tick; the tick that stops the timer writes nothing.
template <typename Control>
std::vector<double> fadeValues (Control& control)
{
    auto values = stepUntilStopped (control, [&] { return fadeOf (control); });
    // Calling pop_back on an empty vector is undefined, so a control whose timer never ran has to
    // give an empty result here.
    if (! values.empty())
        values.pop_back();
    return values;
}

// A failed ASSERT leaves only this helper and the calling test goes on. The size check comes first
// because the loop indexes both lists by the expected length.
void expectSequence (const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6) << what << " tick " << i + 1;
}

// A button with the on and off colours and amounts of the editor's buttons.
struct LitButton : AniButton
{
    LitButton()
    {
        onColour = juce::Colour (0xffbbbbbb);
        offColour = juce::Colour (0xff212223);
        onAmount = 0.2f;
        offAmount = 0.09f;
    }
};

// Restores the shared frame rate however a test ends.
struct FrameRate
{
    // The palette pointer is a member, so it is ready before this body runs, and holding it keeps
    // the shared palette alive until the old rate is written back.
    explicit FrameRate (float rate) { previous = palette->frameRate; palette->frameRate = rate; }
    ~FrameRate() { palette->frameRate = previous; }
    juce::SharedResourcePointer<KelGuiPalette> palette;
    float previous = 40.0f;
};
} // namespace

//==============================================================================
TEST (HoverFade, TenTicksUpAndDownNeverReachingTheEnds)
{
    HoverFade fade;
    fade.start (false);
    std::vector<float> in, out;
    // The condition asks whether the tick returned a value, not whether that value is zero, so a
    // fade that reached 0 would not end the loop early.
    while (auto f = fade.tick())
        in.push_back (*f);

    fade.start (true);
    while (auto f = fade.tick())
        out.push_back (*f);

    ASSERT_EQ (in.size(), 10u);
    ASSERT_EQ (out.size(), 10u);
    EXPECT_EQ (in.back(), 0.9999999f) << "the top stays below 1";
    EXPECT_GT (out.back(), 0.0f) << "the bottom stays above 0";
    // Floats just below 1 are about 0.6e-7 apart and 0.9999999f lies two of those steps under 1,
    // so 1 minus it is about 1.2e-7. The tolerance rejects a result one step off.
    EXPECT_NEAR (out.back(), 1.2e-7, 0.5e-7);
    EXPECT_NEAR (out.front(), 0.9f, 1.0e-6);
}

TEST (AniControls, EveryKindFadesInAndOutInTenTicksAtTheFrameRate)
{
    AniButton button;
    AniSlider slider;
    AniStepButton stepButton;
    AniStepSlider stepSlider;

    // Each control is passed twice, once as the component that takes the mouse and once as the
    // timer that is stepped. AniCombo is left out because it writes no "fade" property to compare;
    // it has a test of its own.
    const std::vector<std::pair<juce::Component*, juce::Timer*>> controls {
        { &button, &button }, { &slider, &slider }, { &stepButton, &stepButton }, { &stepSlider, &stepSlider }
    };

    std::vector<double> fadeOut;
    for (auto v : fadeIn)
        fadeOut.push_back (1.0 - v);

    for (auto [component, timer] : controls)
    {
        EXPECT_EQ (fadeOf (*component), 0.0);
        component->mouseEnter (mouseAt (*component, 1, 1));
        ASSERT_TRUE (timer->isTimerRunning());
        EXPECT_EQ (timer->getTimerInterval(), 25) << "1000 / 40 frames a second";

        // The init capture copies the pointer, because C++17 does not let a lambda capture a
        // structured binding directly.
        auto in = stepUntilStopped (*timer, [c = component] { return fadeOf (*c); });
        ASSERT_EQ (in.size(), 11u) << "ten values, then a tick that only stops the timer";
        // The stopping tick must leave the last value alone; only then may the eleventh reading be
        // dropped before the comparison.
        EXPECT_EQ (in[10], in[9]);
        in.pop_back();
        expectSequence (in, fadeIn, "fade in");

        component->mouseExit (mouseAt (*component, 1, 1));
        auto out = stepUntilStopped (*timer, [c = component] { return fadeOf (*c); });
        out.pop_back();
        expectSequence (out, fadeOut, "fade out");
        EXPECT_FALSE (timer->isTimerRunning());
    }
}

TEST (AniControls, ButtonColoursBrightenWithTheFadeAndSettleToNormal)
{
    LitButton button;

    // Five ticks bring the fade to 0.5. Each colour is brightened by fade × its own amount: 0.5 ×
    // 0.2 = 0.1 when on and 0.5 × 0.09 = 0.045 when off.
    button.mouseEnter (mouseAt (button, 1, 1));
    for (int i = 0; i < 5; ++i)
        button.timerCallback();

    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), button.onColour.brighter (0.5f * 0.2f));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), button.offColour.brighter (0.5f * 0.09f));

    // The framework's own exit handling never runs, so the hover state it left
    // must be cleared by the end of the fade-out.
    button.setState (juce::Button::buttonOver);
    button.mouseExit (mouseAt (button, 1, 1));
    // The fade stood at 0.5 when the mouse left, so the first value of 0.9 is a jump up and not a
    // continuation from 0.5.
    EXPECT_NEAR (fadeValues (button).front(), 0.9, 1.0e-6) << "an exit restarts at the first fade-out step";
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (AniControls, ADisabledButtonShowsItsBaseColoursAtOnceAndRunsNoTimer)
{
    LitButton button;

    // Two ticks leave the fade at 0.2, so the zero expected further down is a real reset and not
    // just the starting value.
    button.mouseEnter (mouseAt (button, 1, 1));
    button.timerCallback();
    button.timerCallback();
    ASSERT_NEAR (fadeOf (button), 0.2, 1.0e-6);

    button.setEnabled (false);
    button.mouseExit (mouseAt (button, 1, 1));
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (fadeOf (button), 0.0);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), button.onColour);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), button.offColour);

    // The other kinds simply ignore the mouse while disabled.
    AniStepButton cell;
    cell.setEnabled (false);
    cell.mouseEnter (mouseAt (cell, 1, 1));
    EXPECT_FALSE (cell.isTimerRunning());
    EXPECT_FALSE (cell.hovered);
}

TEST (AniControls, AFrameRateBelowOneNeverStartsAFade)
{
    // The object must live for the whole test, since the shared rate goes back to its former value
    // when it is destroyed.
    const FrameRate stopped (0.5f);

    AniButton button;
    AniSlider slider;
    AniCombo combo;
    AniStepButton stepButton;
    AniStepSlider stepSlider;
    const std::vector<std::pair<juce::Component*, juce::Timer*>> controls {
        { &button, &button }, { &slider, &slider }, { &combo, &combo }, { &stepButton, &stepButton }, { &stepSlider, &stepSlider }
    };

    for (auto [component, timer] : controls)
    {
        component->mouseEnter (mouseAt (*component, 1, 1));
        EXPECT_FALSE (timer->isTimerRunning());
        component->mouseExit (mouseAt (*component, 1, 1));
        EXPECT_FALSE (timer->isTimerRunning());
    }
}

TEST (AniControls, ComboBackgroundBrightensWithoutAFadeProperty)
{
    AniCombo combo;
    combo.baseColour = juce::Colour (0xff2d2e2f);
    combo.amount = 0.09f;

    combo.mouseEnter (mouseAt (combo, 1, 1));
    // There is no fade value to read here, so the reader returns a dummy and only the number of
    // ticks counts: ten steps and the one that stops.
    const auto ticks = stepUntilStopped (combo, [] { return 0.0; });
    EXPECT_EQ (ticks.size(), 11u);
    EXPECT_EQ (combo.findColour (juce::ComboBox::backgroundColourId), combo.baseColour.brighter (0.9999999f * 0.09f));
    EXPECT_FALSE (combo.getProperties().contains ("fade"));
}

TEST (AniControls, AStepCellEnteredTwiceFadesOnce)
{
    AniStepButton cell;
    EXPECT_EQ (cell.getProperties()["bgc"].toString(), "ff27282c");

    // Three ticks, a second entry and a fourth tick give 0.4. Had the second entry restarted the
    // fade, the value would be 0.1.
    cell.mouseEnter (mouseAt (cell, 1, 1));
    cell.timerCallback();
    cell.timerCallback();
    cell.timerCallback();
    cell.mouseEnter (mouseAt (cell, 1, 1));
    cell.timerCallback();
    EXPECT_NEAR (fadeOf (cell), 0.4, 1.0e-6) << "the second entry does not restart the fade";
    EXPECT_EQ (cell.getProperties()["bgc"].toString(),
               colourPropertyText (juce::Colour (0xff27282c).brighter (0.4f * 0.045f)));

    // A second exit does not restart the fade-out either.
    cell.mouseExit (mouseAt (cell, 1, 1));
    cell.timerCallback();
    cell.mouseExit (mouseAt (cell, 1, 1));
    cell.timerCallback();
    // The first tick after leaving gives 0.9, although the fade had only reached 0.4, and the
    // second gives 0.8. A restart by the second exit would show 0.9 again.
    EXPECT_NEAR (fadeOf (cell), 0.8, 1.0e-6);
}

TEST (AniStepSlider, TheHighlightHoldsTheFullLightThroughHover)
{
    AniStepSlider cell;
    cell.thumbColour = juce::Colour (0xffc0c0c0);
    const auto base = juce::Colour (0xff2d2e2f);
    ASSERT_EQ (cell.baseColour, base);

    // Highlighting sets the fade to 1 at once, without a timer, and brightens by 0.133 instead of
    // the hover amount.
    cell.setHighlighted (true);
    EXPECT_EQ (fadeOf (cell), 1.0);
    EXPECT_EQ (cell.getProperties()["bgc"].toString(), colourPropertyText (base.brighter (0.133f)));
    EXPECT_EQ (cell.findColour (juce::Slider::thumbColourId), cell.thumbColour);

    cell.mouseEnter (mouseAt (cell, 1, 1));
    EXPECT_TRUE (cell.hovered);
    EXPECT_FALSE (cell.isTimerRunning()) << "no hover fade while highlighted";

    // Highlight cleared under the mouse: full hover light at the after-highlight amount.
    cell.setHighlighted (false);
    // With the mouse still over the cell the fade stays at 1 and only the amount drops, from 0.133
    // to 0.048, so there is nothing to animate.
    EXPECT_FALSE (cell.isTimerRunning());
    EXPECT_EQ (fadeOf (cell), 1.0);
    EXPECT_EQ (cell.getProperties()["bgc"].toString(), colourPropertyText (base.brighter (0.048f)));

    // Highlight cleared away from the mouse: fades out from the highlight.
    cell.mouseExit (mouseAt (cell, 1, 1));
    cell.setHighlighted (true);
    cell.setHighlighted (false);
    ASSERT_TRUE (cell.isTimerRunning());
    cell.timerCallback();
    EXPECT_NEAR (fadeOf (cell), 0.9, 1.0e-6);
    // The fade-out already uses the after-highlight amount: 0.9 × 0.048 = 0.0432.
    EXPECT_EQ (cell.getProperties()["bgc"].toString(), colourPropertyText (base.brighter (0.9f * 0.048f)));
    // The thumb dims to 0.7 + 0.3 × fade: 0.97 gives alpha 247.
    EXPECT_EQ (cell.findColour (juce::Slider::thumbColourId).getAlpha(), 247);
}

// The text is plain hex without padding, so a colour with zero alpha loses its first two digits.
// Code that compares "bgc" texts has to build both sides the same way.
TEST (AniControls, ColourPropertyTextDropsLeadingZeros)
{
    EXPECT_EQ (colourPropertyText (juce::Colour (0xff2d2e2f)), "ff2d2e2f");
    EXPECT_EQ (colourPropertyText (juce::Colour (0x00e0e0e0)), "e0e0e0");
}
