#include "grid/GridModEngines.h"

#include "model/MasterData.h"

#include <cmath>

EnvEngine::EnvEngine (MasterData& md, int t, int i)
    : masterData (md), track (juce::jlimit (0, 15, t)), index (juce::jlimit (0, 1, i))
{
    generator.setTargetRatio (0.5f);
    taper.initialise ([] (float x) { return (std::pow (300.0f, x) - 1.0f) / 299.0f; }, 0.0f, 1.0f, 128);
}

void EnvEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    generator.setSampleRate (sampleRate);
    generator.updateCoefficients();
}

void EnvEngine::trigger() noexcept
{
    const auto& source = masterData.gridTracks[(size_t) track].envelope[(size_t) index];
    const auto mapped = [this] (float v) { return taper.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, std::isfinite (v) ? v : 0.0f)); };

    const float a = mapped (source.get ('b'));
    const float h = mapped (source.get ('c'));
    const float d = mapped (source.get ('d'));

    attackSeconds = (a * 499.0f + 1.0f) * 0.001f;
    holdSeconds = (h * 1000.0f) * 0.001f;
    decaySeconds = (d * 999.0f + 1.0f) * 0.001f;

    const int holdSamples = juce::jmax (4, (int) (holdSeconds * (float) sampleRate));

    generator.setAttack (attackSeconds);
    generator.setDecay (decaySeconds);
    generator.setSustain (0.0f);
    generator.setRelease (releaseSeconds);
    generator.updateCoefficients();

    // The attack rises from wherever the envelope stands.
    generator.start (EnvelopeGenerator::attack, generator.getLevel(), holdSamples);
    generator.updateCoefficients();
}

int EnvEngine::release() noexcept
{
    const auto stage = generator.getStage();
    const float level = generator.getLevel();

    if (stage == EnvelopeGenerator::idle)
    {
        generator.start (EnvelopeGenerator::idle, level, 0);
        return 0;
    }

    // The release step is counted from the level the envelope has now, so
    // it reaches 0 in the release time from anywhere.
    generator.setSustain (level);
    generator.setRelease (releaseSeconds);
    generator.start (EnvelopeGenerator::release, level, 0);
    generator.updateCoefficients();
    return 0;
}

void TdLfoEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    const double r = spec.sampleRate;
    rampLength = (int) std::floor (512.0 * r / juce::jmax (r, 8000.0));
    offset.reset (rampLength);
    offset.setCurrentAndTargetValue (offset.getTargetValue());
}

void TdLfoEngine::updateOffsetAndDepth (float newOffset, float& depth) noexcept
{
    if (newOffset != offset.getTargetValue())
        offset.setTargetValue (newOffset);

    depth = juce::jlimit (1.0e-7f, 0.9999999f, depth);
}
