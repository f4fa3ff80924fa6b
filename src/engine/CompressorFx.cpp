/*
 * Compresses a block, applies an output gain, blends the result with the dry signal and publishes
 * meter values. updateParameters turns control positions into stage settings; processInPlace then
 * runs the stages and passes the block's levels to the meter queue and the shared gain-reduction
 * value. The track and master constructors choose only which queue and value receive the meters
 * and whether the output gain glides over 5 or 8 ms.
 */
#include "engine/CompressorFx.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

namespace
{
// Meter values are the detector peak scaled to the display's range.
constexpr float meterScale = 0.65f;

// An index outside 0..4 is pulled to the nearest end, so track 7 uses slot 4.
size_t trackSlot (int trackIndex) noexcept
{
    return (size_t) juce::jlimit (0, 4, trackIndex);
}
}

CompressorStage::CompressorStage (MeterQueue& meterQueueToUse, Relaxed<float>& gainReductionToUse, double gainRampSeconds)
    : meterQueue (meterQueueToUse), gainReduction (gainReductionToUse), outputRampSeconds (gainRampSeconds)
{
}

void CompressorStage::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    stages.prepare (spec);
    mixer.prepare (spec);
    // The ramp length is set after the stages know their sample rate; the reset below then ends
    // any glide still running.
    stages.get<outputGainIndex>().setRampDurationSeconds (outputRampSeconds);
    reset();
}

void CompressorStage::reset()
{
    stages.reset();
    mixer.reset();
    gainReduction = 0.0f;
    meterQueue.clear();
    meterCountdown = 0;
}

float CompressorStage::makeupGainFor (float ratio, float thresholdLinear) noexcept
{
    // Ratio 4 at threshold 0.1 gives 0.75 / 0.1 * 0.5 = 3.75, while threshold 0.01 would give 37.5
    // and is held at 20. The lower limits on both inputs keep the divisions away from zero.
    const float wanted = (1.0f - 1.0f / juce::jmax (ratio, 1.0f)) / juce::jmax (thresholdLinear, 1.0e-6f) * 0.5f;
    return DspHelpers::clampFinite (wanted, 1.0f, 20.0f);
}

void CompressorStage::updateParameters (const Parameters& p) noexcept
{
    auto& comp = stages.get<compressorIndex>();
    comp.setParameters (DspHelpers::clampFinite (p.threshold, 0.00001f, 0.999999f),
                        DspHelpers::clampFinite (p.ratio, 0.00001f, 0.999999f),
                        DspHelpers::clampUnit (p.attack),
                        DspHelpers::clampUnit (p.release));

    mixer.setMix (DspHelpers::clampFinite (p.mix, 0.0000001f, 0.9999999f));

    // Reads the ratio and threshold back from the compressor, so setParameters must come first.
    const float makeup = p.makeup ? makeupGainFor (comp.getRatio(), comp.getThresholdLinear()) : 1.0f;
    // Position 0 gives -12 dB, 0.5 gives 0 dB and 1 gives +12 dB.
    const float gainDb = 24.0f * DspHelpers::clampFinite (p.gain, 0.00000001f, 1.0f) - 12.0f;
    stages.get<outputGainIndex>().setGainLinear (makeup * juce::Decibels::decibelsToGain (gainDb, -100.0f));
}

void CompressorStage::processInPlace (juce::dsp::AudioBlock<float> block) noexcept
{
    processBlended (block, stages);
    publishMeters (block.getNumSamples());
}

void CompressorStage::publishMeters (size_t numSamples) noexcept
{
    const auto& comp = stages.get<compressorIndex>();

    // The queue drops a value rather than wait for a display that is reading.
    meterQueue.push (comp.getBlockPeak() * meterScale);

    meterCountdown -= (int) numSamples;

    // Adding the period instead of restarting the count carries the remainder over. With
    // 512-sample blocks the first two blocks both publish, then every second one does.
    if (meterCountdown < 1)
    {
        meterCountdown += meterPeriod;
        gainReduction = 1.0f - comp.getBlockGainMax();
    }
}

//==============================================================================
CompressorFx::CompressorFx (MasterData& masterData, int track)
    : CompressorStage (masterData.stepMode.trackMeterQueues[trackSlot (track)],
                       masterData.stepMode.trackGainReduction[trackSlot (track)], 0.005),
      trackIndex ((int) trackSlot (track))
{
}

CompressorFx::CompressorFx (MeterQueue& meters, Relaxed<float>& reduction, int track)
    : CompressorStage (meters, reduction, 0.005), trackIndex (track)
{
}

MasterCompFx::MasterCompFx (MasterChainSettings& settings)
    : CompressorStage (settings.compMeterQueue, settings.compGainReduction, 0.008)
{
}
