#pragma once

#include "dsp/OnePoleTpt.h"

#include <juce_dsp/juce_dsp.h>

#include <utility>

// The tone control of the lo-fi stages and the wavefolder: a first-order
// high-pass (20..1500 Hz) and low-pass (100 Hz .. the ceiling) steered by two
// 0..1 positions. Each position glides one ramp step per sample, and a filter
// is redesigned only while its position moves, so a glide lasts the same
// time whatever size the host's blocks have. prepare and reset design both
// from the snapped positions, so a setting that never moves afterwards is
// still the one heard.
class ToneFilterPair
{
public:
    struct Options
    {
        double lowPassCeilingHz = 21000.0;   // the low-pass top is min (0.49 * rate, this)
        bool highPassSwitchesOff = true;     // position 0 bypasses the high-pass
    };

    static constexpr float highPassMinHz = 20.0f, highPassMaxHz = 1500.0f, lowPassMinHz = 100.0f;

    explicit ToneFilterPair (Options optionsToUse);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // New targets for the positions; process glides towards them.
    void setPositions (float highPassPosition, float lowPassPosition) noexcept;

    // One "Tone" knob: below the middle it closes the low-pass (0: 100 Hz),
    // above it opens the high-pass (1: 1500 Hz); (high-pass, low-pass).
    static std::pair<float, float> positionsForTone (float tone) noexcept;
    void setTone (float tone) noexcept;

    void process (juce::dsp::AudioBlock<float> block) noexcept;

    bool isHighPassOn() const noexcept { return highPassOn; }
    bool isLowPassOn() const noexcept { return lowPassOn; }
    double getHighPassCutoff() const noexcept { return highPass.getCutoff(); }
    double getLowPassCutoff() const noexcept { return lowPass.getCutoff(); }
    double getLowPassTop() const noexcept { return lowPassTop; }

private:
    void applyHighPass (float position) noexcept;
    void applyLowPass (float position) noexcept;
    size_t glide (juce::dsp::AudioBlock<float>& block) noexcept;

    Options options;
    double sampleRate = 44100.0;
    double lowPassTop = 21000.0;
    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    bool highPassOn = true, lowPassOn = true;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> highPassPosition { 0.1f }, lowPassPosition { 0.99f };
};
