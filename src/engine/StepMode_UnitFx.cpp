/*
 * Runs one step track's effects over an audio block in place. Each process call first copies the
 * playing pattern's settings from the model into members, then walks the stage order and hands
 * every entry to processStage, which skips a stage that is off. prepare has to come first, because
 * it sizes the buffer that two of the stages share. Stage state carries over between blocks until
 * reset clears it.
 */
#include "engine/StepMode_UnitFx.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

StepMode_UnitFx::StepMode_UnitFx (int trackIndex, MasterData& md)
    : unitIndex (juce::jlimit (0, 4, trackIndex)), comp (md, trackIndex), masterData (md)
{
}

void StepMode_UnitFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    tilt.prepare (spec);
    comp.prepare (spec);
    lofi.prepare (spec);
    drive.prepare (spec);

    workBlock.setSize (2, (int) spec.maximumBlockSize);
    workBlock.clear();
    // A view into workBlock's memory, so it is made after setSize, which can reallocate that
    // memory.
    const juce::dsp::AudioBlock<float> dryStorage (workBlock);
    comp.setDryStorage (dryStorage);
    lofi.setDryStorage (dryStorage);

    reset();
}

void StepMode_UnitFx::reset()
{
    // Every stage, not just the EQ: a compressor still pulled down, a held
    // lofi sample or a drive filter's state would otherwise leak the audio
    // from before the stop into the first block after it.
    tilt.reset();
    comp.reset();
    lofi.reset();
    drive.reset();
}

void StepMode_UnitFx::updateParameters() noexcept
{
    auto& stepMode = masterData.stepMode;
    // Loaded once, so the order, switches and values of one block come from the same pattern even
    // if the selection changes meanwhile.
    const int pattern = juce::jlimit (0, 31, stepMode.currentStepPattern.load());
    const auto& fx = stepMode.samplerData.track (unitIndex, pattern).fxData;

    order = fx.order.get();

    // Only the stages that run read their values: a stage switched off keeps
    // its last ones and glides from them when it comes back on.
    tiltOn = fx.tiltOn;

    if (tiltOn)
        tilt.setParameters (fx.tilt[2].value, fx.tilt[1].value, fx.tilt[0].value);

    compOn = fx.compOn;

    if (compOn)
    {
        CompressorStage::Parameters p;
        p.makeup = fx.compMakeup;
        p.threshold = fx.comp[0].value;
        p.ratio = fx.comp[1].value;
        p.attack = fx.comp[2].value;
        p.release = fx.comp[3].value;
        p.gain = fx.comp[4].value;
        p.mix = fx.comp[5].value;
        comp.updateParameters (p);
    }

    lofiOn = fx.lofiOn;

    if (lofiOn)
    {
        LofiFx::Parameters p;
        p.rate = DspHelpers::clampUnit (fx.lofi[0].value);
        p.bits = DspHelpers::clampUnit (fx.lofi[1].value);
        p.quality = DspHelpers::clampUnit (fx.lofi[2].value);
        p.mix = DspHelpers::clampUnit (fx.lofi[3].value);
        p.highPass = fx.lofi[4].value;
        p.lowPass = fx.lofi[5].value;
        p.mode = fx.lofiType;
        lofi.updateParameters (p);
    }

    driveOn = fx.driveOn;

    if (driveOn)
        drive.setParameters ({ DspHelpers::clampUnit (fx.drive[2].value), fx.drive[1].value,
                               fx.drive[0].value, fx.driveType });
}

void StepMode_UnitFx::processStage (int stage, const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    // The labels are the numbers held in the order: { 2, 0, 3, 1 } runs lofi, tilt, drive,
    // compressor. Any other number does nothing.
    switch (stage)
    {
        case tiltStage:  if (tiltOn)  tilt.process (context);  break;
        case compStage:  if (compOn)  comp.process (context);  break;
        case lofiStage:  if (lofiOn)  lofi.process (context);  break;
        case driveStage: if (driveOn) drive.process (context); break;
        default: break;
    }
}

void StepMode_UnitFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateParameters();

    auto block = context.getOutputBlock();

    // The copy comes before the bypass check, so a bypassed block with separate buffers still
    // passes its input to the output.
    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());

    if (context.isBypassed)
        return;

    // Built on the output block alone, so each stage reads what the one before it wrote.
    const juce::dsp::ProcessContextReplacing<float> inPlace (block);

    for (const int stage : order)
        processStage (stage, inPlace);
}
