/*
 * Keeps the step-mode records of every pattern and fills the sample entries from the state tree.
 * The live tree holds the current pattern directly and the other patterns as child trees, so a
 * full rebuild chooses its source per pattern. Single-step edits take a slower path: they are
 * marked in a bit mask and read together when a timer fires. StepModeData spreads copy and clear
 * over the sampler records, the pattern table and the send settings, which must stay in step.
 */
#include "model/StepModeData.h"

#include <utility>

using namespace ModelLimits;

StepSamplerData::StepSamplerData (StepModeData& o) : owner (o) {}

StepSamplerData::~StepSamplerData()
{
    // Stops callbacks before the members they use are destroyed.
    stopTimer();
}

juce::ValueTree StepSamplerData::liveTree() const
{
    return rootTree.getChildWithName ("stepmodetree");
}

void StepSamplerData::copyPattern (int source, int destination)
{
    if (! juce::isPositiveAndBelow (source, numPatterns) || ! juce::isPositiveAndBelow (destination, numPatterns)
        || source == destination)
        return;

    // Records are indexed by track first and pattern second, so one pattern is spread over all the
    // tracks.
    for (auto& trackRecords : tracks)
        trackRecords[(size_t) destination] = trackRecords[(size_t) source];
}

void StepSamplerData::clearPattern (int pattern) noexcept
{
    if (! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    for (auto& trackRecords : tracks)
        trackRecords[(size_t) pattern].clear();
}

void StepSamplerData::resetSteps (int trackIndex, const bool keep[16], int pattern) noexcept
{
    if (! juce::isPositiveAndBelow (trackIndex, numTracks) || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    auto& record = track (trackIndex, pattern);
    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        if (! keep[s])
        {
            record.steps[s].setEmpty();
            // An emptied step is left switched on, the same state loadTrackSteps gives a step
            // without a stored switch.
            record.stepOn[s] = true;
        }
    }
}

void StepSamplerData::readStep (const juce::ValueTree& source, int trackIndex, int step, StepSliceEntry& entry)
{
    using namespace ModelValues;

    const auto key = [&] (char group, const char* suffix)
    {
        return juce::Identifier (ModelKeys::stepSampleKey (group, trackIndex, step, suffix));
    };

    const float sliceStart = readReal (source, key ('A', "slp1"), noSlice);
    const float sliceEnd = readReal (source, key ('A', "slp2"), noSlice);
    const float start = readReal (source, key ('B', "a"), 0.0f);
    const float end = readReal (source, key ('B', "b"), 1.0f);
    const int unit = readInteger (source, key ('A', "slu"), noUnit);

    // The arguments run end before start, for the step bounds and the slice bounds alike. All are
    // floats, so a swapped pair would compile unnoticed.
    entry.set (end, start, sliceEnd, sliceStart, unit);
}

// Always reads the live tree, whatever pattern is passed, so the records match only if that tree
// holds this pattern's steps.
void StepSamplerData::loadTrackSteps (int trackIndex, int pattern)
{
    if (! juce::isPositiveAndBelow (trackIndex, numTracks) || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    auto& record = track (trackIndex, pattern);
    const auto source = liveTree();

    for (int s = 0; s < numSteps; ++s)
    {
        if (source.isValid())
        {
            readStep (source, trackIndex, s, record.steps[(size_t) s]);
            const juce::Identifier onKey (ModelKeys::trackKey (trackIndex, "S_a") + ModelKeys::stepNumber (s));
            // A missing switch key means on. For track 0, step 0 the key is B_C_A_S_a10.
            record.stepOn[(size_t) s] = ModelValues::readIntFlag (source, onKey, 1);
        }
        else
        {
            record.steps[(size_t) s].setEmpty();
            record.stepOn[(size_t) s] = true;
        }
    }
}

void StepSamplerData::rebuildFromTree()
{
    stepDataChanged = false;

    const auto live = liveTree();
    const int current = owner.currentPattern();

    for (int p = 0; p < numPatterns; ++p)
    {
        // The current pattern comes from the live tree itself, not from its stored child, which
        // may be older than the latest edits.
        const auto source = p == current ? live : live.getChildWithName (ModelKeys::patternTreeType (p));

        for (int t = 0; t < numTracks; ++t)
            for (int s = 0; s < numSteps; ++s)
            {
                // Only the sample entries are rebuilt here; stepOn is left as it was.
                auto& entry = track (t, p).steps[(size_t) s];
                if (source.isValid())
                    readStep (source, t, s, entry);
                else
                    entry.setEmpty();
            }
    }
}

void StepSamplerData::scheduleStepRead (int trackIndex, int step) noexcept
{
    if (! juce::isPositiveAndBelow (trackIndex, numTracks) || ! juce::isPositiveAndBelow (step, numSteps))
        return;

    // One bit per step, so step 3 sets 0x8 and the sixteen steps just fill the word. Marking a
    // step twice costs nothing extra.
    touchedSteps[(size_t) trackIndex] |= (juce::uint16) (1u << step);
    // Starting a running timer restarts its countdown, so a burst of edits leads to one read 50 ms
    // after the last.
    startTimer (50);
}

void StepSamplerData::timerCallback()
{
    // A timer repeats until stopped; this makes each request a single run.
    stopTimer();

    const auto live = liveTree();
    // The pattern is looked up now, not when the edit was marked, because the live tree is also
    // read now and the two must belong together.
    const int pattern = owner.currentPattern();

    for (int t = 0; t < numTracks; ++t)
    {
        // Marks are taken and cleared in one step, before the validity check, so without a live
        // tree they are dropped rather than kept for a later run.
        const auto touched = std::exchange (touchedSteps[(size_t) t], juce::uint16 (0));
        if (! live.isValid())
            continue;

        for (int s = 0; s < numSteps; ++s)
            if ((touched & (1u << s)) != 0)
                readStep (live, t, s, track (t, pattern).steps[(size_t) s]);
    }

    stepDataChanged = true;
}

//==============================================================================
void StepModeData::setCurrentBank (int newBank) noexcept
{
    bank = ModelValues::clampBank (newBank);
}

void StepModeData::setCurrentSlot (int newSlot) noexcept
{
    slot = ModelValues::clampSlotInBank (newSlot);
}

void StepModeData::copyPattern (int source, int destination)
{
    // The sampler repeats this check for itself, but the arrays below are indexed directly and
    // rely on this one.
    if (! juce::isPositiveAndBelow (source, numPatterns) || ! juce::isPositiveAndBelow (destination, numPatterns)
        || source == destination)
        return;

    samplerData.copyPattern (source, destination);
    patternTable.patternSettings[(size_t) destination] = patternTable.patternSettings[(size_t) source];
    for (auto& slotRecords : patternTable.slots)
        slotRecords[(size_t) destination] = slotRecords[(size_t) source];
    sendSettings[(size_t) destination] = sendSettings[(size_t) source];
}

void StepModeData::clearPattern (int pattern) noexcept
{
    if (! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    samplerData.clearPattern (pattern);
    patternTable.resetPattern (pattern);
    sendSettings[(size_t) pattern].clear();
}
