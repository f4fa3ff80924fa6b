#include "engine/StepMode_StepFx.h"

#include "dsp/DspHelpers.h"
#include "effects/FxEngineFactory.h"
#include "effects/KelFxModelInputs.h"
#include "model/MasterData.h"

MultiFxEngine::MultiFxEngine (int slotIndexToUse, MasterData& modelToUse)
    : slotIndex (slotIndexToUse), model (modelToUse)
{
    current = std::make_unique<SlotEngine>();
    current->engine = std::make_unique<KelFxEngineBase> (slotIndex, 0);
}

MultiFxEngine::~MultiFxEngine()
{
    freeHandOvers();
    delete incoming.exchange (nullptr, std::memory_order_acq_rel);
}

bool MultiFxEngine::isValidType (int typeCode) noexcept
{
    return typeCode >= FxEngineFactory::firstTypeCode && typeCode <= FxEngineFactory::lastTypeCode;
}

std::unique_ptr<MultiFxEngine::SlotEngine> MultiFxEngine::buildEngine (int typeCode, int slot, const juce::dsp::ProcessSpec& spec)
{
    auto built = std::make_unique<SlotEngine>();
    built->engine = isValidType (typeCode) ? FxEngineFactory::createEngine (typeCode, slot)
                                           : std::make_unique<KelFxEngineBase> (slot, 0);
    built->typeCode = isValidType (typeCode) ? typeCode : 0;
    built->engine->prepare (spec);
    return built;
}

void MultiFxEngine::freeHandOvers() noexcept
{
    for (auto& cell : retired)
        delete cell.exchange (nullptr, std::memory_order_acq_rel);
}

//==============================================================================
void MultiFxEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    dryCopy.setSize (2, (int) spec.maximumBlockSize);

    freeHandOvers();
    delete incoming.exchange (nullptr, std::memory_order_acq_rel);
    next.reset();

    // A slot keeps its engine only for a type code that names none.
    const int type = model.stepMode.patternTable.slotType[(size_t) slotIndex];

    if (isValidType (type))
        current = buildEngine (type, slotIndex, spec);
    else
        current->engine->prepare (spec);

    builtType = current->typeCode;
    requestedType.store (builtType, std::memory_order_relaxed);
    model.stepMode.patternTable.slotTypeChanged[(size_t) slotIndex] = false;

    // The new engine fades in from the dry signal.
    const auto steps = DspHelpers::secondsToSamples (fadeSeconds, spec.sampleRate);
    engineGain.reset (steps);
    engineGain.setCurrentAndTargetValue (0.0f);
    engineGain.setTargetValue (1.0f);
    dryGain.reset (steps);
    dryGain.setCurrentAndTargetValue (1.0f);
    dryGain.setTargetValue (0.0f);
}

void MultiFxEngine::reset()
{
    current->engine->reset();
}

bool MultiFxEngine::serviceBuilds (const juce::dsp::ProcessSpec& buildSpec)
{
    freeHandOvers();

    const int wanted = requestedType.load (std::memory_order_relaxed);

    if (! isValidType (wanted) || wanted == builtType)
        return false;

    auto built = buildEngine (wanted, slotIndex, buildSpec);
    builtType = wanted;

    // An engine that the audio thread has not taken yet is out of date: the
    // exchange hands it back here, so it is freed on this side.
    delete incoming.exchange (built.release(), std::memory_order_acq_rel);
    return true;
}

bool MultiFxEngine::awaitsEngine() noexcept
{
    const int wanted = model.stepMode.patternTable.slotType[(size_t) slotIndex];

    if (! isValidType (wanted) || wanted == current->typeCode)
        return false;

    requestedType.store (wanted, std::memory_order_relaxed);
    takeIncoming();
    return next == nullptr || next->typeCode != wanted;
}

//==============================================================================
bool MultiFxEngine::retire (std::unique_ptr<SlotEngine>& engineToRetire) noexcept
{
    for (auto& cell : retired)
    {
        if (cell.load (std::memory_order_acquire) == nullptr)
        {
            cell.store (engineToRetire.release(), std::memory_order_release);
            return true;
        }
    }

    // Every cell is still full: the engine stays where it is until the
    // builder has emptied one.
    return false;
}

void MultiFxEngine::takeIncoming() noexcept
{
    if (incoming.load (std::memory_order_acquire) == nullptr)
        return;

    if (next != nullptr && ! retire (next))
        return;

    next.reset (incoming.exchange (nullptr, std::memory_order_acq_rel));
}

void MultiFxEngine::steerFades() noexcept
{
    auto& table = model.stepMode.patternTable;
    const int wanted = table.slotType[(size_t) slotIndex];

    if (isValidType (wanted))
        requestedType.store (wanted, std::memory_order_relaxed);

    takeIncoming();

    const bool changing = isValidType (wanted) && wanted != current->typeCode;

    // An engine built for a type the slot has left since is dropped; the
    // builder is making the wanted one, if any.
    if (next != nullptr && (! changing || next->typeCode != wanted))
        retire (next);

    if (changing)
    {
        // The old engine keeps playing until its successor is ready, then
        // fades out; the swap waits for the first block that starts silent.
        if (next == nullptr || next->typeCode != wanted)
            return;

        if (engineGain.getTargetValue() != 0.0f)
        {
            engineGain.setTargetValue (0.0f);
            dryGain.setTargetValue (1.0f);
        }

        if (engineGain.getCurrentValue() >= swapGain || ! retire (current))
            return;

        current = std::move (next);
    }

    // The engine of the slot's type (or, for a code that names none, the
    // engine it had) plays: fade it in if it is not in already.
    if (engineGain.getTargetValue() != 1.0f)
    {
        engineGain.setTargetValue (1.0f);
        dryGain.setTargetValue (0.0f);
    }

    if (table.slotTypeChanged[(size_t) slotIndex])
        table.slotTypeChanged[(size_t) slotIndex] = false;
}

void MultiFxEngine::fillInputs (KelFxEngineBase& target) const noexcept
{
    const auto& stepMode = model.stepMode;
    const auto& gate = model.fxSlotGate[(size_t) slotIndex];

    auto inputs = KelFxModelInputs::blockInputsFrom (stepMode.patternTable.slots[(size_t) slotIndex],
                                                     stepMode.currentStepPattern,
                                                     { gate.sampleOffset, gate.on },
                                                     model.hostTempo);
    inputs.transportRunning = model.isPlaying;
    inputs.hostPosition = model.hostPosition;
    target.setBlockInputs (inputs);
}

void MultiFxEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    steerFades();

    auto& running = *current->engine;
    fillInputs (running);

    if (! engineGain.isSmoothing())
    {
        // Faded out, the slot waits for its next engine and passes the
        // signal dry.
        if (engineGain.getTargetValue() > 0.0f)
            running.process (context);

        return;
    }

    auto io = context.getOutputBlock();
    jassert (io.getNumSamples() <= (size_t) dryCopy.getNumSamples());
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) dryCopy.getNumChannels());
    const auto numSamples = juce::jmin (io.getNumSamples(), (size_t) dryCopy.getNumSamples());

    auto dry = juce::dsp::AudioBlock<float> (dryCopy).getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    dry.copyFrom (io.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples));
    DspHelpers::applyGainRamp (dry, dryGain);

    running.process (context);

    DspHelpers::applyGainRamp (io, engineGain);
    io.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples).add (dry);
}

//==============================================================================
class StepMode_StepFx::Builder : public juce::Thread
{
public:
    explicit Builder (StepMode_StepFx& ownerToUse) : juce::Thread ("Tembrix step-effect builder"), owner (ownerToUse) {}

    void run() override
    {
        // Polled rather than woken: the audio thread may not take the lock a
        // wake-up needs. A change waits at most one poll, well inside the
        // old engine's fade-out.
        while (! threadShouldExit())
        {
            owner.buildPendingEngines();
            owner.builderPassDone.signal();
            wait (pollMs);
        }
    }

    static constexpr int pollMs = 5;

private:
    StepMode_StepFx& owner;
};

StepMode_StepFx::StepMode_StepFx (MasterData& model)
{
    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i] = std::make_unique<MultiFxEngine> (i, model);
}

StepMode_StepFx::~StepMode_StepFx()
{
    // The builder works on the slots: it stops before they go.
    if (builder != nullptr)
        builder->stopThread (5000);
}

void StepMode_StepFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    {
        const juce::ScopedLock lock (builderLock);
        spec = { newSpec.sampleRate, newSpec.maximumBlockSize, 2 };

        for (auto& s : slots)
        {
            s->prepare (spec);
            s->reset();
        }

        prepared = true;
    }

    if (builder == nullptr)
        builder = std::make_unique<Builder> (*this);

    builder->startThread (juce::Thread::Priority::low);
}

int StepMode_StepFx::buildPendingEngines()
{
    const juce::ScopedLock lock (builderLock);

    if (! prepared)
        return 0;

    int built = 0;

    for (auto& s : slots)
        if (s->serviceBuilds (spec))
            ++built;

    return built;
}

void StepMode_StepFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (nonRealtime.load (std::memory_order_relaxed))
        waitForPendingEngines();

    for (auto& s : slots)
        s->process (context);
}

void StepMode_StepFx::waitForPendingEngines()
{
    if (builder == nullptr)
        return;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) offlineBuildWaitMs;

    for (;;)
    {
        // Every slot asks before the builder is woken, so one pass serves all.
        bool waiting = false;
        for (auto& s : slots)
            waiting = s->awaitsEngine() || waiting;

        if (! waiting || juce::Time::getMillisecondCounter() >= deadline)
            return;

        builderPassDone.reset();
        builder->notify();
        builderPassDone.wait (Builder::pollMs);
    }
}

void StepMode_StepFx::reset()
{
    for (auto& s : slots)
        s->reset();
}

void StepMode_StepFx::resetLfoPhases() noexcept
{
    for (auto& s : slots)
        s->engine().resetLfoPhase();
}
