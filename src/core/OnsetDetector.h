#pragma once

#include "dsp/OnePoleTpt.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Finds the attacks of a freshly loaded sample by spectral flux, so the unit
// can be sliced automatically. One detector serves every load; each analysis
// starts from a cleared state. Message thread only.
class OnsetDetector
{
public:
    struct Onset
    {
        float strength = 0.0f;
        int position = 0;   // sample index in the analysed block
    };

    OnsetDetector();
    ~OnsetDetector();

    // Analyses the whole block at `sampleRate` and leaves the result in
    // getOnsets(), in ascending position order before the refinements move
    // each point onto a nearby quiet sample.
    void detectOnsets (const juce::dsp::AudioBlock<const float>& block, double sampleRate);

    const std::vector<Onset>& getOnsets() const noexcept { return onsets; }

    static constexpr int frameSize = 512;

private:
    float spectralFlux (const float* frame, int available);

    juce::dsp::FFT fft { 9 };
    std::array<float, 2 * frameSize> work {};
    std::array<float, frameSize> magnitudes {};
    std::array<float, frameSize> previousMagnitudes {};
    // The band limits of the analysed signal.
    OnePoleTpt highPass { OnePoleTpt::Type::highPass }, lowPass { OnePoleTpt::Type::lowPass };
    std::vector<Onset> onsets;

    JUCE_DECLARE_NON_COPYABLE (OnsetDetector)
};
