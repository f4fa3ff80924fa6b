#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

class CurveTables;
class MasterData;

// The magnitude response of a step track's filter, under the quick panel's
// FILTER knobs. The owner feeds it the knob values (setFilter); while the
// display shows, it also follows the filter coefficients that the track's
// voices publish in the data model, so per-step cutoff and resonance show
// while the pattern plays. Draws through two child paths: the axes and the
// filled response.
//
// Timers: a 600 ms watchdog starts the 55 ms poll and draw timers while the
// display is showing and enabled, and stops them otherwise. Message thread
// only.
class FilterDispPanel2 : public KelGuiBase,
                         public juce::MultiTimer
{
public:
    static constexpr int numPoints = 128;
    static constexpr double displaySampleRate = 44100.0;
    static constexpr int pollTimer = 0, drawTimer = 1, watchTimer = 2;
    static constexpr int pollIntervalMs = 55, watchIntervalMs = 600;
    static constexpr juce::uint32 axisColour = 0xff555555, responseColour = 0xffb0b0b0;

    // b0, b1, b2, a0, a1, a2.
    using Coefficients = std::array<float, 6>;

    // trackIndex 0..4 (held to that range).
    FilterDispPanel2 (int trackIndex, MasterData& model);
    ~FilterDispPanel2() override;

    // Resonance and cutoff as the knobs give them (0..1), type 0 low-pass,
    // 1 band-pass, 2 high-pass; recomputes the coefficients and the response.
    void setFilter (float resonance, float cutoff, int type);

    // Redraws the response from the current coefficients.
    void rebuildPath();

    void resized() override;
    void enablementChanged() override;
    void visibilityChanged() override;
    void timerCallback (int timerId) override;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    int getFilterType() const noexcept { return filterType; }
    bool isDirty() const noexcept { return dirty; }
    int getNumRebuilds() const noexcept { return rebuilds; }
    const juce::DrawablePath& getAxis() const noexcept { return axis; }
    const juce::DrawablePath& getResponse() const noexcept { return response; }
    const juce::Path& getResponseOutline() const noexcept { return outline; }

    //==========================================================================
    // The rules, free of any screen.

    // The cutoff frequency in Hz: 20 Hz to 22 kHz on a log scale, the knob
    // held to 0..0.99 so the filter stays below the display's Nyquist.
    static double frequencyFor (float cutoff) noexcept;

    // 0.707 at no resonance, 8 at full; negative resonance lowers it, but
    // never below a usable minimum.
    static double qFor (float resonance, const CurveTables& curves) noexcept;

    // The biquad at 44.1 kHz; an unknown type gives all zeros.
    static Coefficients coefficientsFor (double frequency, double q, int type) noexcept;

    // The height of a magnitude in a display of plot height h: 0 dB halfway
    // down, +18.4 dB and more near the top, -24 dB and less (and anything
    // that is not a number) below the bottom.
    static float yForMagnitude (double magnitude, float h) noexcept;

    // The magnitudes at the display's analysis frequencies; all zero when the
    // coefficients make no filter.
    static std::vector<double> magnitudesFor (const Coefficients&, const std::vector<double>& frequencies);

    // The analysis frequencies: numPoints, 20 Hz to 22 kHz, log-spaced.
    static std::vector<double> analysisFrequencies();

    // The filled outline for a plot of w × h.
    static juce::Path makeResponsePath (const std::vector<double>& magnitudes, int type, float w, float h);

private:
    void updatePolling();
    void pollVoiceCoefficients();

    juce::SharedResourcePointer<CurveTables> curves;
    const int track;
    MasterData& model;

    juce::DrawablePath axis, response;
    juce::Path outline;

    int filterType = 0;
    Coefficients coefficients {};
    std::array<float, 5> lastPolled {};   // b0, b1, b2, a1, a2 as last read
    bool dirty = false;
    int rebuilds = 0;
    const std::vector<double> frequencies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel2)
};
