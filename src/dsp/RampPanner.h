#pragma once

#include <juce_dsp/juce_dsp.h>

// Places a mono or stereo signal in the stereo field. The gains follow one
// of the mixer's rules (scaled so that the centre keeps unity where the rule
// allows) and glide over a settable ramp; a new position can also be taken
// without a ramp, as a voice does at its note start. Audio thread only.
class RampPanner
{
public:
    RampPanner();

    void prepare (double sampleRate) noexcept;

    void setRule (int newRule) noexcept;           // RampDryWetMixer::Rule, default balanced
    void setPan (float newPan, bool ramped) noexcept;   // -1 left .. +1 right
    void setRampSeconds (double seconds) noexcept;

    float getPan() const noexcept { return pan; }
    int getRule() const noexcept { return rule; }

    // (left gain, right gain) of a rule at pan position -1 .. 1.
    static std::pair<float, float> gainsFor (int rule, float pan) noexcept;

    // Stereo output only, from a mono or stereo input (in place allowed);
    // anything else leaves the output untouched.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        processBlocks (context.getInputBlock(), context.getOutputBlock(), context.isBypassed);
    }

private:
    void update (bool ramped) noexcept;
    void processBlocks (const juce::dsp::AudioBlock<const float>& in,
                        juce::dsp::AudioBlock<float> out, bool bypassed) noexcept;

    int rule = 1;
    float pan = 0.0f;
    double rampSeconds = 0.03;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> leftGain, rightGain;
    double sampleRate = 44100.0;
};
