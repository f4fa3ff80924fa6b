/*
 * Moves step-pattern values between the live tree, the stored patterns, the host parameters and
 * the model's records. The live tree holds the current pattern directly, and stored patterns are
 * its children. Switch, clear and copy walk the shared key list and branch on each key's kind:
 * track parameters go through the owner, and slot types change only in a clear. The current
 * pattern's records are reloaded after the tree is written, because they are read from it.
 * Rotation works on one track's step rows, and a step reset goes straight to the sampler records.
 */
#include "model/PatternActions.h"
#include "model/ModelValues.h"
#include "model/StepPatternKeys.h"

using Kind = StepPatternKey::Kind;

namespace
{
constexpr int refreshStepLanesCommand = 3000;
constexpr int refreshRotatedTrackCommand = 5000;
// Both must match the positions in the owner's parameter list, because the resend loop in
// copyStepPattern recognises bank and pattern by index alone.
constexpr int bankParameter = 55;
constexpr int slotParameter = 56;

bool isPattern (int pattern) noexcept
{
    return juce::isPositiveAndBelow (pattern, ModelLimits::numPatterns);
}

// A stored value read the way a parameter reads it: through its text, so a
// text that is no number gives 0.
float asNumber (const juce::var& value)
{
    return value.toString().getFloatValue();
}

juce::ValueTree patternChild (const juce::ValueTree& live, int pattern)
{
    return live.getChildWithName (ModelKeys::patternTreeType (pattern));
}

// The child of a stored pattern, appended when it does not exist yet (to
// nothing when the live tree itself is missing).
juce::ValueTree patternChildCreated (juce::ValueTree& live, int pattern)
{
    auto child = patternChild (live, pattern);
    if (! child.isValid())
    {
        child = juce::ValueTree (ModelKeys::patternTreeType (pattern));
        live.appendChild (child, nullptr);
    }
    return child;
}
} // namespace

PatternActions::PatternActions (MasterData& m, ModelOwner& o) : model (m), owner (o) {}

void PatternActions::switchStepPattern (int newPattern, int oldPattern)
{
    // A ValueTree is a handle to shared data, so writes through `live` reach the model's own tree.
    // If the child is missing, the handle is invalid and no values are moved.
    auto live = modelTree().getChildWithName ("stepmodetree");

    if (newPattern != oldPattern && isPattern (newPattern) && isPattern (oldPattern) && live.isValid())
    {
        // The live tree always belongs to the current pattern.
        jassert (newPattern == model.stepMode.currentPattern());

        // Joins the shared key table, which is built here if no other pointer holds it at this
        // moment.
        const juce::SharedResourcePointer<StepPatternKeys> keys;
        auto newChild = patternChildCreated (live, newPattern);
        auto oldChild = patternChildCreated (live, oldPattern);

        // Host automation and the editor may have moved track parameters
        // since the change that leads here: those values belong to the new
        // pattern, and the pattern left keeps what it held at the change.
        const auto& atChange = model.patternChangeTrackValues;
        // Read once, so saving and loading follow the same decision for the whole switch.
        const bool captured = atChange.captured;

        // Parameter 93, for example, has slot 5 + 93 - 92 = 6 in the captured list. Without a
        // capture the parameter's present value is taken.
        const auto leftValue = [&] (int parameterIndex)
        {
            const int slot = TrackParameterIndex::slotOf (parameterIndex);
            return captured && slot >= 0 ? atChange.left[(size_t) slot].load() : owner.getParameterValue (parameterIndex);
        };

        // Without a capture nothing counts as changed, so every track parameter is loaded from the
        // new pattern.
        const auto changedSinceTheChange = [&] (int parameterIndex)
        {
            const int slot = TrackParameterIndex::slotOf (parameterIndex);
            return captured && slot >= 0 && atChange.changed[(size_t) slot].load();
        };

        // Saving has to finish before loading starts: the next loop overwrites the live tree and
        // the parameters, and its inherited slot values are read back from what is stored here.
        for (const auto& key : keys->all())
        {
            if (key.kind == Kind::slotType)
                continue;

            if (key.kind == Kind::trackParameter)
                oldChild.setProperty (key.id, (double) leftValue (key.parameterIndex), nullptr);
            else
                oldChild.setProperty (key.id, live.getProperty (key.id, key.copyDefault), nullptr);
        }

        for (const auto& key : keys->all())
        {
            switch (key.kind)
            {
                case Kind::slotType:
                    break;

                case Kind::trackParameter:
                    // A parameter moved since the change keeps its present value. Otherwise the
                    // stored one is loaded, or the load default, which is 0.7 for a volume.
                    if (! changedSinceTheChange (key.parameterIndex))
                        owner.setParameterValue (key.parameterIndex, asNumber (newChild.getProperty (key.id, key.loadDefault)));
                    break;

                case Kind::slotFollowsLive:
                {
                    // A pattern that never stored the slot keeps what the
                    // slot had in the pattern just left.
                    const float left = asNumber (oldChild[key.id]);
                    // A switch becomes exactly 0 or 1, so the -1 saved for an absent one turns
                    // into 0. Knobs and mix pass on unchanged.
                    const juce::var fallback = key.isSlotSwitch ? juce::var (left > 0.5f ? 1 : 0) : juce::var ((double) left);
                    live.setProperty (key.id, newChild.getProperty (key.id, fallback), nullptr);
                    break;
                }

                case Kind::ordinary:
                {
                    // The default is written even when the new pattern lacks the key; otherwise
                    // the value of the pattern just left would remain in the live tree.
                    const auto value = newChild.getProperty (key.id, key.copyDefault);
                    live.setProperty (key.id, value, nullptr);

                    if (key.isFxOrder)
                        model.stepMode.samplerData.track (key.track, newPattern).fxData.setFxOrder (value.toString());
                    break;
                }
            }
        }

        // Moved only after the live tree has been filled with the new pattern's values, and not at
        // all when the switch was skipped.
        model.stepMode.livePattern = newPattern;
        model.reloadCurrentPatternFromTree();
    }

    // Dropped even when nothing was switched, so that a later switch cannot use values captured
    // for this change.
    model.patternChangeTrackValues.captured = false;
    owner.postEditorCommand (refreshStepLanesCommand);
}

void PatternActions::clearStepPattern (int pattern)
{
    if (! isPattern (pattern))
        return;

    auto& stepMode = model.stepMode;
    const bool isCurrent = pattern == stepMode.currentPattern();
    auto live = modelTree().getChildWithName ("stepmodetree");

    // For a stored pattern this is the whole change to the tree. With its keys gone, a later
    // switch or copy falls back to the defaults in the key list, and a switch inherits the slot
    // settings of the pattern it leaves.
    live.removeChild (patternChild (live, pattern), nullptr);

    if (isCurrent)
    {
        if (live.isValid())
        {
            const juce::SharedResourcePointer<StepPatternKeys> keys;

            // The current pattern has no absent state in the live tree, so every key is written
            // with its empty value, slot types included.
            for (const auto& key : keys->all())
            {
                if (key.kind == Kind::trackParameter)
                    owner.setParameterValue (key.parameterIndex, (float) key.emptyValue);
                else
                    live.setProperty (key.id, key.emptyValue, nullptr);
            }
        }

        owner.postEditorCommand (refreshStepLanesCommand);
    }

    stepMode.clearPattern (pattern);

    if (isCurrent)
    {
        model.reloadCurrentPatternFromTree();

        // The slot types are global; the clear sets each slot to the effect
        // that does nothing, also where the tree already held that type.
        for (int slot = 0; slot < ModelLimits::numFxSlots; ++slot)
        {
            const int type = ModelValues::readInteger (live, ModelKeys::fxSlotKey (slot, "b"), 1);
            // An equal type is left alone, so setSlotType runs only for a real change.
            if (stepMode.patternTable.slotType[(size_t) slot] != type)
                stepMode.patternTable.setSlotType (slot, type);
        }
    }
}

void PatternActions::copyStepPattern (int source, int destination)
{
    if (! isPattern (source) || ! isPattern (destination))
        return;

    auto& stepMode = model.stepMode;
    const int current = stepMode.currentPattern();

    // Updates stay suspended until the records are copied. A return added in between would leave
    // them suspended.
    model.setSuspendParameterUpdates (true);

    // Copying a pattern onto itself skips the tree, but the steps after this block still run.
    if (source != destination)
    {
        auto live = modelTree().getChildWithName ("stepmodetree");
        // Whichever side is the current pattern is the live tree itself, since a stored child of
        // that pattern may hold older values.
        auto to = destination == current ? live : patternChild (live, destination);
        auto from = source == current ? live : patternChild (live, source);

        if (! to.isValid())
            to = patternChildCreated (live, destination);
        // A source that was never stored becomes an empty child, so the destination receives the
        // copy default of each key, such as 1.0 for a volume.
        if (! from.isValid())
            from = patternChildCreated (live, source);

        const juce::SharedResourcePointer<StepPatternKeys> keys;

        for (const auto& key : keys->all())
        {
            if (key.kind == Kind::slotType)
                continue;

            if (key.kind != Kind::trackParameter)
            {
                to.setProperty (key.id, from.getProperty (key.id, key.copyDefault), nullptr);
                continue;
            }

            // The current pattern's mute, solo, mono and volume are read from the host parameters,
            // which hold the live values; a stored pattern has them only as keys.
            const float value = source == current ? owner.getParameterValue (key.parameterIndex)
                                                  : asNumber (from.getProperty (key.id, key.copyDefault));
            to.setProperty (key.id, (double) value, nullptr);

            if (destination == current)
                owner.setParameterValue (key.parameterIndex, value);
        }
    }

    if (destination == current)
        owner.postEditorCommand (refreshStepLanesCommand);

    stepMode.copyPattern (source, destination);
    model.setSuspendParameterUpdates (false);

    // Host automation that arrived while the model was deaf reached only the
    // parameters: hand every parameter's value to the model again. Bank and
    // pattern go only when they moved, since they schedule a switch.
    for (int i = 0; i < owner.numParameters(); ++i)
    {
        const float value = owner.getParameterValue (i);

        // The parameter is clamped like the stored value before the comparison, so an out-of-range
        // number that clamps to the current bank or pattern does not count as a move.
        if ((i == bankParameter && ModelValues::clampBank (ModelValues::toInt (value)) == stepMode.currentBank())
            || (i == slotParameter && ModelValues::clampSlotInBank (ModelValues::toInt (value)) == stepMode.currentSlot()))
            continue;

        model.parameterChanged (owner.parameterId (i), value);
    }

    // The current pattern is asked for again, because the loop above may have passed on a new bank
    // or pattern.
    if (destination == stepMode.currentPattern())
        model.reloadCurrentPatternFromTree();
}

void PatternActions::rotateTrackSteps (int track, int direction)
{
    if (! juce::isPositiveAndBelow (track, ModelLimits::numTracks))
        return;

    lastEditedTrack = track;
    auto live = modelTree().getChildWithName ("stepmodetree");

    if (live.isValid())
    {
        constexpr int rowSize = StepPatternKeys::valuesPerStep;
        const juce::SharedResourcePointer<StepPatternKeys> keys;
        std::array<std::array<juce::var, rowSize>, ModelLimits::numSteps> rows;

        // All sixteen steps are read before any is written, since writing in place would overwrite
        // values not yet moved. A missing key is read as its default, which the write-back then
        // stores.
        for (int s = 0; s < ModelLimits::numSteps; ++s)
        {
            const auto* row = keys->stepRow (track, s);
            for (int r = 0; r < rowSize; ++r)
                rows[(size_t) s][(size_t) r] = live.getProperty (row[r].id, row[r].missingValue);
        }

        // Whole steps move, the shared lock row with them.
        if (direction == 0)
            std::rotate (rows.begin(), rows.begin() + 1, rows.end());
        else if (direction == 1)
            std::rotate (rows.begin(), rows.end() - 1, rows.end());

        for (int s = 0; s < ModelLimits::numSteps; ++s)
        {
            const auto* row = keys->stepRow (track, s);
            for (int r = 0; r < rowSize; ++r)
                live.setProperty (row[r].id, rows[(size_t) s][(size_t) r], nullptr);
        }
    }

    auto& stepMode = model.stepMode;
    // Runs after the write-back, because the step samples and flags are read from the live tree.
    stepMode.samplerData.loadTrackSteps (track, stepMode.currentPattern());
    owner.postEditorCommand (refreshRotatedTrackCommand);
}

// `keep` arrives as a plain pointer and must have sixteen entries. The track is passed on without
// the range check that rotateTrackSteps makes.
void PatternActions::resetTrackSteps (int track, const bool keep[16])
{
    auto& stepMode = model.stepMode;
    stepMode.samplerData.resetSteps (track, keep, stepMode.currentPattern());
}
