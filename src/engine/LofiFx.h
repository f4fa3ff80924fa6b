#pragma once

#include "dsp/LofiChain.h"
#include "dsp/RampDryWetMixer.h"

#include <juce_dsp/juce_dsp.h>

// The lofi unit of every track chain: rate reduction, bit reduction with a
// "Quality" drive, a high-pass (20..1500 Hz, off at 0) and a low-pass
// (100 Hz .. 20 kHz, off at 1), blended with the dry signal.
class LofiFx final : public juce::dsp::ProcessorBase
{
public:
    // 0..1 positions and the bit-depth mode (0..2), in the order the track
    // chain hands them over.
    struct Parameters
    {
        float lowPass = 1.0f, highPass = 0.0f, mix = 1.0f, quality = 1.0f, bits = 1.0f, rate = 1.0f;
        int mode = 0;
    };

    static constexpr double lowPassCeilingHz = 20000.0;

    LofiFx();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    // The mixer's dry FIFO, lent by the owning chain (at least the maximum block size).
    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept { mixer.setDryStorage (storage); }

    const ToneFilterPair& getTone() noexcept { return chain.tone(); }
    int getHoldRate() noexcept { return chain.rateReducer().getRate(); }
    int getMode() noexcept { return chain.crusher().getMode(); }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    LofiChain chain { lowPassCeilingHz };
    RampDryWetMixer mixer { 64 };
};
