#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Stereo two-pole state-variable filter (TPT form) whose output morphs from
// low-pass (0) through band-pass (0.5) to high-pass (1). The band-pass
// integrator saturates through tanh, which keeps high resonance bounded. A
// spread gives the right channel its own cutoff, octaves above or below the
// left one. Handles channels 0 and 1.
class MorphingSvf
{
public:
    static constexpr int maxChannels = 2;

    MorphingSvf();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void setState (float value) noexcept;

    void setParameters (float cutoffHz, float q, float spreadOctaves) noexcept;
    void setMorph (float x) noexcept;

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    float getCutoff (int channel) const noexcept { return channel == 0 ? cutoff : cutoff2; }
    float getLowPassGain() const noexcept { return lpGain; }
    float getBandPassGain() const noexcept { return bpGain; }
    float getHighPassGain() const noexcept { return hpGain; }

private:
    void updateSpreadCutoff() noexcept;
    void updateCoefficients() noexcept;
    float limitCutoff (float hz) const noexcept;

    std::array<float, maxChannels> g {}, h {}, R {};
    std::array<float, maxChannels> s1 {}, s2 {};
    float sampleRate = 44100.0f;
    float invSampleRate = 1.0f / 44100.0f;
    float maxCutoff = 22000.0f;
    float cutoff = 1000.0f, cutoff2 = 1000.0f;
    float q = 0.70710677f;
    float spread = 0.0f;
    float lpGain = 1.0f, bpGain = 0.0f, hpGain = 0.0f;
};
