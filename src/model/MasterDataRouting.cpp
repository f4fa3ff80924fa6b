/*
 * Writes a parameter change into the model field its id names. The id is decoded once into a
 * ModelKey; route branches on its first character, and the routers below look at later positions
 * until one field is left. Keys that fit no branch have no effect. Pattern data goes to the
 * current pattern, so the same key reaches different records as the selection moves. A bank or
 * slot change also opens a burst: the track parameters are captured, a switch is requested, and
 * later parameter changes are marked until the pending flag is cleared.
 */
#include "model/MasterData.h"

#include "model/ModelValues.h"

using namespace ModelValues;

// Passes true so that the change can be marked while a pattern switch is pending; a direct call to
// route can leave that marking out.
void MasterData::parameterChanged (const juce::String& id, float value)
{
    route (id, value, true);
}

void MasterData::route (const juce::String& id, float value, bool fromParameter)
{
    // Non-finite values must stop here. A NaN passes through juce::jlimit unchanged, since both of
    // its comparisons fail, and converting NaN or infinity to an integer is undefined. While
    // updates are suspended the change is neither stored nor marked.
    if (parameterUpdatesSuspended || ! std::isfinite (value))
        return;

    const ModelKey key (id);

    // Comes before the dispatch, when the pending flag still describes earlier changes. The bank
    // or slot key that opens a burst is therefore not examined.
    if (fromParameter && patternSwitchPending)
        noteTrackParameterChange (key);

    // An empty or undecodable id gives 0 here and falls to the default.
    switch (key.at (0))
    {
        case 'B': routeStepMode (key, value); break;
        case 'F': routeSendEffects (key, value); break;
        // Both master chains use the same field letters, so one router serves them and the first
        // character picks the chain.
        case 'H': routeMasterChain (key, gridMasterChain, value); break;
        case 'I': routeMasterChain (key, stepMode.masterChain, value); break;
        case 'W': routePatternSelection (key, value); break;
        case 'A': routeGridTrack (key, value); break;
        case 'G': routeGridModSource (key, value); break;
        case 'X': routeGridEffect (key, value); break;
        // Takes the original id and not the decoded key, since it does its own routing.
        case 'Y': gridSeqData.parameterChanged (id, value); break;
        case 'Z': routeGlobal (key, value); break;

        case 'J':
            // Matches keys such as "J_B_a", the volume of track 1. The length test keeps longer
            // ids with the same beginning from being taken for it.
            if (const int t = key.stepTrackAt (2); t >= 0 && key.at (4) == 'a' && key.length() == 5)
                stepMode.samplerData.track (t, stepMode.currentPattern()).volume = juce::jlimit (0.0f, 1.0f, value);
            break;

        default:
            break;
    }
}

// Marks volume, mute, solo and mono changes that arrive while a switch is pending, so they can be
// told apart from the values captured for the pattern being left. Other keys leave the slot at -1
// and mark nothing.
void MasterData::noteTrackParameterChange (const ModelKey& key) noexcept
{
    int slot = -1;

    if (key.at (0) == 'J' && key.at (4) == 'a' && key.length() == 5)
    {
        // The track index serves directly as the slot, so the volumes must come first in the slot
        // order that parameterAt follows during the capture.
        slot = key.stepTrackAt (2);
    }
    else if (key.at (0) == 'B' && key.at (2) == 'C' && key.at (6) == 'Q' && key.length() == 9)
    {
        // For "B_C_B_Q_f" the track is 1 and the letter selects firstMono, so slotOf is asked for
        // firstMono + 1.
        const int t = key.stepTrackAt (4);
        // The letters "c", "d" and "e" of this group give -1: they are the last step, settingD and
        // settingE, which are not among the captured parameters.
        const int first = key.last() == 'a' ? TrackParameterIndex::firstMute
                        : key.last() == 'b' ? TrackParameterIndex::firstSolo
                        : key.last() == 'f' ? TrackParameterIndex::firstMono : -1;
        if (t >= 0 && first >= 0)
            slot = TrackParameterIndex::slotOf (first + t);
    }

    if (slot >= 0)
        patternChangeTrackValues.changed[(size_t) slot] = true;
}

// Handles the "B" keys, where position 2 names the group. Everything stored per pattern goes to
// the pattern that is current when the change arrives.
void MasterData::routeStepMode (const ModelKey& key, float value)
{
    auto& sampler = stepMode.samplerData;
    auto& table = stepMode.patternTable;
    const int current = stepMode.currentPattern();

    switch (key.at (2))
    {
        case 'A':
            // A step-sample key: the five keys of a dropped slice arrive one
            // by one, so the step is re-read from the tree once they have.
            sampler.scheduleStepRead (key.stepTrackAt (4), key.insertedStep());
            break;

        case 'B':
        {
            // In "B_B_C_105_a" the track letter is at position 4 and the step number at 6 to 8, so
            // this is track 2, step 5, and the last letter picks the start.
            const int t = key.stepTrackAt (4);
            const int s = key.insertedStep();
            if (t < 0 || s < 0)
                break;

            auto& entry = sampler.track (t, current).steps[(size_t) s];
            if (key.last() == 'a')
                entry.setStart (value);
            else if (key.last() == 'b')
                entry.setEnd (value);
            break;
        }

        // This group holds both the track keys and the step-effect slot keys; routeTrack tells
        // them apart.
        case 'C':
            routeTrack (key, value);
            break;

        case 'G':
            // The step is the two-digit number less 10, so "B_G_a12" is the lock of step 2.
            if (const int s = key.trailingStep(); s >= 0 && key.at (4) == 'a' && key.length() == 7)
                sampler.stepLocks[(size_t) s] = toFlag (value);
            break;

        case 'H':
            if (const int t = key.stepTrackAt (4); t >= 0 && key.last() == 'v')
                table.patternSettings[(size_t) current].trackFlags[(size_t) t] = value > 0.0f;
            break;

        case 'I':
        {
            if (key.length() != 5)
                break;

            // The limits are the ones loadPatternFromTree applies, so an edit cannot hold a value
            // that a later load would change.
            auto& settings = table.patternSettings[(size_t) current];
            switch (key.at (4))
            {
                case 'a': settings.lastStep = clampInt (value, 0, maxLastStep); break;
                case 'b': settings.settingB = clampInt (value, minDirection, maxDirection); break;
                case 'c': settings.settingC = clampInt (value, minDivide, maxDivide); break;
                default: break;
            }
            break;
        }

        // Clock settings belong to the whole step mode and not to a pattern.
        case 'Z':
            if (key.length() != 5)
                break;

            switch (key.at (4))
            {
                case 'a': stepMode.clockOn = toFlag (value); break;
                case 'c': stepMode.clockSpeed = clampInt (value, 0, maxClockSpeed); break;
                case 'd': stepMode.clockType = clampInt (value, 0, maxClockType); break;
                case 'f': stepMode.clockShuffle = juce::jlimit (-1.0f, 1.0f, value); break;
                default: break;
            }
            break;

        default:
            break;
    }
}

// Splits the "B_C_" keys by position 6: "a" to "l" are slot items, "A" to "K" lanes, "Q" track
// settings, "R" track effects and "S" step switches.
void MasterData::routeTrack (const ModelKey& key, float value)
{
    const char target = key.at (6);
    const int current = stepMode.currentPattern();

    // Step-effect slot keys carry the slot letter where track keys carry the
    // track, and a lower-case item.
    if (target >= 'a' && target <= 'l')
    {
        // Slots are lettered from "M" and tracks from "A", so position 4 has to be read as a slot
        // here and as a track further down.
        const int slot = key.fxSlotAt (4);
        if (slot < 0)
            return;

        // "B_C_N_l12" is step 2 of slot 1.
        if (target == 'l')
        {
            if (const int s = key.trailingStep(); s >= 0)
                stepMode.patternTable.slots[(size_t) slot][(size_t) current].stepOn[(size_t) s] = toFlag (value);
        }
        else if (key.length() < 9)
        {
            // The item letter makes the key seven characters long, and at most one more may
            // follow; longer keys are dropped.
            stepMode.patternTable.setSlotValue (key, value, slot, current);
        }
        return;
    }

    const int t = key.stepTrackAt (4);
    if (t < 0)
        return;

    auto& track = stepMode.samplerData.track (t, current);

    if (target >= 'A' && target <= 'K')
    {
        // The reverse of laneKey: "A" is lane 1 and "K" lane 11, so index 0 cannot be reached from
        // a key.
        const int laneIndex = target - 'A' + 1;

        // Nine characters means a single field letter, as in "B_C_A_B_h": a track-wide setting of
        // lane 2. Keys of other lengths go to the lane itself, which takes the cell from the key.
        if (key.length() == 9)
            routeLaneSetting (track, laneIndex, key.at (8), value);
        else
            track.lanes[(size_t) laneIndex].setFromId (key, value, laneIndex);
        return;
    }

    switch (target)
    {
        // The letters follow the order of ids.settings in loadPatternFromTree, with the same
        // limits.
        case 'Q':
            switch (key.last())
            {
                case 'a': track.mute = toFlag (value); break;
                case 'b': track.solo = toFlag (value); break;
                case 'c': track.lastStep = clampInt (value, 0, maxLastStep); break;
                case 'd': track.settingD = clampInt (value, minDirection, maxDirection); break;
                case 'e': track.settingE = clampInt (value, minDivide, maxDivide); break;
                case 'f': track.mono = toFlag (value); break;
                default: break;
            }
            break;

        case 'R':
            routeTrackEffect (key, track, t, value);
            break;

        case 'S':
            if (const int s = key.trailingStep(); s >= 0)
                track.stepOn[(size_t) s] = toFlag (value);
            break;

        default:
            break;
    }
}

// Stores a track-wide value of a lane, or the lane's on flag when the letter belongs to none of
// its values.
void MasterData::routeLaneSetting (StepTrackData& track, int laneIndex, char field, float value)
{
    auto& lane = track.lanes[(size_t) laneIndex];

    // The play-effect and roll lanes have no track value: only their flag key counts.
    if (laneIndex == StepTrackValues::lanePlayFx || laneIndex == StepTrackValues::laneRoll)
    {
        // The flag letter is tested explicitly because these lanes skip the rule at the end, under
        // which an unclaimed letter would switch the lane.
        if (field == 'y')
            lane.on = toFlag (value);
        return;
    }

    // Returns whether the letter matched, so calls joined with || stop at the first field that
    // takes the value. It writes float values, which is why the reverse flag and the filter choice
    // are handled beside it.
    auto setOr = [&] (char wanted, Relaxed<float>& target)
    {
        if (field != wanted)
            return false;
        target = StepTrackValues::clampTrackValue (laneIndex, field, value);
        return true;
    };

    // Each branch that stores a value must leave this true, or the same value would go on to set
    // the lane's on flag as well.
    bool handled = false;

    switch (laneIndex)
    {
        case StepTrackValues::laneAmp:    handled = setOr ('h', track.ampLevel); break;
        case StepTrackValues::laneChance: handled = setOr ('h', track.triggerChance); break;
        // The result of setOr is kept first and the flag test can then only raise it, so either
        // letter counts as handled.
        case StepTrackValues::laneReverse:
            handled = setOr ('h', track.reverseChance);
            if (field == 'i')
            {
                track.reverseFlag = toFlag (value);
                handled = true;
            }
            break;
        case StepTrackValues::laneTune:   handled = setOr ('h', track.transpose) || setOr ('i', track.detune); break;
        case StepTrackValues::lanePan:    handled = setOr ('h', track.pan); break;
        case StepTrackValues::laneCutoff:
            handled = setOr ('h', track.cutoff) || setOr ('i', track.resonance) || setOr ('j', track.drive);
            if (field == 'k')
            {
                track.filterSettingK = clampInt (value, 0, maxFilterType);
                handled = true;
            }
            break;
        case StepTrackValues::laneHold:
            handled = setOr ('h', track.attack) || setOr ('i', track.hold) || setOr ('j', track.decay);
            break;
        case StepTrackValues::laneDelay:  handled = setOr ('h', track.sendDelay); break;
        case StepTrackValues::laneReverb: handled = setOr ('h', track.sendReverb); break;
        default: break;
    }

    // The on key "y" ends up here because no case claims it, and so does an unknown letter.
    if (! handled)
        lane.on = toFlag (value);
}

// Position 8 names the unit and position 10 the field: "B_C_A_R_B_h" is the compressor makeup of
// track 0.
void MasterData::routeTrackEffect (const ModelKey& key, StepTrackData& track, int trackIndex, float value)
{
    auto& fx = track.fxData;
    const char field = key.at (10);

    // The letter becomes an index, so "c" with first "b" is entry 1. A key too short to have a
    // field reads 0 there, which gives a negative index and is ignored.
    auto setModulated = [&] (auto& values, char first)
    {
        const int index = field - first;
        if (juce::isPositiveAndBelow (index, (int) values.size()))
            values[(size_t) index].setFromId (key, value);
    };

    switch (key.at (8))
    {
        case 'A':
            if (field == 'a') fx.tiltOn = toFlag (value);
            else setModulated (fx.tilt, 'b');
            break;

        case 'B':
            // The switches are tested before the values, so their letters are not turned into an
            // index.
            if (field == 'a') fx.compOn = toFlag (value);
            else if (field == 'h') fx.compMakeup = toFlag (value);
            else setModulated (fx.comp, 'b');
            break;

        case 'C':
            if (field == 'a') fx.lofiOn = toFlag (value);
            else if (field == 'h') fx.lofiType = clampInt (value, 0, maxLofiType);
            else setModulated (fx.lofi, 'b');
            break;

        case 'D':
            if (field == 'a') fx.driveOn = toFlag (value);
            else if (field == 'e') fx.driveType = clampInt (value, 0, maxDriveType);
            else setModulated (fx.drive, 'b');
            break;

        case 'Z':
            // The order arrives as text, which only the tree holds: note the
            // track and re-read its key shortly, so a burst of edits gives one
            // parse per track.
            if (field == 'a')
            {
                // One bit stands for each track: track 2 adds 4, and another edit of it leaves the
                // mask as it was. The bit is set before the timer starts, so the timer finds it.
                pendingFxOrderTracks = pendingFxOrderTracks.load() | (1 << trackIndex);
                startModelTimer (fxOrderTimer, 10);
            }
            break;

        default:
            break;
    }
}

// Group "C" is the delay and "D" the reverb, both in the first send record. The choices are
// clamped because they count options; the float values are stored as they come.
void MasterData::routeSendEffects (const ModelKey& key, float value)
{
    if (key.length() != 5)
        return;

    auto& sends = stepMode.sendSettings[0];
    const char field = key.at (4);

    if (key.at (2) == 'C')
    {
        switch (field)
        {
            case 'b': sends.delaySync = toFlag (value); break;
            case 'c': sends.delaySyncType = clampInt (value, 0, 2); break;
            case 'd': sends.delayPingPong = toFlag (value); break;
            case 'e': sends.delayReverse = toFlag (value); break;
            case 'f': sends.delayFreeTime = value; break;
            case 'g': sends.delaySyncTime = clampInt (value, 0, 7); break;
            case 'h': sends.delayTimeOffset = value; break;
            case 'i': sends.delayFeedback = value; break;
            case 'j': sends.delayHighPass = value; break;
            case 'k': sends.delayLowPass = value; break;
            case 'l': sends.delayDrive = value; break;
            case 'm': sends.delayModRate = value; break;
            case 'n': sends.delayModDepth = value; break;
            case 'o': sends.delayDuckSens = value; break;
            case 'p': sends.delayDuckRelease = value; break;
            default: break;
        }
    }
    else if (key.at (2) == 'D')
    {
        // The order is the key scheme: "b" is the first entry and "k" the tenth, so "i" gives
        // index 7, reverbGain. An entry moved or inserted would send the following letters to
        // other fields.
        Relaxed<float>* const reverbFields[] = { &sends.reverbPreDelay, &sends.reverbDamp, &sends.reverbDecay,
                                                 &sends.reverbHighPass, &sends.reverbLowPass, &sends.reverbModRate,
                                                 &sends.reverbModDepth, &sends.reverbGain, &sends.reverbDuckSens,
                                                 &sends.reverbDuckRelease };
        // The letter "a" gives -1 and is ignored, since the reverb has no field there.
        const int index = field - 'b';
        if (juce::isPositiveAndBelow (index, (int) std::size (reverbFields)))
            *reverbFields[index] = value;
    }
}

// The caller chooses the chain; this picks the unit from position 2 and the field from position 4.
void MasterData::routeMasterChain (const ModelKey& key, MasterChainValues& chain, float value)
{
    if (key.length() != 5)
        return;

    const char field = key.at (4);
    const bool flag = toFlag (value);

    switch (key.at (2))
    {
        case 'A':
        {
            // Follows the letters from "b" on: "d" gives index 2, eqHiGain. The order must stay in
            // step with the keys.
            Relaxed<float>* const fields[] = { &chain.eqLoGain, &chain.eqMidGain, &chain.eqHiGain,
                                               &chain.eqLoFreq, &chain.eqMidFreq, &chain.eqHiFreq };
            if (field == 'a')
                chain.eqOn = flag;
            else if (const int i = field - 'b'; juce::isPositiveAndBelow (i, (int) std::size (fields)))
                *fields[i] = value;
            break;
        }

        case 'B':
        {
            // Six entries cover "b" to "g". The makeup letter "h" would be index 6, just past the
            // end, so it has its own branch.
            Relaxed<float>* const fields[] = { &chain.compThresh, &chain.compRatio, &chain.compAttack,
                                               &chain.compRelease, &chain.compGain, &chain.compMix };
            if (field == 'a')
                chain.compOn = flag;
            else if (field == 'h')
                chain.compMakeup = flag;
            else if (const int i = field - 'b'; juce::isPositiveAndBelow (i, (int) std::size (fields)))
                *fields[i] = value;
            break;
        }

        case 'C':
            switch (field)
            {
                case 'a': chain.clipOn = flag; break;
                case 'b': chain.clipType = clampInt (value, 0, maxClipType); break;
                case 'c': chain.clipDrive = value; break;
                case 'd': chain.clipColor = value; break;
                case 'e': chain.clipMix = value; break;
                default: break;
            }
            break;

        case 'D':
            switch (field)
            {
                case 'a': chain.limitOn = flag; break;
                case 'b': chain.limitThresh = value; break;
                case 'c': chain.limitInGain = value; break;
                case 'd': chain.limitRelease = value; break;
                default: break;
            }
            break;

        default:
            break;
    }
}

// Handles bank and slot changes, which lead to a pattern switch, and the chainer settings, which
// are simply stored.
void MasterData::routePatternSelection (const ModelKey& key, float value)
{
    const char item = key.at (2);

    if ((item == 'k' || item == 'l') && key.length() == 3)
    {
        // A bank change and a pattern change that arrive together (the MIDI
        // follow sets both) give one switch, from the pattern the live tree
        // holds (livePattern) to where both changes lead.
        if (item == 'k')
            stepMode.setCurrentBank (toInt (value));
        else
            stepMode.setCurrentSlot (toInt (value));

        // During a restore the bank and slot numbers are still set, but nothing is captured and no
        // switch is requested.
        if (! owner.isRestorePhase())
        {
            // The first change of a burst records what the pattern left held.
            if (! patternSwitchPending)
            {
                // Read from the owner's parameters, because the selection has already been moved
                // above. Clearing the marks here means that they cover changes made after the
                // burst began, and a second bank or slot change in the burst does not overwrite
                // the capture.
                auto& values = patternChangeTrackValues;
                for (int slot = 0; slot < TrackParameterIndex::count; ++slot)
                {
                    values.left[(size_t) slot] = owner.getParameterValue (TrackParameterIndex::parameterAt (slot));
                    values.changed[(size_t) slot] = false;
                }
                values.captured = true;
            }

            // Set before the request, so the switch is already pending when the request is made.
            // From now on route marks track parameter changes.
            patternSwitchPending = true;
            owner.request (ModelOwner::Request::patternSwitch);
        }

        stepMode.samplerData.stepDataChanged = true;
        return;
    }

    switch (item)
    {
        case 'p': if (key.length() == 3) stepMode.chainerOn = toFlag (value); break;
        case 'q': if (key.length() == 3) stepMode.chainerStepIncrement = clampInt (value, 0, maxChainerIncrement); break;
        case 'r': if (key.length() == 3) stepMode.chainerStepSize = clampInt (value, 0, maxChainerSize); break;

        case 's':
            // The value counts patterns from 1: 1 becomes pattern 0, and 0 becomes -1, which is no
            // pattern. For "W_s12" the step is 2.
            if (const int s = key.trailingStep(); s >= 0 && key.length() == 5)
                stepMode.chainerPatterns[(size_t) s] = juce::jlimit (-1, ModelLimits::numPatterns - 1, toInt (value) - 1);
            break;

        case 't':
            if (const int s = key.trailingStep(); s >= 0 && key.length() == 5)
                stepMode.chainerRepeats[(size_t) s] = clampInt (value, 0, maxChainerRepeat);
            break;

        default:
            break;
    }
}

// Global keys are three characters long, such as "Z_o"; the last one names the setting.
void MasterData::routeGlobal (const ModelKey& key, float value)
{
    if (key.length() != 3)
        return;

    const char item = key.at (2);

    switch (item)
    {
        case 'd': masterLevel = juce::jlimit (0.0f, 1.0f, value); break;

        case 'o':
            // Switching the trigger off also drops the selected pattern, so an old choice is not
            // left when it is switched on again.
            midiPatternTriggerOn = toFlag (value);
            if (! toFlag (value))
                midiSelectedPattern = -1;
            break;

        case 'p': midiFollow = toFlag (value); break;
        case 'q': midiWaitForPatternNote = toFlag (value); break;
        case 'x': midiStopMode = clampInt (value, 0, 1); break;
        case 'y': stepFxMidiOn = toFlag (value); break;

        // Five consecutive letters for five track outputs, "r" being track 0. As in the load, the
        // clamp comes before the subtraction, so a value below 1 ends as output 0.
        case 'r': case 's': case 't': case 'u': case 'v':
            stepMode.trackOutputs[(size_t) (item - 'r')] = clampInt (value, 1, maxTrackOutput + 1) - 1;
            break;

        default:
            break;
    }
}
