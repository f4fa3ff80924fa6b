/*
 * Fills the step model from the "stepmodetree" child of the root tree. The current pattern is read
 * from that live node itself, and each other pattern from a child of it named after the pattern.
 * Missing keys mostly fall back to the values of default-constructed records, and the choices that
 * act as indices are clamped on the way in. For the current pattern, volume, mute, solo and mono
 * come from the owner's parameters rather than the tree. A full load also reads the global
 * settings and slot types, while a reload redoes one pattern and then its step data.
 */
#include "model/MasterData.h"

#include "model/ModelValues.h"

using namespace ModelValues;
using namespace ModelLimits;
using namespace TrackParameterIndex;

namespace
{
// What the records hold before anything is written to them. Where a state
// lacks a key, the restore reads the value such a record holds, so a project
// saved before a control was touched plays as it did when it was saved.
const StepTrackValues& freshTrack()
{
    // Built on the first call and shared by reference afterwards, so a load over many tracks and
    // patterns does not construct a record each time.
    static const StepTrackValues record;
    return record;
}

const SamplerFxValues& freshEffects()
{
    static const SamplerFxValues record;
    return record;
}

// Gives a record's flag in the float form that readFlag and slotValue take as their fallback.
float asDefault (bool flag) noexcept { return flag ? 1.0f : 0.0f; }

// Reads one track's lanes: the on flag, the step cells and the track-wide values. The field
// letters and limits are those routeLaneSetting uses, so a restored value and a live edit obey the
// same ranges.
void loadLanes (const juce::ValueTree& source, StepTrackData& track, const StepPatternKeys::TrackIds& ids)
{
    using L = StepTrackValues;
    const auto& fresh = freshTrack();

    // The lane constants are used as a run of consecutive indices with both ends included, so a
    // lane added outside laneAmp to laneReverb would not be loaded.
    for (int lane = L::laneAmp; lane <= L::laneReverb; ++lane)
    {
        auto& record = track.lanes[(size_t) lane];
        const auto& freshLane = fresh.lanes[(size_t) lane];
        const auto& key = ids.lanes[(size_t) lane];

        // The letter tells clampTrackValue which range applies and the key tells the tree which
        // value to read. Both must name the same field, or a value gets clamped to another field's
        // range.
        const auto knob = [&] (char field, const juce::Identifier& fieldKey, float fallback)
        {
            return L::clampTrackValue (lane, field, readReal (source, fieldKey, fallback));
        };

        record.on = readFlag (source, key.y, asDefault (freshLane.on));

        // These two lanes step in whole numbers, so their cells are read through readWhole and
        // cast back to the float the lane stores.
        const bool wholeSteps = lane == L::laneRoll || lane == L::laneTune;
        for (size_t s = 0; s < (size_t) numSteps; ++s)
        {
            const float stepDefault = freshLane.values[s];
            const float v = wholeSteps ? (float) readWhole (source, key.a[s], stepDefault)
                                       : readReal (source, key.a[s], stepDefault);
            record.values[s] = StepLane::clampValue (lane, v);

            // The play-effect and roll choices count from 1, which the lane
            // cells write; the 0 of a fresh record plays alike.
            switch (lane)
            {
                case L::laneReverse: record.values2[s] = StepLane::clampValue2 (lane, readWhole (source, key.b[s], (float) freshLane.values2[s])); break;
                case L::lanePlayFx:  record.values2[s] = StepLane::clampValue2 (lane, readWhole (source, key.b[s], 1.0f)); break;
                case L::laneRoll:    record.values2[s] = StepLane::clampValue2 (lane, readInteger (source, key.b[s], 1)); break;
                default: break;
            }
        }

        // Track-wide values hang off the lane they belong to. The play-effect and roll lanes have
        // no case because they have no such value, which routeLaneSetting relies on as well.
        switch (lane)
        {
            case L::laneAmp:     track.ampLevel = knob ('h', key.h, fresh.ampLevel); break;
            case L::laneChance:  track.triggerChance = knob ('h', key.h, fresh.triggerChance); break;
            case L::laneReverse:
                track.reverseChance = knob ('h', key.h, fresh.reverseChance);
                track.reverseFlag = readFlag (source, key.i, asDefault (fresh.reverseFlag));
                break;
            case L::laneTune:
                track.transpose = knob ('h', key.h, fresh.transpose);
                track.detune = knob ('i', key.i, fresh.detune);
                break;
            case L::lanePan:     track.pan = knob ('h', key.h, fresh.pan); break;
            case L::laneCutoff:
                track.cutoff = knob ('h', key.h, fresh.cutoff);
                track.resonance = knob ('i', key.i, fresh.resonance);
                track.drive = knob ('j', key.j, fresh.drive);
                // A choice rather than a level, so it is bounded to 0 to maxFilterType instead of
                // going through knob.
                track.filterSettingK = juce::jlimit (0, maxFilterType, readWhole (source, key.k, (float) fresh.filterSettingK));
                break;
            case L::laneHold:
                track.attack = knob ('h', key.h, fresh.attack);
                track.hold = knob ('i', key.i, fresh.hold);
                track.decay = knob ('j', key.j, fresh.decay);
                break;
            case L::laneDelay:   track.sendDelay = knob ('h', key.h, fresh.sendDelay); break;
            case L::laneReverb:  track.sendReverb = knob ('h', key.h, fresh.sendReverb); break;
            default: break;
        }
    }
}

// Reads the effect order and the four units of one track. In each unit field "a" is the on flag,
// the values run on from "b", and the extra switches and types have letters of their own.
void loadTrackEffects (const juce::ValueTree& source, SamplerFxData& fx, const StepPatternKeys::TrackIds& ids)
{
    // The order is the first index into ids.effects and matches the unit letters "A" to "D" in
    // routeTrackEffect, so it must not be rearranged.
    enum { tilt, comp, lofi, drive };
    // For example, key (comp, 'h') gives ids.effects[1][7].
    const auto key = [&] (int unit, char field) -> const juce::Identifier& { return ids.effects[(size_t) unit][(size_t) (field - 'a')]; };
    const auto& fresh = freshEffects();

    fx.setFxOrder (source.getProperty (ids.fxOrder, SamplerFxData::defaultOrderText).toString());

    // The unit's values start at its field "b".
    const auto loadValues = [&] (auto& values, const auto& freshValues, int unit)
    {
        // Index 0 reads field "b", index 1 reads "c" and so on. Index 6 would reach the
        // compressor's makeup key "h" and index 3 the drive type key "e", so those arrays must
        // stay shorter than that.
        for (size_t i = 0; i < values.size(); ++i)
            values[i].value = readReal (source, key (unit, (char) ('b' + i)), freshValues[i].value);
    };

    fx.tiltOn = readFlag (source, key (tilt, 'a'), asDefault (fresh.tiltOn));
    loadValues (fx.tilt, fresh.tilt, tilt);

    fx.compOn = readFlag (source, key (comp, 'a'), asDefault (fresh.compOn));
    loadValues (fx.comp, fresh.comp, comp);
    fx.compMakeup = readFlag (source, key (comp, 'h'), asDefault (fresh.compMakeup));

    fx.lofiOn = readFlag (source, key (lofi, 'a'), asDefault (fresh.lofiOn));
    loadValues (fx.lofi, fresh.lofi, lofi);
    fx.lofiType = juce::jlimit (0, maxLofiType, readWhole (source, key (lofi, 'h'), (float) fresh.lofiType));

    fx.driveOn = readFlag (source, key (drive, 'a'), asDefault (fresh.driveOn));
    loadValues (fx.drive, fresh.drive, drive);
    fx.driveType = juce::jlimit (0, maxDriveType, readWhole (source, key (drive, 'e'), (float) fresh.driveType));
}
} // namespace

void MasterData::loadModelFromTree()
{
    const auto live = rootTree.getChildWithName ("stepmodetree");
    // Taken once before the loop, so that exactly one pattern is treated as the live one.
    const int current = stepMode.currentPattern();

    midiPatternTriggerOn = readIntFlag (live, "Z_o", 0);
    midiFollow = readIntFlag (live, "Z_p", 0);
    midiWaitForPatternNote = readIntFlag (live, "Z_q", 0);
    midiStopMode = juce::jlimit (0, 1, readInteger (live, "Z_x", 0));
    stepFxMidiOn = readIntFlag (live, "Z_y", 0);

    // The tree counts outputs from 1 and the model from 0. Clamping comes before the subtraction:
    // a stored 3 becomes 2, and a missing key reads 0, is raised to 1 and ends as output 0.
    for (int t = 0; t < numTracks; ++t)
        stepMode.trackOutputs[(size_t) t] = juce::jlimit (1, maxTrackOutput + 1, readInteger (live, patternKeys->track (t).output, 0)) - 1;

    for (int p = 0; p < numPatterns; ++p)
        loadPatternFromTree (p, live, p == current);

    loadSlotTypesFromTree();
}

// Slot types are shared by all patterns, so they come from the live node alone, with type 1 where
// the key is missing.
void MasterData::loadSlotTypesFromTree()
{
    const auto live = rootTree.getChildWithName ("stepmodetree");
    auto& table = stepMode.patternTable;

    for (int k = 0; k < numFxSlots; ++k)
        table.setSlotType (k, readInteger (live, patternKeys->slot (k).type, 1));
}

void MasterData::loadPatternFromTree (int p, const juce::ValueTree& live, bool isCurrent)
{
    const auto& keys = *patternKeys;
    auto& table = stepMode.patternTable;
    // A pattern without a stored child gives an invalid tree here, which the slot code below tests
    // for.
    const auto source = isCurrent ? live : live.getChildWithName (keys.patternType (p));
    const auto& fresh = freshTrack();

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        const auto& ids = keys.track (t);
        // 0.7 is the volume parameter's default, which a switch into a
        // pattern without a stored volume sets too; a fresh record's
        // 0.69999897 differs from it only in the last bits.
        track.volume = juce::jlimit (0.0f, 1.0f, isCurrent ? owner.getParameterValue (firstVolume + t)
                                                           : readReal (source, ids.volume, 0.7f));

        for (size_t s = 0; s < (size_t) numSteps; ++s)
            track.stepOn[s] = readIntFlag (source, ids.stepOn[s], fresh.stepOn[s] ? 1 : 0);
    }

    const StepPatternSettings freshSettings;
    auto& settings = table.patternSettings[(size_t) p];
    settings.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, keys.fxStepSize, (float) freshSettings.lastStep));
    settings.settingB = juce::jlimit (minDirection, maxDirection, readWhole (source, keys.fxDirection, (float) freshSettings.settingB));
    settings.settingC = juce::jlimit (minDivide, maxDivide, readWhole (source, keys.fxDivide, (float) freshSettings.settingC));
    for (size_t t = 0; t < (size_t) numTracks; ++t)
        settings.trackFlags[t] = readFlag (source, keys.trackFxSwitches[t], asDefault (freshSettings.trackFlags[t]));

    // A pattern never visited has no stored copy: its slots hold what fresh
    // records hold, as they did in the instance that saved the state, until
    // a switch into the pattern hands it the values of the pattern left. A
    // stored copy that lacks a value takes the live one, as such a switch
    // would.
    const FxSlotStepParams freshSlot;
    const bool stored = source.isValid();

    for (int k = 0; k < numFxSlots; ++k)
    {
        auto& slot = table.slots[(size_t) k][(size_t) p];
        const auto& ids = keys.slot (k);

        // Falls back in two stages. If a stored copy lacks its mix and the live node holds 0.4,
        // the result is 0.4; if the pattern has no stored copy, the result is the fresh value
        // whatever the live node holds.
        const auto slotValue = [&] (const juce::Identifier& key, float freshValue)
        {
            return stored ? readReal (source, key, readReal (live, key, freshValue)) : freshValue;
        };

        slot.mix = slotMix (slotValue (ids.mix, freshSlot.mix));
        for (size_t i = 0; i < 4; ++i)
        {
            // Flags share slotValue with the knobs, so they travel as 1 or 0 and are turned back
            // by toFlag.
            slot.flags[i] = toFlag (slotValue (ids.switches[i], asDefault (freshSlot.flags[i])));
            slot.p[i] = slotValue (ids.knobs[i], freshSlot.p[i]);
        }

        for (size_t s = 0; s < (size_t) numSteps; ++s)
            slot.stepOn[s] = readFlag (source, ids.steps[s], asDefault (freshSlot.stepOn[s]));
    }

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        const auto& ids = keys.track (t);
        // Entries 0 to 5 are mute, solo, last step, settingD, settingE and mono, the order of the
        // letters "a" to "f" in routeTrack.
        const auto& q = ids.settings;
        loadLanes (source, track, ids);

        track.mute = isCurrent ? toFlag (owner.getParameterValue (firstMute + t)) : readFlag (source, q[0], asDefault (fresh.mute));
        track.solo = isCurrent ? toFlag (owner.getParameterValue (firstSolo + t)) : readFlag (source, q[1], asDefault (fresh.solo));
        track.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, q[2], (float) fresh.lastStep));
        track.settingD = juce::jlimit (minDirection, maxDirection, readWhole (source, q[3], (float) fresh.settingD));
        track.settingE = juce::jlimit (minDivide, maxDivide, readWhole (source, q[4], (float) fresh.settingE));
        track.mono = isCurrent ? toFlag (owner.getParameterValue (firstMono + t)) : readFlag (source, q[5], asDefault (fresh.mono));

        loadTrackEffects (source, track.fxData, ids);
    }
}

// Brings the current pattern back in line with the tree without touching the other patterns, the
// global settings or the slot types.
void MasterData::reloadCurrentPatternFromTree()
{
    const auto live = rootTree.getChildWithName ("stepmodetree");
    const int current = stepMode.currentPattern();

    loadPatternFromTree (current, live, true);

    for (int t = 0; t < numTracks; ++t)
        stepMode.samplerData.loadTrackSteps (t, current);

    // Raised after the records and steps are loaded, so the flag does not announce data that is
    // still old.
    stepMode.samplerData.stepDataChanged = true;
}
