#include "model/MasterData.h"

#include "core/TembrixAudioProcessor.h"
#include "model/ModelValues.h"

using namespace ModelValues;
using namespace ModelLimits;

namespace
{
// Parameter indices of the current pattern's live track values.
constexpr int firstVolumeParameter = 50;
constexpr int firstMonoParameter = 92;
constexpr int firstMuteParameter = 97;
constexpr int firstSoloParameter = 102;

juce::Identifier id (const juce::String& key)
{
    return juce::Identifier (key);
}

void loadLanes (const juce::ValueTree& source, StepTrackData& track, int t)
{
    using L = StepTrackValues;

    for (int lane = L::laneAmp; lane <= L::laneReverb; ++lane)
    {
        const float laneDefault = lane == L::laneHold ? 0.0f : L::laneDefault (lane);
        const float stepDefault = lane == L::laneHold ? 1.0f : laneDefault;
        auto& record = track.lanes[(size_t) lane];
        const auto key = [&] (const char* tail) { return id (ModelKeys::laneKey (t, lane, tail)); };

        const auto knob = [&] (char field, float fallback)
        {
            const char tail[] = { '_', field, 0 };
            return L::clampTrackValue (lane, field, readReal (source, key (tail), fallback));
        };

        record.on = readFlag (source, key ("_y"), 0.0f);

        const bool wholeSteps = lane == L::laneRoll || lane == L::laneTune;
        for (int s = 0; s < numSteps; ++s)
        {
            const auto step = ModelKeys::stepNumber (s);
            const auto valueKey = id (ModelKeys::laneKey (t, lane, "_a") + step);
            const float v = wholeSteps ? (float) readWhole (source, valueKey, stepDefault)
                                       : readReal (source, valueKey, stepDefault);
            record.values[(size_t) s] = StepLane::clampValue (lane, v);

            const auto secondKey = id (ModelKeys::laneKey (t, lane, "_b") + step);
            switch (lane)
            {
                case L::laneReverse: record.values2[(size_t) s] = StepLane::clampValue2 (lane, readWhole (source, secondKey, 0.0f)); break;
                case L::lanePlayFx:  record.values2[(size_t) s] = StepLane::clampValue2 (lane, readWhole (source, secondKey, 1.0f)); break;
                case L::laneRoll:    record.values2[(size_t) s] = StepLane::clampValue2 (lane, readInteger (source, secondKey, 1)); break;
                default: break;
            }
        }

        switch (lane)
        {
            case L::laneAmp:     track.ampLevel = knob ('h', laneDefault); break;
            case L::laneChance:  track.triggerChance = knob ('h', laneDefault); break;
            case L::laneReverse:
                track.reverseChance = knob ('h', laneDefault);
                track.reverseFlag = readFlag (source, key ("_i"), 0.0f);
                break;
            case L::laneTune:
                track.transpose = knob ('h', laneDefault);
                track.detune = knob ('i', 0.0f);
                break;
            case L::lanePan:     track.pan = knob ('h', laneDefault); break;
            case L::laneCutoff:
                track.cutoff = knob ('h', laneDefault);
                track.resonance = knob ('i', 0.0f);
                track.drive = knob ('j', 0.0f);
                track.filterSettingK = juce::jlimit (0, maxFilterType, readWhole (source, key ("_k"), 0.0f));
                break;
            case L::laneHold:
                track.attack = knob ('h', laneDefault);
                track.hold = knob ('i', 1.0f);
                track.decay = knob ('j', 0.5f);
                break;
            case L::laneDelay:   track.sendDelay = knob ('h', laneDefault); break;
            case L::laneReverb:  track.sendReverb = knob ('h', laneDefault); break;
            default: break;
        }
    }
}

void loadTrackEffects (const juce::ValueTree& source, SamplerFxData& fx, int t)
{
    const auto key = [&] (const char* tail) { return id (ModelKeys::trackKey (t, tail)); };

    fx.setFxOrder (source.getProperty (key ("R_Z_a"), SamplerFxData::defaultOrderText).toString());

    const auto loadValues = [&] (auto& values, const char* unit, char firstField, std::initializer_list<float> defaults)
    {
        auto d = defaults.begin();
        for (size_t i = 0; i < values.size(); ++i, ++d)
        {
            const juce::String tail = juce::String (unit) + "_" + juce::String::charToString ((juce::juce_wchar) (firstField + (int) i));
            values[i].value = readReal (source, id (ModelKeys::trackKey (t, tail.toRawUTF8())), *d);
        }
    };

    fx.tiltOn = readFlag (source, key ("R_A_a"), 0.0f);
    loadValues (fx.tilt, "R_A", 'b', { 0.5f, 0.5f, 0.5f });

    fx.compOn = readFlag (source, key ("R_B_a"), 0.0f);
    loadValues (fx.comp, "R_B", 'b', { 0.8728f, 0.552f, 0.15f, 0.43f, 0.5f, 1.0f });
    fx.compMakeup = readFlag (source, key ("R_B_h"), 0.0f);

    fx.lofiOn = readFlag (source, key ("R_C_a"), 0.0f);
    loadValues (fx.lofi, "R_C", 'b', { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f });
    fx.lofiType = juce::jlimit (0, maxLofiType, readWhole (source, key ("R_C_h"), 0.0f));

    fx.driveOn = readFlag (source, key ("R_D_a"), 0.0f);
    loadValues (fx.drive, "R_D", 'b', { 0.0f, 0.5f, 1.0f });
    fx.driveType = juce::jlimit (0, maxDriveType, readWhole (source, key ("R_D_e"), 0.0f));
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
        stepMode.trackOutputs[(size_t) t] = juce::jlimit (1, maxTrackOutput + 1, readInteger (live, id (ModelKeys::trackOutputKey (t)), 0)) - 1;

    for (int p = 0; p < numPatterns; ++p)
        loadPatternFromTree (p, live, p == current);

    auto& table = stepMode.patternTable;
    for (int k = 0; k < numFxSlots; ++k)
        table.setSlotType (k, readInteger (live, id (ModelKeys::fxSlotKey (k, "b")), 1));
}

void MasterData::loadPatternFromTree (int p, const juce::ValueTree& live, bool isCurrent)
{
    auto& table = stepMode.patternTable;
    const auto source = isCurrent ? live : live.getChildWithName (ModelKeys::patternTreeType (p));

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        track.volume = juce::jlimit (0.0f, 1.0f, isCurrent ? owner.getParameterValue (firstVolumeParameter + t)
                                                           : readReal (source, id (ModelKeys::trackVolumeKey (t)), 0.7f));

        for (int s = 0; s < numSteps; ++s)
            track.stepOn[(size_t) s] = readIntFlag (source, id (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s)), 1);
    }

    auto& settings = table.patternSettings[(size_t) p];
    settings.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, "B_I_a", 15.0f));
    settings.settingB = juce::jlimit (minDirection, maxDirection, readWhole (source, "B_I_b", 1.0f));
    settings.settingC = juce::jlimit (minDivide, maxDivide, readWhole (source, "B_I_c", 1.0f));
    for (int t = 0; t < numTracks; ++t)
        settings.trackFlags[(size_t) t] = readFlag (source, id (ModelKeys::trackFxSwitchKey (t)), 1.0f);

    for (int k = 0; k < numFxSlots; ++k)
    {
        auto& slot = table.slots[(size_t) k][(size_t) p];
        // A stored pattern that lacks a slot value takes the live one.
        const auto liveOr = [&] (const char* item)
        {
            const auto key = id (ModelKeys::fxSlotKey (k, item));
            return readReal (source, key, readReal (live, key, 0.0f));
        };

        slot.mix = slotMix (liveOr ("k"));
        const char* switches[] = { "c", "d", "e", "f" };
        const char* parameters[] = { "g", "h", "i", "j" };
        for (size_t i = 0; i < 4; ++i)
        {
            slot.flags[i] = toFlag (liveOr (switches[i]));
            slot.p[i] = liveOr (parameters[i]);
        }

        for (int s = 0; s < numSteps; ++s)
            slot.stepOn[(size_t) s] = readFlag (source, id (ModelKeys::fxSlotKey (k, "l") + ModelKeys::stepNumber (s)), 0.0f);
    }

    for (int t = 0; t < numTracks; ++t)
    {
        auto& track = stepMode.samplerData.track (t, p);
        loadLanes (source, track, t);

        track.mute = isCurrent ? toFlag (owner.getParameterValue (firstMuteParameter + t))
                               : readFlag (source, id (ModelKeys::trackKey (t, "Q_a")), 0.0f);
        track.solo = isCurrent ? toFlag (owner.getParameterValue (firstSoloParameter + t))
                               : readFlag (source, id (ModelKeys::trackKey (t, "Q_b")), 0.0f);
        track.lastStep = juce::jlimit (0, maxLastStep, readWhole (source, id (ModelKeys::trackKey (t, "Q_c")), 15.0f));
        track.settingD = juce::jlimit (minDirection, maxDirection, readWhole (source, id (ModelKeys::trackKey (t, "Q_d")), 1.0f));
        track.settingE = juce::jlimit (minDivide, maxDivide, readWhole (source, id (ModelKeys::trackKey (t, "Q_e")), 1.0f));
        track.mono = isCurrent ? toFlag (owner.getParameterValue (firstMonoParameter + t))
                               : readFlag (source, id (ModelKeys::trackKey (t, "Q_f")), 1.0f);

        loadTrackEffects (source, track.fxData, t);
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
