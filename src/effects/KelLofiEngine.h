#pragma once

#include "effects/KelFxEngineBase.h"
#include "effects/LofiChain.h"
#include "effects/RampDryWetMixer.h"

// "Lofi": sample-and-hold rate reduction, bit reduction and a tone control.
// Knobs "Bit", "SR", "Mode" and "Tone"; the slot's mix blends the result
// with the dry signal (wet proportion mix^1.5).
class KelLofiEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 21;

    explicit KelLofiEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // "Mode" 0..1 -> crusher mode 0, 1 or 2.
    static int modeFor (float position) noexcept;

    const ToneFilterPair& getTone() noexcept { return chain.tone(); }
    int getHoldRate() noexcept { return chain.rateReducer().getRate(); }

private:
    void updateParameters() noexcept;

    LofiChain chain { 21000.0 };

    // The wet path adds no latency, so the mixer needs no latency line.
    RampDryWetMixer mixer { 0 };
};
