#pragma once

#include "effects/KelMixedFxEngine.h"
#include "dsp/LofiChain.h"

// "Lofi": sample-and-hold rate reduction, bit reduction and a tone control.
// Knobs "Bit", "SR", "Mode" and "Tone"; the slot's mix blends the result
// with the dry signal (wet proportion mix^1.5).
class KelLofiEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 21;

    explicit KelLofiEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

    // "Mode" 0..1 -> crusher mode 0, 1 or 2.
    static int modeFor (float position) noexcept;

    const ToneFilterPair& getTone() noexcept { return chain.tone(); }
    int getHoldRate() noexcept { return chain.rateReducer().getRate(); }

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    LofiChain chain { 21000.0 };
};
