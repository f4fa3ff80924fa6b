/*
 * Holds the grid sampler, the sequencer and the two send effects, hands preparation and buffer
 * views on to them, and turns the saved track settings into sampler regions. The model tree has to
 * be set before a track is loaded, since each load looks its settings up there. Preparing ends in
 * a reset, which reaches the sequencer alone.
 */
#include "grid/GridMode_Engine.h"

#include "model/MasterData.h"

GridMode_Engine::GridMode_Engine (MasterData& md, const juce::dsp::AudioBlock<float>& sharedWorkBlock)
    : sampler (md, sharedWorkBlock),
      masterData (md),
      sequencer (md),
      sendDelay (md, false),
      sendReverb (md, false)
{
}

GridMode_Engine::~GridMode_Engine() = default;

void GridMode_Engine::setModelTree (juce::ValueTree root)
{
    rootTree = root;
    sampler.setModelTree (root);
}

void GridMode_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sequencer.prepare (spec);
    sampler.prepare (spec);
    sendDelay.prepare (spec);
    sendReverb.prepare (spec);
    reset();
}

void GridMode_Engine::reset()
{
    sequencer.reset();
}

void GridMode_Engine::setScratchBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    scratch = view;
    sampler.setSendBlock (view);
}

void GridMode_Engine::loadTrackSample (int track)
{
    if (track < 0 || track >= GridMode_SamplerEngine::numTracks)
        return;

    // An invalid tree gives invalid children, so the one check after the chain covers a missing
    // level anywhere in it. Track 0 reads trktree1 with the prefix D_A_.
    const auto trackTree = rootTree.getChildWithName ("gridtree")
                               .getChildWithName ("gridtrksettingtree")
                               .getChildWithName ("trktree" + juce::String (track + 1));

    if (! trackTree.isValid())
        return;

    const auto prefix = "D_" + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + "_";

    // Read through their text, as the state stores them; absent is -1.
    const auto text = [&] (const char* suffix) -> juce::String
    {
        const auto value = trackTree.getProperty (juce::Identifier (prefix + suffix));
        return value.isVoid() ? juce::String ("-1") : value.toString();
    };

    const int unit = text ("slu").getIntValue();
    float start = (float) text ("slp1").getDoubleValue();
    float end = (float) text ("slp2").getDoubleValue();

    if (start > end)
        std::swap (start, end);

    // The swap cannot hide an absent fraction: -1 stays negative on either side, so the track is
    // skipped.
    if (unit >= 0 && start >= 0.0f && end >= 0.0f)
        sampler.setSoundRegion (track, unit, start, end);
}

void GridMode_Engine::loadAllTrackSamples()
{
    for (int track = 0; track < GridMode_SamplerEngine::numTracks; ++track)
        loadTrackSample (track);
}
