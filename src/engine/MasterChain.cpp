/*
 * Runs the EQ, compressor, clipper and limiter in place, each behind its own switch. process first
 * copies the switches and the active stages' values from the settings block, then runs the stages;
 * processStages alone reuses the last copy. One flag, fixed at construction, selects the step or
 * grid block.
 */
#include "engine/MasterChain.h"

#include "model/MasterData.h"

namespace
{
MasterChainSettings& blockOf (MasterData& md, bool isStep) noexcept
{
    return isStep ? md.stepMode.masterChain : md.gridMasterChain;
}
}

// The compressor is built from the md argument because the masterData member is declared after it
// and is not yet bound at that point.
MasterChain::MasterChain (MasterData& md, juce::dsp::AudioBlock<float> dryStorage, bool step)
    : isStep (step), comp (blockOf (md, step)), masterData (md)
{
    setDryStorage (dryStorage);
}

MasterChainSettings& MasterChain::settings() const noexcept
{
    return blockOf (masterData, isStep);
}

void MasterChain::setDryStorage (juce::dsp::AudioBlock<float> storage) noexcept
{
    comp.setDryStorage (storage);
    clipper.setDryStorage (storage);
}

void MasterChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    eq.prepare (spec);
    comp.prepare (spec);
    clipper.prepare (spec);
    limiter.prepare (spec);
}

void MasterChain::reset()
{
    eq.reset();
    comp.reset();
    clipper.reset();
    limiter.reset();
}

void MasterChain::updateParameters() noexcept
{
    const auto& s = settings();

    // The switch is copied so that processStages keeps to one state until the next update.
    eqOn = s.eqOn;

    if (eqOn)
        eq.setParameters ({ s.eqHiFreq, s.eqHiGain, s.eqMidFreq, s.eqMidGain, s.eqLoFreq, s.eqLoGain });

    compOn = s.compOn;

    // The values are matched by position, so their order must follow CompressorStage::Parameters;
    // two swapped floats would still compile.
    if (compOn)
        comp.updateParameters ({ s.compMakeup, s.compMix, s.compGain, s.compRelease, s.compAttack, s.compRatio, s.compThresh });

    clipOn = s.clipOn;

    if (clipOn)
        clipper.updateParameters ({ s.clipMix, s.clipColor, s.clipDrive, s.clipType });

    limitOn = s.limitOn;

    if (limitOn)
        limiter.updateParameters ({ s.limitRelease, s.limitInGain, s.limitThresh });
}

void MasterChain::processStages (juce::dsp::AudioBlock<float> block) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> context (block);

    if (eqOn)    eq.process (context);
    if (compOn)  comp.process (context);
    if (clipOn)  clipper.process (context);
    if (limitOn) limiter.process (context);
}

void MasterChain::process (juce::dsp::AudioBlock<float> block) noexcept
{
    updateParameters();
    processStages (block);
}
