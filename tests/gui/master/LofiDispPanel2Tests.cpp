/*
 * Checks the lo-fi wave display and the row of mode buttons beside it in the same header. The
 * display's static functions come first, fed with plain numbers: the hold step for a rate, the
 * held values for a rate and step count, and the path drawn from them. A live display is then
 * driven by calling its timer callback by hand, so the order of request, callback and enabling is
 * under the test's control. The button tests use a bare ValueTree, checking that the stored mode
 * reaches the buttons and that a click reaches the tree.
 */
#include "gui/master/LofiDispPanel2.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

#include <set>

namespace
{
const juce::Identifier lofiMode { "B_C_A_R_C_h" };

// Gives the index of the lit button when exactly one is lit. Otherwise the result is negative and
// tells how many were on: none gives -1, two give -3, three give -4. A row with two lit buttons
// can therefore never pass for a valid choice of 0 to 2.
int onButton (ChoiceButtonBase& choice)
{
    int on = -1, count = 0;
    for (int i = 0; i < 3; ++i)
        if (choice.getButton (i).getToggleState())
            on = i, ++count;
    return count == 1 ? on : -1 - count;
}

// The points at which the held value is taken anew.
std::vector<int> changePoints (const std::vector<float>& values)
{
    std::vector<int> points;
    // Starts at 1 because each value is compared with the one before it; an empty or one-value
    // vector gives no points.
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] != values[i - 1])
            points.push_back ((int) i);
    return points;
}
} // namespace

// The step is 128 · (rate / 44100)², held to 1..128. Half the rate gives 128 / 4 = 32 and a
// quarter gives 128 / 16 = 8. At 100 Hz the formula falls far below 1, so the lower end applies.
// Squaring drops the sign, so -44100 gives the same step as 44100. The largest int is included
// because its square does not fit in an int.
TEST (LofiDisplay, TheHoldStepFollowsTheSquareOfTheRate)
{
    struct Case { int rate, step; };
    for (auto c : { Case { 44100, 128 }, Case { 22050, 32 }, Case { 11025, 8 }, Case { 100, 1 }, Case { 0, 1 },
                    Case { 96000, 128 }, Case { -44100, 128 }, Case { std::numeric_limits<int>::max(), 128 } })
        EXPECT_EQ (LofiDispPanel2::holdStep (c.rate), c.step) << c.rate;
}

TEST (LofiDisplay, TheWaveIsHeldAtTheRateAndQuantisedToTheSteps)
{
    // 44.1 kHz: a new value at every point; 11.025 kHz: every sixteenth.
    const auto full = LofiDispPanel2::heldValues (44100, 65535);
    ASSERT_EQ (full.size(), 512u);
    // At most 511 changes are possible between 512 points. The bound is looser because
    // neighbouring points may come out equal.
    EXPECT_GT (changePoints (full).size(), 400u);

    const auto slow = LofiDispPanel2::heldValues (11025, 65535);
    // The step at 11025 Hz is 8, and 128 / 8 = 16 points share one value. The first change falls
    // on point 15, then 31, 47 and so on up to 511, which makes 32 changes. The tolerance of 1
    // below leaves room for two neighbouring holds with the same value.
    for (int p : changePoints (slow))
        EXPECT_EQ (p % 16, 15) << "point " << p;
    EXPECT_NEAR ((double) changePoints (slow).size(), 32.0, 1.0);

    // Steps 2 or fewer leave one level: every held value is 0.
    for (int steps : { 2, 1, 0, -7 })
        for (float v : LofiDispPanel2::heldValues (44100, steps))
            ASSERT_EQ (v, 0.0f) << "steps " << steps;

    // Eight steps: multiples of a quarter.
    std::set<float> levels;
    for (float v : LofiDispPanel2::heldValues (44100, 8))
        levels.insert (v);
    // Quarters are exact in a float, so the set can be compared without a tolerance. The level 1.0
    // is not among them: the wave stops one step short of it.
    EXPECT_EQ (levels, (std::set<float> { 0.0f, 0.25f, 0.5f, 0.75f }));
}

TEST (LofiDisplay, TheWaveFillsTheInnerWidthAndKeepsItsInset)
{
    const float thickness = 2.0f;
    // One pixel is left free on each side, so 202 × 102 gives the inner 200 × 100. The line then
    // runs from x 1 to 201, and from y 1 + 10 = 11 to 101 - 10 = 91.
    const auto path = LofiDispPanel2::makeWavePath (202.0f, 102.0f, 44100, 65535, thickness);
    const auto b = path.getBounds();
    // Inner 200 × 100, inset m = 10 top and bottom; the stroke adds half its
    // thickness (more at a mitred corner) round the line.
    EXPECT_NEAR (b.getX(), 1.0f, thickness);
    EXPECT_NEAR (b.getRight(), 201.0f, thickness);
    EXPECT_NEAR (b.getY(), 11.0f, thickness);
    EXPECT_NEAR (b.getBottom(), 91.0f, thickness);

    // Too narrow to fit: drawn as computed, never scaled by a zero width.
    const auto narrow = LofiDispPanel2::makeWavePath (2.0f, 100.0f, 44100, 65535, 1.0f);
    EXPECT_TRUE (std::isfinite (narrow.getBounds().getWidth()));
    // With no size at all the inner width is below zero, and the path must still have finite
    // bounds.
    EXPECT_TRUE (LofiDispPanel2::makeWavePath (0.0f, 0.0f, 11025, 2, 1.0f).getBounds().isFinite());
}

TEST (LofiDisplay, TheWaveIsDrawnOnlyByTheTimerAndOnlyWhileEnabled)
{
    LofiDispPanel2 display;
    display.setSize (200, 100);
    EXPECT_FLOAT_EQ (display.getLineThickness(), 2.0f);
    EXPECT_FALSE (display.getGrid().getPath().isEmpty());

    display.setRateAndSteps (11025, 16);
    // A new rate only starts the timer; the path stays empty until the callback runs. No message
    // loop runs in this test, so the timer cannot fire by itself between two checks.
    EXPECT_TRUE (display.isTimerRunning (LofiDispPanel2::waveTimer));
    EXPECT_EQ (display.getTimerInterval (LofiDispPanel2::waveTimer), 5);
    EXPECT_TRUE (display.getWave().getPath().isEmpty());

    display.timerCallback (LofiDispPanel2::waveTimer);
    EXPECT_FALSE (display.isTimerRunning (LofiDispPanel2::waveTimer));
    const auto drawn = display.getWave().getPath().getBounds();
    EXPECT_FALSE (drawn.isEmpty());

    display.setEnabled (false);
    EXPECT_FALSE (display.getWave().isVisible());
    EXPECT_TRUE (display.getGrid().isVisible());
    // The new settings arrive while the display is disabled. Even a direct call of the callback
    // must leave the old path as it was.
    display.setRateAndSteps (44100, 65535);
    display.timerCallback (LofiDispPanel2::waveTimer);
    EXPECT_EQ (display.getWave().getPath().getBounds(), drawn) << "nothing computed while disabled";

    // Enabling again draws what changed meanwhile.
    display.setEnabled (true);
    EXPECT_TRUE (display.isTimerRunning (LofiDispPanel2::waveTimer));
    display.timerCallback (LofiDispPanel2::waveTimer);
    EXPECT_TRUE (display.getWave().isVisible());
    // Comparing with the static function's path for the same size and thickness shows that the
    // rate and steps set while disabled were kept, not the earlier 11025 and 16.
    EXPECT_EQ (display.getWave().getPath().toString(),
               LofiDispPanel2::makeWavePath (200.0f, 100.0f, 44100, 65535, 2.0f).toString());
}

//==============================================================================
TEST (LofiTypeButton, ShowsTheStoredModeClampedToItsThreeButtons)
{
    // A void `stored` stands for a tree without the property; `shown` is the one button that must
    // be lit.
    struct Case { juce::var stored; int shown; };
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 2 }, { -1, 0 }, { juce::var(), 0 } };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("stepmodetree");
        if (! c.stored.isVoid())
            tree.setProperty (lofiMode, c.stored, nullptr);

        LofiTypeButton2 mode;
        mode.setTree (tree, lofiMode);
        EXPECT_EQ (onButton (mode), c.shown) << c.stored.toString();
        EXPECT_EQ (mode.getButton (c.shown).getButtonText(), juce::String (c.shown + 1));
    }

    juce::ValueTree fresh ("stepmodetree");
    LofiTypeButton2 mode;
    mode.setTree (fresh, lofiMode);
    EXPECT_EQ ((double) fresh[lofiMode], 0.0) << "a missing mode is written as 0";
}

TEST (LofiTypeButton, AClickWritesTheModeAndTheRowIsLaidOutAsOneBar)
{
    juce::ValueTree tree ("stepmodetree");
    LofiTypeButton2 mode;
    mode.setTree (tree, lofiMode);
    mode.setBounds (0, 0, 102, 22);

    // a = 100, bw = 33, first x = 1 + (100 - 99) / 2 = 1.
    for (int i = 0; i < 3; ++i)
    {
        auto& b = mode.getButton (i);
        EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (1 + 33 * i, 1, 33, 20)) << i;
        // The outer two buttons are flagged as joined on both sides as well, not just the middle
        // one.
        EXPECT_EQ (b.getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        EXPECT_EQ (b.getRadioGroupId(), 1000);
    }

    widgettest::WriteCounter counter;
    // The listener is added after setTree, so a default written during binding is not counted.
    tree.addListener (&counter);
    auto& third = mode.getButton (2);
    third.setToggleState (true, juce::sendNotification);
    // A ValueTree tells its listeners about a property only when the value changes. Storing mode 2
    // again therefore leaves the count at 1.
    third.onClick();
    EXPECT_EQ ((double) tree[lofiMode], 2.0);
    EXPECT_EQ (counter.writes, 1);
    // The tree keeps a plain pointer to its listener, and the counter is destroyed before the
    // tree, so it has to be taken off here.
    tree.removeListener (&counter);
}
