// The quick panel's filter display: its biquads, its scale, its outline and
// how it follows the coefficients the voices publish.
#include "gui/lanes/QuickPanelTestHelpers.h"

#include "dsp/CurveTables.h"
#include "gui/look/LookTestHelpers.h"

#include <cmath>
#include <limits>

using namespace quicktest;

namespace
{
// A display inside a window that is not on the desktop, so nothing counts as showing until a test
// puts it there. The tests call the timer callbacks themselves, which makes the order of polling
// and drawing exact. Member order matters: the model takes the owner and the undo manager, and the
// display takes the model, so each is built before its user and destroyed after it.
struct FilterDisplayFixture : ::testing::Test
{
    FilterDisplayFixture()
    {
        window.setSize (300, 120);
        window.addAndMakeVisible (display);
        display.setBounds (10, 10, 200, 80);
    }

    NoOwner owner;
    juce::UndoManager undo;
    MasterData model { owner, undo };
    juce::Component window;
    // The index 1 picks the record filterDisplay[1], the one the polling test writes to.
    FilterDispPanel2 display { 1, model };
};

// Coefficients are held as b0 b1 b2 a0 a1 a2, and this divides them all by a0, which must not be
// zero. The band-pass needs it because it keeps its a0 of 1 + alpha, while the low-pass and
// high-pass already come with a0 = 1.
FilterDispPanel2::Coefficients normalised (const FilterDispPanel2::Coefficients& c)
{
    return { c[0] / c[3], c[1] / c[3], c[2] / c[3], 1.0f, c[4] / c[3], c[5] / c[3] };
}
} // namespace

TEST (FilterDispPanel2, LowAndHighPassAreTheFrameworksBiquads)
{
    for (double f : { 20.0, 200.0, 1000.0, 8000.0, 20000.0 })
        for (double q : { 0.707, 2.0, 8.0 })
        {
            const auto lp = FilterDispPanel2::coefficientsFor (f, q, 0);
            const auto hp = FilterDispPanel2::coefficientsFor (f, q, 2);
            const auto jlp = juce::dsp::IIR::Coefficients<float>::makeLowPass (44100.0, (float) f, (float) q);
            const auto jhp = juce::dsp::IIR::Coefficients<float>::makeHighPass (44100.0, (float) f, (float) q);

            // The framework stores b0 b1 b2 a1 a2, divided by a0.
            const int ours[] = { 0, 1, 2, 4, 5 };
            // The index table skips 3, our a0, which the framework leaves out: its a1 at index 3
            // is ours at index 4.
            for (int i = 0; i < 5; ++i)
            {
                // The tolerance grows with the coefficient: a1 near -2 at low frequencies is
                // allowed 6e-5, while a b0 close to zero is allowed 2e-5.
                EXPECT_NEAR (lp[(size_t) ours[i]], jlp->coefficients[i], 2.0e-5f * (1.0f + std::abs (jlp->coefficients[i]))) << f << " " << q << " " << i;
                EXPECT_NEAR (hp[(size_t) ours[i]], jhp->coefficients[i], 2.0e-5f * (1.0f + std::abs (jhp->coefficients[i]))) << f << " " << q << " " << i;
            }
            EXPECT_EQ (lp[3], 1.0f);
            EXPECT_EQ (hp[3], 1.0f);
        }
}

TEST (FilterDispPanel2, BandPassIsTheCookbooksConstantSkirtForm)
{
    for (double f : { 100.0, 1000.0, 10000.0 })
        for (double q : { 0.707, 4.0 })
        {
            const double w0 = 2.0 * juce::MathConstants<double>::pi * f / 44100.0;
            const double alpha = std::sin (w0) / (2.0 * q);
            // At 1000 Hz and Q 4, sin (w0) is 0.1420 and alpha 0.01775, so b0 is 0.0710, a0
            // 1.01775 and a2 0.98225.
            const double expected[] = { std::sin (w0) / 2.0, 0.0, -std::sin (w0) / 2.0, 1.0 + alpha, -2.0 * std::cos (w0), 1.0 - alpha };
            const auto c = FilterDispPanel2::coefficientsFor (f, q, 1);
            for (size_t i = 0; i < 6; ++i)
                EXPECT_NEAR (c[i], expected[i], 1.0e-6) << f << " " << q << " " << i;

            // Its peak, at the centre, is Q (the skirt stays put).
            const auto n = normalised (c);
            juce::dsp::IIR::Coefficients<float> filter (n[0], n[1], n[2], n[3], n[4], n[5]);
            // At the centre the gain is b0 / alpha, in which the sine cancels and Q remains:
            // 0.0710 / 0.01775 = 4.
            EXPECT_NEAR (filter.getMagnitudeForFrequency (f, 44100.0), q, 0.01 * q) << f;
        }

    // Types 0, 1 and 2 exist, so -1 and 3 are the nearest values outside. The zeros include a0,
    // which is why whatever evaluates such a set has to cope with a zero denominator.
    for (int type : { -1, 3, 99 })
        for (float v : FilterDispPanel2::coefficientsFor (1000.0, 1.0, type))
            EXPECT_EQ (v, 0.0f) << "an unknown type makes no filter";
}

TEST (FilterDispPanel2, ResonanceSetsQFromPointSevenToEight)
{
    juce::SharedResourcePointer<CurveTables> tables;
    EXPECT_NEAR (FilterDispPanel2::qFor (0.0f, *tables), 0.707, 1.0e-9);
    EXPECT_NEAR (FilterDispPanel2::qFor (1.0f, *tables), 8.0, 1.0e-6);
    // Not a number counts as no resonance, giving the lowest Q instead of spreading into the
    // coefficients.
    EXPECT_NEAR (FilterDispPanel2::qFor (std::numeric_limits<float>::quiet_NaN(), *tables), 0.707, 1.0e-9);
    // Only the sign is checked: Q is a divisor in alpha, so it must not reach zero.
    EXPECT_GT (FilterDispPanel2::qFor (-1.0f, *tables), 0.0) << "a negative resonance never makes Q vanish";
}

TEST (FilterDispPanel2, TheCutoffStaysBelowNyquist)
{
    // The cutoff runs as 20 × 1100^value. A full 1 would give 22000 Hz, barely under the 22050 Hz
    // limit at 44.1 kHz; held at 0.99 it gives about 20512 Hz.
    EXPECT_NEAR (FilterDispPanel2::frequencyFor (0.0f), 20.0, 1.0e-9);
    // A knob at 1 is drawn as 0.99: about 20.5 kHz.
    EXPECT_NEAR (FilterDispPanel2::frequencyFor (1.0f), std::exp (std::log (20.0) + 0.99 * std::log (1100.0)), 1.0e-6);
    EXPECT_NEAR (FilterDispPanel2::frequencyFor (1.0f), 20.5e3, 100.0);
    EXPECT_EQ (FilterDispPanel2::frequencyFor (5.0f), FilterDispPanel2::frequencyFor (1.0f));
    EXPECT_NEAR (FilterDispPanel2::frequencyFor (-1.0f), 20.0, 1.0e-9);
    // Infinity is not held at the top as 5 is: a value that is not finite falls back to the lowest
    // cutoff.
    EXPECT_NEAR (FilterDispPanel2::frequencyFor (std::numeric_limits<float>::infinity()), 20.0, 1.0e-9);
}

TEST (FilterDispPanel2, TheScalePutsZeroDecibelsHalfwayDown)
{
    const float h = 100.0f;
    struct Case { double magnitude; float y; };
    const Case cases[] = {
        { 1.0, 50.0016f },                                   // 0 dB
        { std::pow (10.0, 18.4 / 20.0), 1.7029f },           // +18.4 dB
        { 23.9, 1.7029f },                                   // more is held there
        { 1000.0, 1.7029f },
        { 0.063096, 112.999f },                              // -24 dB
        { 0.01, 112.999f },                                  // less lies below the plot too
        { 0.0, 112.999f },
        { std::numeric_limits<double>::quiet_NaN(), 112.999f },
        { std::numeric_limits<double>::infinity(), 112.999f },
    };

    for (auto c : cases)
        EXPECT_NEAR (FilterDispPanel2::yForMagnitude (c.magnitude, h), c.y, 0.01f) << c.magnitude;

    EXPECT_NEAR (FilterDispPanel2::yForMagnitude (1.0, h) / h, 0.5f, 1.0e-4f);
    // A magnitude of 10 is 20 dB, above the 18.4 dB limit, so it is held at 1.7% of the height.
    EXPECT_NEAR (FilterDispPanel2::yForMagnitude (10.0, h) / h, 0.017f, 1.0e-3f);
}

TEST (FilterDispPanel2, OutlinesStartAndEndByType)
{
    const auto f = FilterDispPanel2::analysisFrequencies();
    ASSERT_EQ (f.size(), (size_t) FilterDispPanel2::numPoints);
    EXPECT_NEAR (f.front(), 20.0, 1.0e-6);
    EXPECT_NEAR (f.back(), 22000.0, 1.0);

    const float w = 198.0f, h = 78.0f;
    const auto magnitudesOf = [&f] (int type)
    {
        return FilterDispPanel2::magnitudesFor (FilterDispPanel2::coefficientsFor (1000.0, 0.707, type), f);
    };

    struct Point { float x, y; };
    const auto points = [] (const juce::Path& p)
    {
        std::vector<Point> result;
        // x1 and y1 are the end point only for moves and straight lines; in a curve they would be
        // a control point, so this reading depends on an outline made of lines.
        for (juce::Path::Iterator it (p); it.next();)
            result.push_back ({ it.x1, it.y1 });
        return result;
    };

    // Low-pass: from the bottom-left corner up to the first point, ending at the last.
    const auto lowPass = points (FilterDispPanel2::makeResponsePath (magnitudesOf (0), 0, w, h));
    // The starting corner and all 128 points make 129.
    ASSERT_EQ (lowPass.size(), 129u);
    // 1.2 × 78 = 93.6 lies below the visible height, so the corner where the outline starts stays
    // out of sight.
    EXPECT_FLOAT_EQ (lowPass[0].y, 1.2f * h);
    EXPECT_EQ (lowPass[1].x, 0.0f);
    EXPECT_NEAR (lowPass[1].y, 0.5f * h, 0.5f) << "0 dB far below the cutoff";
    EXPECT_NEAR (lowPass.back().x, w, 1.0e-3f);
    EXPECT_GT (lowPass.back().y, 0.9f * h) << "ends at its last point, low";

    // High-pass: no first point, a drop at the right edge.
    const auto highPass = points (FilterDispPanel2::makeResponsePath (magnitudesOf (2), 2, w, h));
    // Also 129, but made up differently: the starting corner, 127 points without the first, and
    // the closing drop.
    ASSERT_EQ (highPass.size(), 129u);
    EXPECT_FLOAT_EQ (highPass[0].y, 1.2f * h);
    EXPECT_GT (highPass[1].x, 0.0f);
    // The drop lies one point spacing past the last point, at 198 × 128 / 127 = 199.56, so its
    // vertical line falls outside the width.
    EXPECT_NEAR (highPass.back().x, w * 128.0f / 127.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (highPass.back().y, 1.2f * h);
    EXPECT_NEAR (highPass[highPass.size() - 2].y, 0.5f * h, 0.5f) << "0 dB far above the cutoff";

    // Nothing that makes no filter ever draws a number that is not one.
    for (auto m : FilterDispPanel2::magnitudesFor ({ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, f))
        EXPECT_EQ (m, 0.0);
    // Here a0 is a valid 1 and the bad number is in b0, so checking the denominator alone would
    // not catch it.
    for (auto m : FilterDispPanel2::magnitudesFor ({ std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0 }, f))
        EXPECT_EQ (m, 0.0);
}

TEST_F (FilterDisplayFixture, TheKnobsSetTheFilterItDraws)
{
    // The resonance comes first, then the cutoff, then the type: 0 gives Q 0.707, 1 gives the
    // highest cutoff, and type 0 is the low-pass. The outline is rebuilt within the call, so
    // nothing is left for the draw timer and the display is not dirty.
    display.setFilter (0.0f, 1.0f, 0);
    const auto c = display.getCoefficients();
    const auto j = juce::dsp::IIR::Coefficients<float>::makeLowPass (44100.0, (float) FilterDispPanel2::frequencyFor (1.0f), 0.707f);
    EXPECT_NEAR (c[0], j->coefficients[0], 1.0e-5f);
    EXPECT_FALSE (display.getResponseOutline().isEmpty());
    EXPECT_FALSE (display.isDirty());
}

TEST_F (FilterDisplayFixture, PollingRedrawsOnlyWhenTheVoicesPublishSomethingNew)
{
    // A reference into the model, so the assignments below take the place of the voices publishing
    // their coefficients.
    auto& record = model.stepMode.samplerData.filterDisplay[1];
    display.setFilter (0.5f, 0.5f, 0);
    const auto fromKnobs = display.getCoefficients();
    const int start = display.getNumRebuilds();

    // The record as it was when the display came: not news.
    for (int i = 0; i < 5; ++i)
    {
        // The record differs from what the knobs set, yet it has not changed since the display was
        // built. Polling must compare it with the last record seen and not with the coefficients
        // drawn, or it would overwrite the knobs' filter.
        display.timerCallback (FilterDispPanel2::pollTimer);
        display.timerCallback (FilterDispPanel2::drawTimer);
    }
    EXPECT_FALSE (display.isDirty());
    EXPECT_EQ (display.getNumRebuilds(), start);
    EXPECT_EQ (display.getCoefficients(), fromKnobs);

    // The voices publish a high-pass: copied, drawn once.
    const auto j = juce::dsp::IIR::Coefficients<float>::makeHighPass (44100.0, 3000.0f, 2.0f);
    // Neither the framework's five numbers nor the record holds an a0; the display puts in the 1
    // that is checked below.
    record.b0 = j->coefficients[0];
    record.b1 = j->coefficients[1];
    record.b2 = j->coefficients[2];
    record.a1 = j->coefficients[3];
    record.a2 = j->coefficients[4];

    // A poll only copies the record and marks the display dirty; rebuilding the outline is left to
    // the draw timer.
    display.timerCallback (FilterDispPanel2::pollTimer);
    EXPECT_TRUE (display.isDirty());
    EXPECT_EQ (display.getCoefficients()[0], j->coefficients[0]);
    EXPECT_EQ (display.getCoefficients()[3], 1.0f);

    for (int i = 0; i < 5; ++i)
    {
        // Drawing comes first and clears the mark, then each poll meets a record it already knows.
        // Five rounds therefore cost a single rebuild.
        display.timerCallback (FilterDispPanel2::drawTimer);
        display.timerCallback (FilterDispPanel2::pollTimer);
    }
    EXPECT_EQ (display.getNumRebuilds(), start + 1);

    // A record that is not a number is copied once, then left alone; it
    // draws as nothing rather than as garbage.
    record.b0 = std::numeric_limits<float>::quiet_NaN();
    display.timerCallback (FilterDispPanel2::pollTimer);
    display.timerCallback (FilterDispPanel2::drawTimer);
    // The second poll is the one that matters. NaN is unequal even to itself, so a plain
    // comparison of the values would find news at every poll and redraw without end.
    display.timerCallback (FilterDispPanel2::pollTimer);
    EXPECT_FALSE (display.isDirty());
    EXPECT_EQ (display.getNumRebuilds(), start + 2);
    const auto bounds = display.getResponseOutline().getBounds();
    EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getHeight()));
}

TEST_F (FilterDisplayFixture, PollingRunsOnlyWhileTheDisplayShows)
{
    // Not on a desktop: nothing shows, nothing polls.
    display.timerCallback (FilterDispPanel2::watchTimer);
    EXPECT_FALSE (display.isTimerRunning (FilterDispPanel2::pollTimer));
    // The watch timer has to go on while nothing shows, because its callback is what starts the
    // polling once the display appears.
    EXPECT_TRUE (display.isTimerRunning (FilterDispPanel2::watchTimer));

    looktest::tolerateXErrors();   // no window manager under Xvfb
    window.setVisible (true);
    // A component counts as showing only if it and its parents are visible and the topmost one is
    // on the desktop, so both calls are needed before the watch callback can find it showing.
    window.addToDesktop (0);
    display.timerCallback (FilterDispPanel2::watchTimer);
    EXPECT_TRUE (display.isTimerRunning (FilterDispPanel2::pollTimer));
    EXPECT_TRUE (display.isTimerRunning (FilterDispPanel2::drawTimer));

    // Disabled (or hidden): the response goes and the polling stops.
    display.setEnabled (false);
    EXPECT_FALSE (display.getResponse().isVisible());
    EXPECT_FALSE (display.isTimerRunning (FilterDispPanel2::pollTimer));
    display.setEnabled (true);
    EXPECT_TRUE (display.getResponse().isVisible());
    EXPECT_TRUE (display.isTimerRunning (FilterDispPanel2::pollTimer));

    display.setVisible (false);
    EXPECT_FALSE (display.isTimerRunning (FilterDispPanel2::pollTimer));
    // The native window goes while the display and its model are still whole, before the fixture
    // is taken apart.
    window.removeFromDesktop();
}
