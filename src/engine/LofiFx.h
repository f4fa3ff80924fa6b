#pragma once

#include "dsp/LofiChain.h"
#include "engine/ChainUnit.h"

#include <juce_dsp/juce_dsp.h>

// The lofi unit of every track chain: rate reduction, bit reduction with a
// "Quality" drive, a high-pass (20..1500 Hz, off at 0) and a low-pass
// (100 Hz .. 20 kHz, off at 1), blended with the dry signal.
class LofiFx final : public BlendedChainUnit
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

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    const ToneFilterPair& getTone() noexcept { return chain.tone(); }
    int getHoldRate() noexcept { return chain.rateReducer().getRate(); }
    int getMode() noexcept { return chain.crusher().getMode(); }

private:
    void processInPlace (juce::dsp::AudioBlock<float> block) noexcept override;

    LofiChain chain { lowPassCeilingHz };
};
