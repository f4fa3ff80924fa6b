#pragma once

#include "effects/KelMixedFxEngine.h"
#include "dsp/KelVowelFilter2.h"

// "Formant": imposes a vowel on the signal through three formant bands.
// Knobs "Vowel" ("A", "E", "I", "O", "U" in equal fifths), "Char" ("Men",
// "Women", "Children" in equal thirds), "Smooth" (how fast the formants
// glide to a new vowel) and "Gain" (-10..+10 dB); the slot's mix blends the
// result with the dry signal.
class KelVowelEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 19;

    explicit KelVowelEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

    static int vowelFor (float position) noexcept;
    static int characterFor (float position) noexcept;
    static float gainDbFor (float position) noexcept;
    static float wetProportionFor (float mix) noexcept;

    const KelVowelFilter2& getFilter() const noexcept { return filter; }

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;

    KelVowelFilter2 filter;
    juce::dsp::Gain<float> gain;
};
