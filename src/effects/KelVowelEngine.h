#pragma once

#include "effects/KelFxEngineBase.h"
#include "effects/KelVowelFilter2.h"
#include "effects/RampDryWetMixer.h"

// "Formant": imposes a vowel on the signal through three formant bands.
// Knobs "Vowel" ("A", "E", "I", "O", "U" in equal fifths), "Char" ("Men",
// "Women", "Children" in equal thirds), "Smooth" (how fast the formants
// glide to a new vowel) and "Gain" (-10..+10 dB); the slot's mix blends the
// result with the dry signal.
class KelVowelEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 19;

    explicit KelVowelEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static int vowelFor (float position) noexcept;
    static int characterFor (float position) noexcept;
    static float gainDbFor (float position) noexcept;
    static float wetProportionFor (float mix) noexcept;

    const KelVowelFilter2& getFilter() const noexcept { return filter; }

private:
    void updateParameters() noexcept;

    KelVowelFilter2 filter;
    juce::dsp::Gain<float> gain;

    // The wet path adds no latency, so the mixer needs no latency line.
    RampDryWetMixer mixer { 0 };
};
