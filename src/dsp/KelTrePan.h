#pragma once

#include "dsp/DspHelpers.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/Phasor.h"

// Amplitude modulation whose right LFO can run up to half a cycle behind the
// left: in phase it is a tremolo, half a cycle apart an auto-panner. The
// depth is the dry/wet proportion (square-root 3 dB rule) between the input
// and the modulated, gain-adjusted signal.
class KelTrePan : public juce::dsp::ProcessorBase
{
public:
    KelTrePan();

    void setRate (float hz) noexcept { rateRamp.setTargetValue (DspHelpers::clampFinite (hz, 0.0f, 20.0f)); }
    void setDepth (float knob) noexcept;
    void setStereo (float knob) noexcept { stereoRamp.setTargetValue (DspHelpers::clampUnit (knob) * 0.5f); }
    void setGainDecibels (float db) noexcept { gain.setGainDecibels (db); }

    // Places the LFO where it would be had it run at `hz` from the song's
    // start: `beats` quarter notes at `bpm`.
    void lockPhaseToSong (double beats, float bpm, float hz) noexcept;

    void resetLfoPhase() noexcept { phasor.resetPhase(); }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Ramp rateRamp { 0.5f }, stereoRamp { 0.0f };
    juce::SharedResourcePointer<ParamCurveTables> tables;
    juce::dsp::DryWetMixer<float> mixer;
    juce::dsp::Gain<float> gain;
    StereoPhasor phasor;
    double sampleRate = 44100.0;
    juce::AudioBuffer<float> lfoBuffer;
    double songPhase = -1.0;   // a phase to jump to at the next block, or < 0
    bool snapPending = true;
};
