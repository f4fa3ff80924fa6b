#pragma once

#include "dsp/DspHelpers.h"
#include "dsp/HilbertAllpassPair.h"
#include "dsp/KelOverDrive.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/PhaseRamp.h"
#include "dsp/RampDryWetMixer.h"

// Ring modulator of a voice's effect chain: the signal times a sine carrier
// of 1 Hz to about 10 kHz, the right channel on a second carrier up to
// +-500 Hz away (the offset knob's centre keeps both on one carrier).
// The product comes from the in-phase path of the allpass pair, blending
// both sidebands equally.
class RingModEngine : public juce::dsp::ProcessorBase
{
public:
    RingModEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setFrequency (float knob) noexcept { frequencyKnob.setTargetValue (knob); }
    void setOffset (float knob) noexcept
    {
        offsetHz.setTargetValue (tables->read (ParamCurveTables::ringOffset, DspHelpers::clampUnit (knob)));
    }

    float leftCarrierHz() const noexcept { return left.getRate(); }
    float rightCarrierHz() const noexcept { return right.getRate(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::SharedResourcePointer<ParamCurveTables> tables;
    double sampleRate = 44100.0;
    Ramp frequencyKnob { 0.3f };   // knob position 0..1
    Ramp offsetHz { 0.5f };        // Hz
    PhaseRamp left, right;
    HilbertAllpassPair hilbert;
    juce::AudioBuffer<float> carriers;   // left then right: phases, turned into sines in place
};

// The ring modulator, then a soft overdrive, blended with the unprocessed
// signal. The owner lends the mixer's dry storage and calls setParameters
// between blocks.
class KelRingMod : public juce::dsp::ProcessorBase
{
public:
    KelRingMod();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Any block of at least the maximum block size per channel.
    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept { mixer.setDryStorage (storage); }

    // Knob values 0..1, in this order.
    void setParameters (float mix, float drive, float offset, float frequency) noexcept;

    // Either stage can be left out of the wet path (both run by default).
    void setStagesBypassed (bool ringStage, bool driveStage) noexcept
    {
        ringBypassed = ringStage;
        driveBypassed = driveStage;
    }

    const RingModEngine& getRingModulator() const noexcept { return ringMod; }
    float getMix() const noexcept { return mixer.getMix(); }

private:
    KelOverDrive overdrive;
    RingModEngine ringMod;
    bool ringBypassed = false, driveBypassed = false;
    RampDryWetMixer mixer { 0 };   // the wet path adds no delay
};
