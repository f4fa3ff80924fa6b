#pragma once

#include "effects/KelMixedFxEngine.h"
#include "dsp/ParamCurveTables.h"
#include "dsp/ToneFilterPair.h"
#include "dsp/TwiceOversampler.h"

#include <array>

// Triangle wavefolder run at twice the sample rate: the driven signal g x is
// folded back every time it passes +-1, so it equals x within +-1 at drive 1
// and runs through 2.5 triangle periods per full-scale peak at drive 10.
class KelWavefolder : public juce::dsp::ProcessorBase
{
public:
    static constexpr size_t maxChannels = 2;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // x 0..1 -> drive 1 + 9 x^1.3, reached over 50 ms.
    void setDrive (float x) noexcept;
    float getDriveTarget() const noexcept { return drive[0].getTargetValue(); }

    // Delay of the oversampling filters, in whole samples at the base rate.
    int getLatency() const noexcept;

    // The triangle: 0 at 0, 1 at 1, 0 at 2, -1 at 3, period 4.
    static float fold (double drivenSample) noexcept;

private:
    juce::SharedResourcePointer<ParamCurveTables> tables;
    double sampleRate = 44100.0;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, maxChannels> drive {};
    // Integer latency, so the dry paths can be delayed to match exactly and
    // the host is told the true delay.
    TwiceOversampler oversampler { true };
    size_t oversampledChannels = 0;
};

// Delays up to two channels by a whole number of samples below 64.
class WholeSampleDelay
{
public:
    static constexpr size_t capacity = 64;

    void setDelay (int samples) noexcept;
    void reset() noexcept;
    void process (juce::dsp::AudioBlock<float> block) noexcept;

private:
    static constexpr size_t mask = capacity - 1;

    std::array<std::array<float, capacity>, 2> lines {};
    size_t writePos = 0;
    int delay = 0;
};

// "Fold Dist": the wavefolder, an output gain and the tone pair. Knobs
// "Drive", "Gain", "--" (no effect) and "Tone"; the slot's mix blends the
// result with the dry signal (wet proportion mix^1.5). The oversampler
// delays the wet path, so both dry paths are delayed to match.
class KelWavefolderEngine final : public KelMixedFxEngine
{
public:
    static constexpr int paramGroupNumber = 24;
    static constexpr int maxLatency = (int) WholeSampleDelay::capacity - 1;

    explicit KelWavefolderEngine (int slotIndexToUse);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    int getLatency() const override { return latency; }

    // "Gain" 0..1 -> -12..+12 dB.
    static float gainDbFor (float position) noexcept;

    const KelWavefolder& getFolder() const noexcept { return folder; }
    const ToneFilterPair& getTone() const noexcept { return tone; }

private:
    void updateParameters() noexcept override;
    void processWet (juce::dsp::AudioBlock<float> io) noexcept override;
    void alignDry (juce::dsp::AudioBlock<float>& dry) noexcept override { dryDelay.process (dry); }

    // The wet path, in processing order.
    KelWavefolder folder;
    juce::dsp::Gain<float> outputGain;
    ToneFilterPair tone { { 21000.0, false } };

    WholeSampleDelay dryDelay;
    int latency = 0;
};
