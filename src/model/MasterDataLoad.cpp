#include "model/MasterData.h"

#include "model/ModelValues.h"

using namespace ModelValues;
using namespace ModelLimits;
using namespace TrackParameterIndex;

namespace
{
void loadLanes (const juce::ValueTree& source, StepTrackData& track, const StepPatternKeys::TrackIds& ids)
{
    using L = StepTrackValues;

    for (int lane = L::laneAmp; lane <= L::laneReverb; ++lane)
    {
        const float laneDefault = lane == L::laneHold ? 0.0f : L::laneDefault (lane);
        const float stepDefault = lane == L::laneHold ? 1.0f : laneDefault;
        auto& record = track.lanes[(size_t) lane];
        const auto& key = ids.lanes[(size_t) lane];

        const auto knob = [&] (char field, const juce::Identifier& fieldKey, float fallback)
        {
            return L::clampTrackValue (lane, field, readReal (source, fieldKey, fallback));
        };

        record.on = readFlag (source, key.y, 0.0f);

        const bool wholeSteps = lane == L::laneRoll || lane == L::laneTune;
        for (size_t s = 0; s < (size_t) numSteps; ++s)
        {
            const float v = wholeSteps ? (float) readWhole (source, key.a[s], stepDefault)
                                       : readReal (source, key.a[s], stepDefault);
            record.values[s] = StepLane::clampValue (lane, v);

            switch (lane)
            {
                case L::laneReverse: record.values2[s] = StepLane::clampValue2 (lane, readWhole (source, key.b[s], 0.0f)); break;
                case L::lanePlayFx:  record.values2[s] = StepLane::clampValue2 (lane, readWhole (source, key.b[s], 1.0f)); break;
                case L::laneRoll:    record.values2[s] = StepLane::clampValue2 (lane, readInteger (source, key.b[s], 1)); break;
                default: break;
            }
        }

        switch (lane)
        {
            case L::laneAmp:     track.ampLevel = knob ('h', key.h, laneDefault); break;
            case L::laneChance:  track.triggerChance = knob ('h', key.h, laneDefault); break;
            case L::laneReverse:
                track.reverseChance = knob ('h', key.h, laneDefault);
                track.reverseFlag = readFlag (source, key.i, 0.0f);
                break;
            case L::laneTune:
                track.transpose = knob ('h', key.h, laneDefault);
                track.detune = knob ('i', key.i, 0.0f);
                break;
            case L::lanePan:     track.pan = knob ('h', key.h, laneDefault); break;
            case L::laneCutoff:
                track.cutoff = knob ('h', key.h, laneDefault);
                track.resonance = knob ('i', key.i, 0.0f);
                track.drive = knob ('j', key.j, 0.0f);
                track.filterSettingK = juce::jlimit (0, maxFilterType, readWhole (source, key.k, 0.0f));
                break;
            case L::laneHold:
                track.attack = knob ('h', key.h, laneDefault);
                track.hold = knob ('i', key.i, 1.0f);
                track.decay = knob ('j', key.j, 0.5f);
                break;
            case L::laneDelay:   track.sendDelay = knob ('h', key.h, laneDefault); break;
            case L::laneReverb:  track.sendReverb = knob ('h', key.h, laneDefault); break;
            default: break;
        }
    }
}

void loadTrackEffects (const juce::ValueTree& source, SamplerFxData& fx, const StepPatternKeys::TrackIds& ids)
{
    enum { tilt, comp, lofi, drive };
    const auto key = [&] (int unit, char field) -> const juce::Identifier& { return ids.effects[(size_t) unit][(size_t) (field - 'a')]; };

    fx.setFxOrder (source.getProperty (ids.fxOrder, SamplerFxData::defaultOrderText).toString());

    // The unit's values start at its field "b".
    const auto loadValues = [&] (auto& values, int unit, std::initializer_list<float> defaults)
    {
        auto d = defaults.begin();
        for (size_t i = 0; i < values.size(); ++i, ++d)
            values[i].value = readReal (source, key (unit, (char) ('b' + i)), *d);
    };

    fx.tiltOn = readFlag (source, key (tilt, 'a'), 0.0f);
    loadValues (fx.tilt, tilt, { 0.5f, 0.5f, 0.5f });

    fx.compOn = readFlag (source, key (comp, 'a'), 0.0f);
    loadValues (fx.comp, comp, { 0.8728f, 0.552f, 0.15f, 0.43f, 0.5f, 1.0f });
    fx.compMakeup = readFlag (source, key (comp, 'h'), 0.0f);

    fx.lofiOn = readFlag (source, key (lofi, 'a'), 0.0f);
    loadValues (fx.lofi, lofi, { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f });
    fx.lofiType = juce::jlimit (0, maxLofiType, readWhole (source, key (lofi, 'h'), 0.0f));

    fx.driveOn = readFlag (source, key (drive, 'a'), 0.0f);
    loadValues (fx.drive, drive, { 0.0f, 0.5f, 1.0f });
    fx.driveType = juce::jlimit (0, maxDriveType, readWhole (source, key (drive, 'e'), 0.0f));
}
} // namespace

void MasterData::loadModelFromTree()
{
    const auto live = rootTree.getChildWithName ("stepmodetree");
    const int current = stepMode.currentPattern();

    midiPatternTriggerOn = readIntFlag (live, "Z_o", 0);
    midiFollow = readIntFlag (live, "Z_p", 0);
    midiWaitForPatternNote = readIntFlag (live, "Z_q", 0);
    midiStopMode = juce::jlimit (0, 1, readInteger (live, "Z_x", 0));
    stepFxMidiOn = readIntFlag (live, "Z_y", 0);

    for (int t = 0; t < numTracks; ++t)
        stepMode.trackOutputs[(size_t) t] = juce::jlimit (1, maxTrackOutput + 1, readInteger (live, patternKeys->track (t).output, 0)) - 1;

    for (int p = 0; p < numPatterns; ++p)
        loadPatternFromTree (p, live, p == current);

    loadSlotTypesFromTree();
}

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
    const auto source = isCurrent ? live : live.getChildWithName (keys.patternType (p));

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        const auto& ids = keys.track (t);
        track.volume = juce::jlimit (0.0f, 1.0f, isCurrent ? owner.getParameterValue (firstVolume + t)
                                                           : readReal (source, ids.volume, 0.7f));

        for (size_t s = 0; s < (size_t) numSteps; ++s)
            track.stepOn[s] = readIntFlag (source, ids.stepOn[s], 1);
    }

    auto& settings = table.patternSettings[(size_t) p];
    settings.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, keys.fxStepSize, 15.0f));
    settings.settingB = juce::jlimit (minDirection, maxDirection, readWhole (source, keys.fxDirection, 1.0f));
    settings.settingC = juce::jlimit (minDivide, maxDivide, readWhole (source, keys.fxDivide, 1.0f));
    for (int t = 0; t < numTracks; ++t)
        settings.trackFlags[(size_t) t] = readFlag (source, keys.trackFxSwitches[(size_t) t], 1.0f);

    for (int k = 0; k < numFxSlots; ++k)
    {
        auto& slot = table.slots[(size_t) k][(size_t) p];
        const auto& ids = keys.slot (k);

        // A stored pattern that lacks a slot value takes the live one.
        const auto liveOr = [&] (const juce::Identifier& key)
        {
            return readReal (source, key, readReal (live, key, 0.0f));
        };

        slot.mix = slotMix (liveOr (ids.mix));
        for (size_t i = 0; i < 4; ++i)
        {
            slot.flags[i] = toFlag (liveOr (ids.switches[i]));
            slot.p[i] = liveOr (ids.knobs[i]);
        }

        for (size_t s = 0; s < (size_t) numSteps; ++s)
            slot.stepOn[s] = readFlag (source, ids.steps[s], 0.0f);
    }

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        const auto& ids = keys.track (t);
        const auto& q = ids.settings;
        loadLanes (source, track, ids);

        track.mute = isCurrent ? toFlag (owner.getParameterValue (firstMute + t)) : readFlag (source, q[0], 0.0f);
        track.solo = isCurrent ? toFlag (owner.getParameterValue (firstSolo + t)) : readFlag (source, q[1], 0.0f);
        track.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, q[2], 15.0f));
        track.settingD = juce::jlimit (minDirection, maxDirection, readWhole (source, q[3], 1.0f));
        track.settingE = juce::jlimit (minDivide, maxDivide, readWhole (source, q[4], 1.0f));
        track.mono = isCurrent ? toFlag (owner.getParameterValue (firstMono + t)) : readFlag (source, q[5], 1.0f);

        loadTrackEffects (source, track.fxData, ids);
    }
}

void MasterData::reloadCurrentPatternFromTree()
{
    const auto live = rootTree.getChildWithName ("stepmodetree");
    const int current = stepMode.currentPattern();

    loadPatternFromTree (current, live, true);

    for (int t = 0; t < numTracks; ++t)
        stepMode.samplerData.loadTrackSteps (t, current);

    stepMode.samplerData.stepDataChanged = true;
}
