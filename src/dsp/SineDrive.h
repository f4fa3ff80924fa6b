#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// The sampler voices' sine saturation: y = sin (k x) / sin (k) per channel,
// with k = 0.1 pi drive. Around drive 1 it rounds off loud peaks gently;
// above 5, k passes pi/2 and loud samples fold back.
class SineDrive
{
public:
    // Drive changes glide over rampSeconds; 0 (the default) makes them jump.
    void prepare (double sampleRate, double rampSeconds = 0.0) noexcept;

    void setDrive (float drive) noexcept;
    void snap (float drive) noexcept;

    // Processes the first two channels; a bypassed context copies its input.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto out = context.getOutputBlock();

        if (context.isBypassed)
        {
            if (! context.usesSeparateInputAndOutputBlocks())
                return;

            out.copyFrom (context.getInputBlock());
            return;
        }

        processChannels (context.getInputBlock(), out);
    }

private:
    void processChannels (const juce::dsp::AudioBlock<const float>& in, juce::dsp::AudioBlock<float>& out) noexcept;

    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, 2> drive { { { 1.0f }, { 1.0f } } };
};
