#pragma once

#include "dsp/KelCompressor.h"
#include "engine/ChainUnit.h"
#include "model/EffectSettings.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// The compressor unit of the effect chains: KelCompressor, an output gain
// with optional automatic make-up, and a dry/wet blend; it also publishes the
// meter values that the compressor displays read. The track and master
// compressors differ only in their gain glide and in where their meters go.
class CompressorStage : public BlendedChainUnit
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
    void reset() override;

    // Once per block, before process.
    void updateParameters (const Parameters& p) noexcept;

    // The automatic make-up factor for a ratio and a linear threshold: half
    // the gain a signal at the threshold loses at full compression, held
    // between unity and 20 so a very low threshold cannot blow up the level.
    static float makeupGainFor (float ratio, float thresholdLinear) noexcept;

    float getOutputGainTarget() const noexcept { return stages.get<outputGainIndex>().getGainLinear(); }

protected:
    CompressorStage (MeterQueue& meterQueueToUse, Relaxed<float>& gainReductionToUse, double gainRampSeconds);

private:
    enum { compressorIndex, outputGainIndex };

    void processInPlace (juce::dsp::AudioBlock<float> block) noexcept override;
    void publishMeters (size_t numSamples) noexcept;

    juce::dsp::ProcessorChain<KelCompressor, juce::dsp::Gain<float>> stages;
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
    // A compressor whose meters go elsewhere (a grid track's record).
    CompressorFx (MeterQueue& meterQueue, Relaxed<float>& gainReduction, int trackIndex);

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
