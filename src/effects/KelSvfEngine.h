#pragma once

#include "dsp/CurveTable.h"
#include "effects/KelFxEngineBase.h"
#include "dsp/KelOverDrive.h"
#include "dsp/MorphingSvf.h"

// "SVF": a resonant state-variable filter morphing from low-pass through
// band-pass to high-pass, followed by a soft overdrive. Knobs "CF", "Reso",
// "Morph", "Drive"; the output is the fully processed signal.
//
// Coefficients move once per 64-sample chunk. The cutoff follows its knob
// through a one-pole smoother that starts at the bottom of the range, so a
// new engine sweeps up to its setting over its first few chunks.
class KelSvfEngine final : public KelFxEngineBase
{
public:
    static constexpr int paramGroupNumber = 17;
    static constexpr int chunkSize = 64;

    explicit KelSvfEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // The knob laws, exposed for display and tests.
    float cutoffHzFor (float position) const noexcept { return cutoffMap (position); }
    float resonanceFor (float position) const noexcept { return resonanceCurve (position); }
    static double qForResonance (float r) noexcept { return 1.0 / std::sqrt (2.0 * (1.0 - (double) r)); }

    // The highest cutoff at a rate: 0.49 of it, between 8 kHz and 22 kHz.
    static double topCutoffHz (double sampleRate) noexcept;

    const MorphingSvf& getFilter() const noexcept { return filter; }
    float getSmoothedCutoff() const noexcept { return smoothedCutoff; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateParameters() noexcept;
    void processChunks (juce::dsp::AudioBlock<float> block) noexcept;

    MorphingSvf filter;
    KelOverDrive overdrive;

    float cutoffTarget = 1.0f;
    float smoothedCutoff = 0.0f;
    float cutoffCoefficient = 1.0f;
    Ramp morph { 0.0f }, resonance { 0.0f }, drive { 0.0f };

    CurveTable cutoffMap, resonanceCurve;
};
