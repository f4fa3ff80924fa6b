/*
 * Draws a filter's magnitude curve from one set of six biquad coefficients that has two writers:
 * setFilter computes them from knob values, and pollVoiceCoefficients copies them from the data
 * model. The latest writer wins. setFilter rebuilds the path at once, while a poll only sets the
 * dirty flag and leaves the rebuild to the draw timer. A rebuild runs the coefficients through
 * magnitudesFor at fixed frequencies, and makeResponsePath turns the results into an outline. The
 * filter type comes from setFilter alone, so polled coefficients are drawn with the type last set
 * there.
 */
#include "gui/lanes/FilterDispPanel2.h"

#include "dsp/CurveTables.h"
#include "model/MasterData.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float filterDispStep = 1.0f / 127.0f;   // accumulated in single precision, as the x positions
constexpr double filterDispLowHz = 20.0, filterDispHighHz = 22000.0;
constexpr double filterDispMinimumQ = 0.1;

// 20 Hz to 22 kHz over 0..1, the table the analysis frequencies are read from.
const juce::dsp::LookupTableTransform<double>& filterDispFrequencyTable()
{
    // Built once, on first use, and shared from then on. The table holds its input to 0..1, so a
    // position that rounding pushes slightly past 1 still reads the last entry.
    static const juce::dsp::LookupTableTransform<double> table (
        [] (double x) { return std::exp (std::log (filterDispLowHz) + (std::log (filterDispHighHz) - std::log (filterDispLowHz)) * x); },
        0.0, 1.0, 256);
    return table;
}

std::array<float, 5> filterDispRecordOf (const StepSamplerData::FilterCoefficients& record) noexcept
{
    return { record.b0.load(), record.b1.load(), record.b2.load(), record.a1.load(), record.a2.load() };
}
} // namespace

FilterDispPanel2::FilterDispPanel2 (int trackIndex, MasterData& m)
    : track (juce::jlimit (0, 4, trackIndex)), model (m), frequencies (analysisFrequencies())
{
    for (auto* path : { &axis, &response })
    {
        addAndMakeVisible (*path);
        path->setInterceptsMouseClicks (false, false);
    }

    axis.setFill (juce::Colour (axisColour));
    response.setFill (juce::Colour (responseColour));
    setInterceptsMouseClicks (false, false);

    // What the voices published before this display existed is not news: the
    // knobs draw the response until the voices publish something new.
    lastPolled = filterDispRecordOf (model.stepMode.samplerData.filterDisplay[(size_t) track]);
    coefficients = coefficientsFor (frequencyFor (1.0f), qFor (0.0f, *curves), filterType);

    startTimer (watchTimer, watchIntervalMs);
}

FilterDispPanel2::~FilterDispPanel2()
{
    for (int id : { pollTimer, drawTimer, watchTimer })
        stopTimer (id);
}

//==============================================================================
double FilterDispPanel2::frequencyFor (float cutoffValue) noexcept
{
    // A value that is not finite counts as 0. A cutoff of 0.5 gives about 663 Hz, and 1 is held to
    // 0.99, about 20.5 kHz, which is under the 21,609 Hz cap below.
    const double c = std::isfinite (cutoffValue) ? juce::jlimit (0.0, 0.99, (double) cutoffValue) : 0.0;
    const double f = std::exp (std::log (filterDispLowHz) + (std::log (filterDispHighHz) - std::log (filterDispLowHz)) * c);
    return juce::jmin (f, 0.49 * displaySampleRate);
}

double FilterDispPanel2::qFor (float resonanceValue, const CurveTables& tables) noexcept
{
    const float r = std::isfinite (resonanceValue) ? juce::jlimit (-1.0f, 1.0f, resonanceValue) : 0.0f;
    // The floor keeps Q above zero, since coefficientsFor divides by it. A curve value of -0.09
    // would give about 0.05 and is raised to 0.1.
    return juce::jmax (filterDispMinimumQ, 0.707 + 7.293 * (double) tables.bipolar5 (r));
}

FilterDispPanel2::Coefficients FilterDispPanel2::coefficientsFor (double f, double q, int type) noexcept
{
    const double pi = juce::MathConstants<double>::pi;

    if (type == 0 || type == 2)
    {
        // Low-pass and high-pass share one bilinear form, with n inverted and the signs in b1 and
        // a1 flipped between them. At 11,025 Hz t is 1, so with Q 0.707 c is 0.293, b1 is ±0.586,
        // a1 is 0 and a2 is 0.172. The values are already divided by a0, hence the 1 in its slot.
        const double t = std::tan (pi * f / displaySampleRate);
        const double n = type == 0 ? 1.0 / t : t;
        const double c = 1.0 / (1.0 + n / q + n * n);
        const double a1 = type == 0 ? 2.0 * c * (1.0 - n * n) : 2.0 * c * (n * n - 1.0);
        return { (float) c, (float) (type == 0 ? 2.0 * c : -2.0 * c), (float) c, 1.0f, (float) a1,
                 (float) (c * (1.0 - n / q + n * n)) };
    }

    if (type == 1)
    {
        // Constant skirt gain: the peak rises with Q.
        const double w0 = 2.0 * pi * f / displaySampleRate;
        // Here a0 stays 1 + alpha, as the filter class does that division later. The gain at the
        // centre frequency equals Q, so a Q of 8 peaks at about 18 dB.
        const double alpha = std::sin (w0) / (2.0 * q);
        return { (float) (0.5 * std::sin (w0)), 0.0f, (float) (-0.5 * std::sin (w0)), (float) (1.0 + alpha),
                 (float) (-2.0 * std::cos (w0)), (float) (1.0 - alpha) };
    }

    return {};
}

float FilterDispPanel2::yForMagnitude (double magnitude, float h) noexcept
{
    // This default stands for values that are not finite and for those under 0.063096, about -24
    // dB, so zero never reaches the logarithm.
    double dB = -24.0;

    if (std::isfinite (magnitude))
    {
        const double m = juce::jmin (magnitude, 23.9);

        if (m >= 0.063096)
            dB = juce::jmax (20.0 * std::log10 (m), -24.0);
    }

    // 0 dB gives a = 1, b = 0.58332 and y = 0.5 h. The cap of 1.69 is reached near +18.4 dB, at y
    // = 0.017 h, and -24 dB lands at 1.13 h.
    const double a = (dB + 24.0) * 1.8 / 48.0 + 0.1;
    const double b = juce::jmin (a, 1.69) * 0.58332;
    return (float) ((1.0 - b) * 1.2 * (double) h);
}

std::vector<double> FilterDispPanel2::analysisFrequencies()
{
    std::vector<double> result ((size_t) numPoints);
    const auto& table = filterDispFrequencyTable();
    float position = 0.0f;

    for (auto& f : result)
    {
        // makeResponsePath adds up the same step in the same way, so frequency j and x position j
        // belong together.
        f = table.processSample ((double) position);
        position += filterDispStep;
    }

    return result;
}

std::vector<double> FilterDispPanel2::magnitudesFor (const Coefficients& c, const std::vector<double>& at)
{
    std::vector<double> result (at.size(), 0.0);

    for (float v : c)
        if (! std::isfinite (v))
            return result;

    // The coefficient class divides by a0: without it there is no filter.
    if (std::abs (c[3]) < 1.0e-12f)
        return result;

    // The highest analysis frequency, 22 kHz, stays under 22,050 Hz, half the display rate.
    const juce::dsp::IIR::Coefficients<float> filter (c[0], c[1], c[2], c[3], c[4], c[5]);
    filter.getMagnitudeForFrequencyArray (at.data(), result.data(), at.size(), displaySampleRate);
    return result;
}

juce::Path FilterDispPanel2::makeResponsePath (const std::vector<double>& magnitudes, int type, float w, float h)
{
    juce::Path p;
    // The baseline lies below 1.13 h, the lowest point yForMagnitude returns, so the curve never
    // crosses it.
    const float base = 1.2f * h;
    p.startNewSubPath (0.0f, base);

    if (magnitudes.empty())
        return p;

    // A high-pass rises from the bottom-left corner; the others start at
    // their first point.
    if (type != 2)
        p.lineTo (0.0f, yForMagnitude (magnitudes[0], h));

    float position = 0.0f;

    for (size_t j = 1; j < magnitudes.size(); ++j)
    {
        position += filterDispStep;
        p.lineTo (w * position, yForMagnitude (magnitudes[j], h));
    }

    // Drops to the baseline one step past the right edge: 128 points over a width of 127 end at x
    // 128.
    if (type == 2)
        p.lineTo (w * (float) magnitudes.size() / 127.0f, base);

    return p;
}

//==============================================================================
void FilterDispPanel2::setFilter (float newResonance, float newCutoff, int type)
{
    filterType = type;
    // lastPolled stays as it is, so the knobs' response holds until a poll reads a record that
    // differs from the last one.
    coefficients = coefficientsFor (frequencyFor (newCutoff), qFor (newResonance, *curves), type);
    rebuildPath();
}

void FilterDispPanel2::rebuildPath()
{
    const float w = (float) juce::jmax (getWidth() - 2, 0), h = (float) juce::jmax (getHeight() - 2, 0);
    outline = makeResponsePath (magnitudesFor (coefficients, frequencies), filterType, w, h);
    response.setPath (outline);
    // This also settles a change found by an earlier poll, so the next draw tick has nothing to
    // do.
    dirty = false;
    ++rebuilds;
}

void FilterDispPanel2::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    juce::Path axes;
    axes.addRectangle (0.0f, 4.0f, 1.0f, juce::jmax (H - 4.0f, 0.0f));
    axes.addRectangle (0.0f, H - 1.0f, W, 1.0f);
    axis.setPath (axes);
    rebuildPath();
}

void FilterDispPanel2::enablementChanged()
{
    // Only the response is hidden; the axes stay on a disabled panel.
    response.setVisible (isEnabled());
    updatePolling();
}

void FilterDispPanel2::visibilityChanged()
{
    updatePolling();
}

void FilterDispPanel2::updatePolling()
{
    // isShowing also depends on the parents, whose changes do not reach visibilityChanged, so the
    // watch timer repeats this check. Testing for a running timer avoids restarting its interval
    // each time.
    if (isShowing() && isEnabled())
    {
        for (int id : { pollTimer, drawTimer })
            if (! isTimerRunning (id))
                startTimer (id, pollIntervalMs);
    }
    else
    {
        for (int id : { pollTimer, drawTimer })
            stopTimer (id);
    }
}

void FilterDispPanel2::pollVoiceCoefficients()
{
    const auto now = filterDispRecordOf (model.stepMode.samplerData.filterDisplay[(size_t) track]);

    // Only a change is news: an unchanged record leaves the drawn response
    // (and whatever the knobs last set) alone.
    // Compared bit for bit, so a record that is not a number counts as
    // unchanged too.
    if (std::memcmp (now.data(), lastPolled.data(), sizeof (float) * now.size()) == 0)
        return;

    lastPolled = now;
    // The record carries no a0, so 1 fills the fourth slot, which magnitudesFor divides by.
    coefficients = { now[0], now[1], now[2], 1.0f, now[3], now[4] };
    dirty = true;
}

void FilterDispPanel2::timerCallback (int timerId)
{
    switch (timerId)
    {
        case watchTimer: updatePolling(); break;
        case pollTimer:  pollVoiceCoefficients(); break;
        case drawTimer:
            if (dirty)
                rebuildPath();
            break;
        default: break;
    }
}
