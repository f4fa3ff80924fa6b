#pragma once

#include "dsp/TiltEq.h"
#include "engine/ClipperFx.h"
#include "engine/CompressorFx.h"
#include "engine/MasterLimiter.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// The last stage of the main output: three-band EQ, compressor, clipper and
// limiter, each with its own switch, always in that order. The step
// instance reads the step master block; the grid instance (built with
// isStep false) reads the grid one.
class MasterChain
{
public:
    // `dryStorage` is lent to the compressor's and the clipper's mixers (they
    // run one after the other, so one block serves both); the owner may lend
    // another later with setDryStorage.
    MasterChain (MasterData& masterData, juce::dsp::AudioBlock<float> dryStorage, bool isStep);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Copies the switches, and the values of every stage that is on, from
    // the master block. A stage that is off keeps its last values.
    void updateParameters() noexcept;

    // updateParameters, then each stage that is on, in place.
    void process (juce::dsp::AudioBlock<float> block) noexcept;
    // The stages that are on, with the values of the last update.
    void processStages (juce::dsp::AudioBlock<float> block) noexcept;

    void setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept;

    bool isStepInstance() const noexcept { return isStep; }

    // The delay the chain adds while the limiter is on.
    int getLatencyInSamples() const noexcept { return limitOn ? limiter.getLatencyInSamples() : 0; }

private:
    MasterChainSettings& settings() const noexcept;

    const bool isStep;
    bool eqOn = false, compOn = false, clipOn = false, limitOn = false;
    EQ3 eq;
    MasterCompFx comp;
    ClipperFx clipper;
    MasterLimiter limiter;
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE (MasterChain)
};
