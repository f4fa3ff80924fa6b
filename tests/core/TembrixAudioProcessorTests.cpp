/*
 * Drives the processor as a host does: asks for its identity and buses, restores a state, renders
 * a block, and follows the work it puts off to timers. Timers fire only from the message loop,
 * which the tests run through testhelpers::runMessageLoopUntil. What must hold before a timer
 * fires is therefore checked before the first such call, and what the timer changes is waited for
 * in it, for up to 10 seconds. Every test makes processors of its own.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/editor/TembrixAudioProcessorEditor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
// The layout the test below takes as accepted and then spoils one bus at a time.
juce::AudioProcessor::BusesLayout allStereoLayout()
{
    juce::AudioProcessor::BusesLayout layout;
    for (int bus = 0; bus < TembrixAudioProcessor::numOutputBuses; ++bus)
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}
} // namespace

TEST (TembrixAudioProcessor, ReportsItsIdentity)
{
    TembrixAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Tembrix");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    // An infinite tail tells the host to keep rendering after its input has stopped.
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()));
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.canAddBus (false));
    EXPECT_FALSE (processor.canRemoveBus (false));
}

TEST (TembrixAudioProcessor, DeclaresMainOutAndSevenDisabledBuses)
{
    TembrixAudioProcessor processor;

    // In these JUCE calls true means inputs and false outputs. The counts are asserted, as getBus
    // gives null for an index past them and the loop dereferences its result.
    ASSERT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 8);

    for (int bus = 0; bus < 8; ++bus)
    {
        auto* output = processor.getBus (false, bus);
        EXPECT_EQ (output->getName(), bus == 0 ? juce::String ("Main Out") : "Bus" + juce::String (bus));
        EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (output->isEnabledByDefault(), bus == 0) << "bus " << bus;
    }
}

TEST (TembrixAudioProcessor, SupportsOnlyLayoutsWithEveryBusStereoAndNoInput)
{
    TembrixAudioProcessor processor;

    // A bus of -1 leaves the layout as it is; any other case changes that one bus, so a refusal
    // can come from nothing else.
    struct Case { const char* what; int bus; juce::AudioChannelSet set; bool supported; };
    const Case cases[] = {
        { "all stereo", -1, juce::AudioChannelSet::stereo(), true },
        { "Bus3 disabled", 3, juce::AudioChannelSet::disabled(), false },
        { "Bus7 mono", 7, juce::AudioChannelSet::mono(), false },
        { "Main Out mono", 0, juce::AudioChannelSet::mono(), false },
        { "Main Out disabled", 0, juce::AudioChannelSet::disabled(), false },
    };

    for (const auto& c : cases)
    {
        auto layout = allStereoLayout();
        if (c.bus >= 0)
            layout.outputBuses.getReference (c.bus) = c.set;
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported) << c.what;
    }

    auto withInput = allStereoLayout();
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (withInput));
}

TEST (TembrixAudioProcessor, StartsWithSilentUnitsAndAPlaceholderSpec)
{
    TembrixAudioProcessor processor;

    // These values hold until prepareToPlay gives the real ones; the render test sees them
    // replaced by 48000 and 256.
    EXPECT_EQ (processor.processSpec.sampleRate, 2000.0);
    EXPECT_EQ (processor.processSpec.maximumBlockSize, 128u);
    EXPECT_TRUE (processor.restorePhase);
    EXPECT_TRUE (processor.firstRestorePending);
    EXPECT_FALSE (processor.editorBindingReady);

    for (auto& unit : processor.unitSamples.newestBlocks())
    {
        ASSERT_EQ (unit.getNumChannels(), 2u);
        ASSERT_EQ (unit.getNumSamples(), 512u);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // Channels start on 16-byte boundaries, the size of four floats, as aligned SIMD loads
            // need.
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (unit.getChannelPointer (ch)) % 16, 0u);
            for (size_t i = 0; i < unit.getNumSamples(); ++i)
                ASSERT_EQ (unit.getSample ((int) ch, (int) i), 0.0f);
        }
    }

    EXPECT_EQ (processor.getPresetName(), "Preset");
}

// A fresh instance in a project never saved must run, and cost, what the
// same instance runs once the host has restored its default state: the
// step-effect slots hold the types their state names.
TEST (TembrixAudioProcessor, AFreshInstanceRunsTheEffectSlotsARestoreOfItsDefaultStateGives)
{
    TembrixAudioProcessor fresh;
    fresh.prepareToPlay (48000.0, 128);

    TembrixAudioProcessor restored;
    restored.prepareToPlay (48000.0, 128);
    {
        TembrixAudioProcessor source;
        juce::MemoryBlock state;
        source.getStateInformation (state);
        restored.setStateInformation (state.getData(), (int) state.getSize());
    }
    // The restore reads the slot types in its deferred model load, run here
    // rather than left to a timer a busy machine may not have fired yet.
    restored.masterData->loadScheduledNow();

    for (int k = 0; k < 4; ++k)
    {
        // The effect that does nothing, as the state names no type.
        EXPECT_EQ (restored.masterData->stepMode.patternTable.slotType[(size_t) k].load(), 1) << "slot " << k;
        EXPECT_EQ (fresh.masterData->stepMode.patternTable.slotType[(size_t) k].load(), 1) << "slot " << k;
        EXPECT_EQ (fresh.mainEngine->getStepEngine().getStepFx().slot (k).getEngineType(), 1)
            << "the first block already runs the slot's own engine, slot " << k;
    }
}

TEST (TembrixAudioProcessor, CopiesTheMidiTriggerWindowFromTheSettings)
{
    TembrixAudioProcessor processor;
    auto& md = *processor.masterData;

    // The first note comes from the settings, read as the processor is made, so this needs
    // settings that name no note other than the default 36. From 36 to 68 is a span of 32, as many
    // as four banks of eight patterns.
    EXPECT_EQ (md.midiPatternWindow.load().first, 36);
    EXPECT_EQ (md.midiPatternWindow.load().end, 68);
    EXPECT_EQ (md.midiStopNote.load(), processor.midiPatternStopNote);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (md.stepFxNotes[i].load(), processor.midiStepFxNotes[i]);
}

TEST (TembrixAudioProcessor, EndsTheStartupPhasesThroughItsTimers)
{
    using Processor = TembrixAudioProcessor;
    Processor processor;
    EXPECT_EQ (processor.getTimerInterval (Processor::editorBindingTimer), 1000);
    EXPECT_EQ (processor.getTimerInterval (Processor::restorePhaseTimer), 2000);
    // Declared after the processor, so it is destroyed first: JUCE requires an editor to go before
    // its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* tembrixEditor = dynamic_cast<TembrixAudioProcessorEditor*> (editor.get());
    ASSERT_NE (tembrixEditor, nullptr);
    const float scale = TembrixAudioProcessorEditor::openingScale (processor.windowScale);
    // The cast drops the fraction: at a scale of 0.67, 857.6 by 656.6 becomes 857 by 656.
    EXPECT_EQ (editor->getWidth(), (int) (1280.0f * scale));
    EXPECT_EQ (editor->getHeight(), (int) (980.0f * scale));

    // Timers fire only from the message loop, which has not run yet.
    EXPECT_FALSE (processor.editorBindingReady);
    EXPECT_TRUE (processor.restorePhase);

    // A busy machine fires the timers late, and the framework may fire a
    // fresh timer somewhat early, so the clock tells nothing: each phase is
    // checked against its own timer instead, which must still be running for
    // as long as the phase lasts.
    bool phasesFollowedTheirTimers = true;
    const auto runUntil = [&] (const std::function<bool()>& condition)
    {
        return testhelpers::runMessageLoopUntil ([&]
        {
            // Once false, this stays false, so a mismatch at one poll is not lost at the next. The
            // binding timer runs while its flag is still false, hence the !=; the restore timer
            // runs while its flag is true, hence the ==.
            phasesFollowedTheirTimers = phasesFollowedTheirTimers
                && (processor.isTimerRunning (Processor::editorBindingTimer) != processor.editorBindingReady.load())
                && (processor.isTimerRunning (Processor::restorePhaseTimer) == processor.restorePhase.load());
            return condition();
        }, 10000);
    };

    ASSERT_TRUE (runUntil ([&] { return processor.editorBindingReady.load(); }));
    EXPECT_TRUE (runUntil ([&] { return tembrixEditor->getLastCommand() == 4000; }));
    EXPECT_TRUE (runUntil ([&] { return ! processor.restorePhase.load(); }));
    EXPECT_TRUE (phasesFollowedTheirTimers);
}

TEST (TembrixAudioProcessor, MidiFollowTimerSetsBankAndPattern)
{
    struct Case { int pattern; float bank; float slot; };
    // The bank is pattern / 8, limited to 3, and the slot is pattern % 8: 29 gives 3 and 5. 77
    // gives 9, limited to 3, and slot 5, where limiting the pattern itself to 31 would give slot
    // 7.
    const Case cases[] = { { 29, 3.0f, 5.0f }, { 0, 0.0f, 0.0f }, { 31, 3.0f, 7.0f }, { 77, 3.0f, 5.0f } };

    for (auto c : cases)
    {
        TembrixAudioProcessor processor;
        processor.masterData->midiSelectedPattern = c.pattern;
        processor.startTimer (TembrixAudioProcessor::midiFollowTimer, 1);

        // The timer is expected to stop itself once it has fired, so the wait ends when its work
        // is due to be visible.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! processor.isTimerRunning (TembrixAudioProcessor::midiFollowTimer); }, 10000));
        EXPECT_EQ (processor.getParameterValue (55), c.bank) << "pattern " << c.pattern;
        EXPECT_EQ (processor.getParameterValue (56), c.slot) << "pattern " << c.pattern;
    }
}

TEST (TembrixAudioProcessor, RendersSilenceBeforeAndAfterPrepare)
{
    TembrixAudioProcessor processor;
    // Only Main Out is enabled by default; the buffer below has 16 channels, for eight stereo
    // buses.
    processor.enableAllBuses();
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (16, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    // A new AudioBuffer holds undefined samples; a gain of zero clears them, so any sound found
    // afterwards comes from processBlock.
    buffer.applyGain (0.0f);
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (processor.processSpec.sampleRate, 48000.0);
    EXPECT_EQ (processor.processSpec.maximumBlockSize, 256u);
}

TEST (TembrixAudioProcessor, TimerRequestedFromAnotherThreadRunsOnTheMessageThread)
{
    TembrixAudioProcessor processor;
    processor.masterData->midiSelectedPattern = 13;

    std::thread audioThread ([&] { processor.requestTimer (TembrixAudioProcessor::midiFollowTimer); });
    // After the join the request is complete, yet the bank must still be 0, which shows that the
    // work was not done on the calling thread.
    audioThread.join();

    EXPECT_EQ (processor.getParameterValue (55), 0.0f);
    // Pattern 13 is 1 * 8 + 5. The wait watches the slot, so the bank must be set by the time the
    // slot is seen.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return processor.getParameterValue (56) == 5.0f; }, 10000));
    EXPECT_EQ (processor.getParameterValue (55), 1.0f);
}
