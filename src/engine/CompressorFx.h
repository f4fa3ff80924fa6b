#pragma once

#include "dsp/KelCompressor.h"
#include "dsp/RampDryWetMixer.h"
#include "model/EffectSettings.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// The compressor unit of the effect chains: KelCompressor, an output gain
// with optional automatic make-up, and a dry/wet blend; it also publishes the
// meter values that the compressor displays read. The track and master
// compressors differ only in their gain glide and in where their meters go.
class CompressorStage : public juce::dsp::ProcessorBase
{
public:
    // 0..1 control positions, in the order the chains hand them over.
    struct Parameters
    {
        bool makeup = false;
        float mix = 1.0f, gain = 0.5f, release = 0.43f, attack = 0.15f, ratio = 0.552f, threshold = 0.8728f;
    };

    static constexpr int meterPeriod = 1024;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    // The mixer's dry FIFO: a block of at least the maximum block size that
    // the owning chain lends and keeps alive.
    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept { mixer.setDryStorage (storage); }

    // The automatic make-up factor for a ratio and a linear threshold: half
    // the gain a signal at the threshold loses at full compression, held
    // between unity and 20 so a very low threshold cannot blow up the level.
    static float makeupGainFor (float ratio, float thresholdLinear) noexcept;

    float getOutputGainTarget() const noexcept { return stages.get<outputGainIndex>().getGainLinear(); }

protected:
    CompressorStage (MeterQueue& meterQueueToUse, Relaxed<float>& gainReductionToUse, double gainRampSeconds);

private:
    enum { compressorIndex, outputGainIndex };

    void publishMeters (size_t numSamples) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    juce::dsp::ProcessorChain<KelCompressor, juce::dsp::Gain<float>> stages;
    RampDryWetMixer mixer { 64 };
    int meterCountdown = 0;
    MeterQueue& meterQueue;
    Relaxed<float>& gainReduction;
    const double outputRampSeconds;
};

// The compressor of one step track's chain; its meters feed that track's
// compressor display.
class CompressorFx final : public CompressorStage
{
public:
    CompressorFx (MasterData& masterData, int trackIndex);

    int getTrackIndex() const noexcept { return trackIndex; }

private:
    const int trackIndex;
};

// The compressor of a master chain; its meters feed the master compressor
// display. Built with the master block (step or grid) whose meters it writes.
class MasterCompFx final : public CompressorStage
{
public:
    explicit MasterCompFx (MasterChainSettings& settings);
};
