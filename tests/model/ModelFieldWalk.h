/*
 * Turns a whole MasterData into one flat list of named numbers and reports where two such lists
 * disagree. A FieldTable pairs the fields of one record type with functions that read them, and
 * Tables nests these tables so that a name grows from pattern to track to step on the way down.
 * walk() runs them over a model in a fixed order, differences() pairs two results by index, and
 * describe() shortens the outcome for a failure message. Because of that pairing, the order of
 * registration matters. unnamedBytes() needs no model: it checks the tables against the memory
 * layout of the records.
 */
#pragma once

// Every value of the data model that the engines read, walked record by
// record and named ("pattern 3 track B lane G step 7 value"), so that two
// models can be compared field by field. Patterns, steps and slots count
// from 0 as the records index them; tracks, lanes and step-effect slots go
// by their key letters.
//
// Each record has a table of its fields. A table knows the bytes each field
// covers, so a test can check that the fields tile the record: a field added
// to a record later and left out of its table shows up as bytes no field
// names, instead of being skipped by every comparison.

#include "model/MasterData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace modelwalk
{
// One leaf of the walk: the full name with its prefixes in front, and the number read. Whatever
// type the field has is converted to double, so a single comparison serves switches, choices and
// levels.
struct NamedValue
{
    juce::String name;
    double value;
};

using Values = std::vector<NamedValue>;
using Emit = std::function<void (const juce::String& name, double value)>;

// Holds one entry per registered field: where it lies in the record, and a function that reads it.
// The registering calls return the table itself so that they chain, and the order of the chain is
// the order in which walk() emits. The unique_ptr member makes a table impossible to copy.
template <typename Record>
class FieldTable
{
public:
    using Visit = std::function<void (const Record&, const Emit&)>;

    // Just the pointer is kept, so the text must outlive the table, as a string literal does. The
    // same goes for the words and field names given to value(), values() and records(), whose
    // readers capture the raw pointers.
    explicit FieldTable (const char* recordName) : name (recordName) {}

    // A field read through `visit`, which may read it as the engines do (an
    // empty step's bounds, for instance, play nothing).
    template <typename Member>
    FieldTable& field (Member Record::* member, Visit visit)
    {
        // The offset is measured on a real record, as the address of the member less the address
        // of the record: a member that starts 8 bytes in gives 8. A pointer to member has no
        // portable conversion to a byte offset.
        const auto* base = reinterpret_cast<const char*> (probe.get());
        const auto* at = reinterpret_cast<const char*> (&(probe.get()->*member));
        // Size and alignment are those of the whole member, so an array is one entry however many
        // elements it has, and its reader is responsible for naming them all.
        entries.push_back ({ (size_t) (at - base), sizeof (Member), alignof (Member), std::move (visit) });
        return *this;
    }

    template <typename T>
    FieldTable& value (const char* fieldName, Relaxed<T> Record::* member)
    {
        // The reader captures the pointer to member, not an address inside the probe, so it reads
        // whichever record walk() hands it.
        return field (member, [member, fieldName] (const Record& r, const Emit& emit)
        {
            emit (fieldName, (double) (r.*member).load());
        });
    }

    // One value per index: "<word> <i> <name>".
    template <typename T, size_t N>
    FieldTable& values (const char* word, const char* fieldName, std::array<Relaxed<T>, N> Record::* member)
    {
        return field (member, [member, word, fieldName] (const Record& r, const Emit& emit)
        {
            // With the word "step" and the name "value", index 7 is emitted as "step 7 value". The
            // count comes from the array's type, so each record of this type yields the same
            // number of values.
            for (size_t i = 0; i < N; ++i)
                emit (juce::String (word) + " " + juce::String ((int) i) + " " + fieldName, (double) (r.*member)[i].load());
        });
    }

    // The table for the elements is held by reference: it must outlive this one and stay at its
    // address. It may still be empty at this point, because its entries are looked up when a walk
    // runs, not when the field is registered.
    template <typename Sub, size_t N>
    FieldTable& records (const char* word, std::array<Sub, N> Record::* member, const FieldTable<Sub>& table)
    {
        return field (member, [member, word, &table] (const Record& r, const Emit& emit)
        {
            // The space at the end of the prefix is needed, since walk() joins prefix and name
            // with nothing between them: "tilt 0 " and "amount 1" become "tilt 0 amount 1".
            for (size_t i = 0; i < N; ++i)
                table.walk ((r.*member)[i], juce::String (word) + " " + juce::String ((int) i) + " ", emit);
        });
    }

    // A field the engines do not read as state (a value the engines write
    // back while they play, a signal they consume): named, never compared.
    template <typename Member>
    FieldTable& notState (Member Record::* member)
    {
        // The empty reader still gets an entry with offset and size, so unnamedBytes() counts the
        // bytes as covered while walk() emits nothing for them.
        return field (member, [] (const Record&, const Emit&) {});
    }

    // Wraps `emit` so that a reader supplies just its own short name. Nested tables wrap it again,
    // which puts the outermost prefix in front: a step's "unit" becomes "step 7 unit" in the step
    // table's walk and "pattern 3 track B step 7 unit" in the track table's walk.
    void walk (const Record& r, const juce::String& prefix, const Emit& emit) const
    {
        const Emit named = [&] (const juce::String& fieldName, double v) { emit (prefix + fieldName, v); };
        for (const auto& e : entries)
            e.visit (r, named);
    }

    // Where the fields do not tile the record as the compiler lays it out:
    // empty when every byte belongs to a named field or to the padding in
    // front of one, else the first unnamed bytes.
    juce::String unnamedBytes() const
    {
        // Sorts a copy, because `entries` has to keep the order of registration that walk()
        // follows. That order is free to differ from the order of the members in memory.
        auto sorted = entries;
        std::sort (sorted.begin(), sorted.end(), [] (const Entry& a, const Entry& b) { return a.offset < b.offset; });

        // Rounds an offset up to the next multiple of the alignment: 5 with alignment 4 gives (5 +
        // 3) / 4 * 4 = 8, and 8 stays 8.
        const auto alignUp = [] (size_t at, size_t alignment) { return (at + alignment - 1) / alignment * alignment; };
        size_t end = 0;

        for (const auto& e : sorted)
        {
            // `end` is the first byte after the fields seen so far, and the next field must start
            // at the first offset from there that suits its alignment. After a field ending at 4,
            // one with alignment 8 at offset 8 passes, as bytes 4 to 7 are padding; one with
            // alignment 4 at offset 8 is reported. A member registered twice fails here too,
            // because its second entry starts before `end`.
            if (e.offset != alignUp (end, e.alignment))
                return juce::String (name) + ": bytes " + juce::String ((int) end) + " to " + juce::String ((int) e.offset)
                       + " belong to no field of the table";
            end = e.offset + e.size;
        }

        // Behind the last field there may be just the padding that rounds the record up to its own
        // alignment: an end of 10 with alignment 4 gives 12, which must be the record's size. A
        // table without fields fails here, since `end` is still 0 and no record has size 0.
        if (alignUp (end, alignof (Record)) != sizeof (Record))
            return juce::String (name) + ": bytes from " + juce::String ((int) end) + " on belong to no field of the table";

        return {};
    }

private:
    struct Entry
    {
        size_t offset, size, alignment;
        Visit visit;
    };

    const char* name;
    // Exists so that field() can take addresses in it; its values are not read. It requires the
    // record to be default-constructible, and being on the heap it adds just a pointer to the
    // table, however large the record is.
    std::unique_ptr<Record> probe = std::make_unique<Record>();
    std::vector<Entry> entries;
};

//==============================================================================
// The tables, built once.
struct Tables
{
    // The tables start with a name and no fields; the constructor body fills them. `lane` and
    // `choiceLane` describe the same record type and differ in how they read its second values.
    FieldTable<StepSliceEntry> step { "StepSliceEntry" };
    FieldTable<StepLane> lane { "StepLane" };
    FieldTable<StepLane> choiceLane { "StepLane (choices)" };
    FieldTable<StepTrackValues> track { "StepTrackValues" };
    FieldTable<ModulatedValue> modulated { "ModulatedValue" };
    FieldTable<SamplerFxValues> effects { "SamplerFxValues" };
    FieldTable<FxSlotStepParams> slot { "FxSlotStepParams" };
    FieldTable<StepPatternSettings> pattern { "StepPatternSettings" };
    FieldTable<StepPatternTable> patternTable { "StepPatternTable" };
    FieldTable<SendFxSettings> sends { "SendFxSettings" };
    FieldTable<MasterChainValues> masterChain { "MasterChainValues" };

    // The readers made here refer to sibling tables, and two of them capture `this`, so a Tables
    // object has to stay at the address where it was constructed. tables() provides that with its
    // static instance.
    Tables()
    {
        // A step without a sample plays nothing, whatever its bounds say (a
        // new record and one read back from a state write different ones).
        const auto bound = [] (const char* fieldName, Relaxed<float> StepSliceEntry::* member)
        {
            // Captures by value, because `bound` and its parameters are gone by the time a walk
            // runs. A start of 0.25 is emitted as 0 when the unit is -1 and as 0.25 when it is 2.
            // The unit itself is emitted unchanged, so an empty step still differs from a filled
            // one.
            return [member, fieldName] (const StepSliceEntry& e, const Emit& emit)
            {
                emit (fieldName, e.unit.load() < 0 ? 0.0 : (double) (e.*member).load());
            };
        };
        step.field (&StepSliceEntry::end, bound ("end", &StepSliceEntry::end))
            .field (&StepSliceEntry::start, bound ("start", &StepSliceEntry::start))
            .field (&StepSliceEntry::sliceEnd, bound ("slice end", &StepSliceEntry::sliceEnd))
            .field (&StepSliceEntry::sliceStart, bound ("slice start", &StepSliceEntry::sliceStart))
            .value ("unit", &StepSliceEntry::unit);

        lane.value ("on", &StepLane::on)
            .values ("step", "value", &StepLane::values)
            .values ("step", "second value", &StepLane::values2);

        // In the play-effect and roll lanes the second value is a choice
        // counted from 1, and 0 plays as 1 (no warp, a flat roll).
        choiceLane.value ("on", &StepLane::on)
            .values ("step", "value", &StepLane::values)
            .field (&StepLane::values2, [] (const StepLane& l, const Emit& emit)
            {
                // Stored 0 and 1 are both emitted as 1, and 2 stays 2, so a lane left at 0 agrees
                // with one that holds 1. The names are the same as those from `lane`, where the
                // stored number is emitted as it is.
                for (size_t s = 0; s < l.values2.size(); ++s)
                    emit ("step " + juce::String ((int) s) + " second value", juce::jmax (1, l.values2[s].load()));
            });

        // Two arrays share the word "step" here: "step 7 unit" comes from the sample entries and
        // "step 7 on" from the separate array of switches.
        track.records ("step", &StepTrackValues::steps, step)
            .values ("step", "on", &StepTrackValues::stepOn)
            .value ("mute", &StepTrackValues::mute)
            .value ("solo", &StepTrackValues::solo)
            .value ("mono", &StepTrackValues::mono)
            .value ("direction", &StepTrackValues::settingD)
            .value ("last step", &StepTrackValues::lastStep)
            .value ("clock divide", &StepTrackValues::settingE)
            .value ("level", &StepTrackValues::ampLevel)
            .value ("trigger chance", &StepTrackValues::triggerChance)
            .value ("reverse", &StepTrackValues::reverseFlag)
            .value ("reverse chance", &StepTrackValues::reverseChance)
            .value ("transpose", &StepTrackValues::transpose)
            .value ("detune", &StepTrackValues::detune)
            .value ("pan", &StepTrackValues::pan)
            .value ("filter type", &StepTrackValues::filterSettingK)
            .value ("cutoff", &StepTrackValues::cutoff)
            .value ("resonance", &StepTrackValues::resonance)
            .value ("filter drive", &StepTrackValues::drive)
            .value ("attack", &StepTrackValues::attack)
            .value ("hold", &StepTrackValues::hold)
            .value ("decay", &StepTrackValues::decay)
            .value ("send delay", &StepTrackValues::sendDelay)
            .value ("send reverb", &StepTrackValues::sendReverb)
            .value ("volume", &StepTrackValues::volume)
            .field (&StepTrackValues::lanes, [this] (const StepTrackValues& t, const Emit& emit)
            {
                // Index 0 has no key and nothing reads it.
                for (int l = StepTrackValues::laneAmp; l <= StepTrackValues::laneReverb; ++l)
                {
                    // Letters start at index 1: 'A' + 1 - 1 is A, and index 11 is K. Index 0 is
                    // left out of the loop, but it is part of the registered array, so its bytes
                    // still count as named.
                    const bool choices = l == StepTrackValues::lanePlayFx || l == StepTrackValues::laneRoll;
                    (choices ? choiceLane : lane).walk (t.lanes[(size_t) l],
                                                        "lane " + juce::String::charToString ((juce::juce_wchar) ('A' + l - 1)) + " ",
                                                        emit);
                }
            });

        // This one table serves all six ModulatedValue arrays in the effects table below, so a
        // field added here appears under tilt, compressor, lofi, ring, drive and send alike.
        modulated.value ("value", &ModulatedValue::value)
            .value ("amount 1", &ModulatedValue::amount1)
            .value ("amount 2", &ModulatedValue::amount2)
            .value ("source 1", &ModulatedValue::source1)
            .value ("source 2", &ModulatedValue::source2)
            .value ("modulated", &ModulatedValue::modulated);

        effects.field (&SamplerFxValues::order, [] (const SamplerFxValues& fx, const Emit& emit)
            {
                // The order is fetched once with get() and copied, so all positions come from the
                // same reading.
                const auto order = fx.order.get();
                for (size_t i = 0; i < order.size(); ++i)
                    emit ("order position " + juce::String ((int) i), order[i]);
            })
            .value ("tilt on", &SamplerFxValues::tiltOn)
            .records ("tilt", &SamplerFxValues::tilt, modulated)
            .value ("compressor on", &SamplerFxValues::compOn)
            .value ("compressor make-up", &SamplerFxValues::compMakeup)
            .records ("compressor", &SamplerFxValues::comp, modulated)
            .value ("lofi on", &SamplerFxValues::lofiOn)
            .value ("lofi type", &SamplerFxValues::lofiType)
            .records ("lofi", &SamplerFxValues::lofi, modulated)
            .value ("ring on", &SamplerFxValues::ringOn)
            .records ("ring", &SamplerFxValues::ring, modulated)
            .value ("drive on", &SamplerFxValues::driveOn)
            .value ("drive type", &SamplerFxValues::driveType)
            .records ("drive", &SamplerFxValues::drive, modulated)
            .records ("send", &SamplerFxValues::sends, modulated);

        slot.values ("parameter", "value", &FxSlotStepParams::p)
            .values ("switch", "on", &FxSlotStepParams::flags)
            .value ("mix", &FxSlotStepParams::mix)
            .values ("step", "on", &FxSlotStepParams::stepOn);

        pattern.value ("effect direction", &StepPatternSettings::settingB)
            .value ("effect last step", &StepPatternSettings::lastStep)
            .value ("effect clock divide", &StepPatternSettings::settingC)
            .values ("track", "through the step effects", &StepPatternSettings::trackFlags);

        patternTable.field (&StepPatternTable::slots, [this] (const StepPatternTable& table, const Emit& emit)
            {
                // The record is indexed by slot and then pattern, while the names lead with the
                // pattern: slots[1][3] is emitted under "pattern 3 slot N ". records() walks one
                // dimension, hence the loops by hand. Their bounds are written out and have to
                // agree with the array sizes, since the tiling check sees just the member as a
                // whole.
                for (size_t p = 0; p < 32; ++p)
                    for (size_t k = 0; k < 4; ++k)
                        slot.walk (table.slots[k][p], "pattern " + juce::String ((int) p) + " slot "
                                                          + juce::String::charToString ((juce::juce_wchar) ('M' + k)) + " ", emit);
            })
            .records ("pattern", &StepPatternTable::patternSettings, pattern)
            .notState (&StepPatternTable::slotState)
            .field (&StepPatternTable::slotType, [] (const StepPatternTable& table, const Emit& emit)
            {
                // The type is held per slot with no pattern index, so the names run from "slot M
                // type" to "slot P type".
                for (size_t k = 0; k < 4; ++k)
                    emit ("slot " + juce::String::charToString ((juce::juce_wchar) ('M' + k)) + " type", table.slotType[k].load());
            })
            .notState (&StepPatternTable::slotTypeChanged)
            .notState (&StepPatternTable::fxCurrentStep);

        // No reader here depends on another field: free time and sync time are both compared
        // whatever delaySync holds, unlike the bounds of an empty step.
        sends.value ("delay flag", &SendFxSettings::delayFlagA)
            .value ("delay sync", &SendFxSettings::delaySync)
            .value ("delay sync type", &SendFxSettings::delaySyncType)
            .value ("delay ping-pong", &SendFxSettings::delayPingPong)
            .value ("delay reverse", &SendFxSettings::delayReverse)
            .value ("delay free time", &SendFxSettings::delayFreeTime)
            .value ("delay sync time", &SendFxSettings::delaySyncTime)
            .value ("delay time offset", &SendFxSettings::delayTimeOffset)
            .value ("delay feedback", &SendFxSettings::delayFeedback)
            .value ("delay high-pass", &SendFxSettings::delayHighPass)
            .value ("delay low-pass", &SendFxSettings::delayLowPass)
            .value ("delay modulation rate", &SendFxSettings::delayModRate)
            .value ("delay modulation depth", &SendFxSettings::delayModDepth)
            .value ("delay drive", &SendFxSettings::delayDrive)
            .value ("delay duck sensitivity", &SendFxSettings::delayDuckSens)
            .value ("delay duck release", &SendFxSettings::delayDuckRelease)
            .value ("reverb flag", &SendFxSettings::reverbFlagA)
            .value ("reverb pre-delay", &SendFxSettings::reverbPreDelay)
            .value ("reverb damping", &SendFxSettings::reverbDamp)
            .value ("reverb decay", &SendFxSettings::reverbDecay)
            .value ("reverb high-pass", &SendFxSettings::reverbHighPass)
            .value ("reverb low-pass", &SendFxSettings::reverbLowPass)
            .value ("reverb modulation rate", &SendFxSettings::reverbModRate)
            .value ("reverb modulation depth", &SendFxSettings::reverbModDepth)
            .value ("reverb gain", &SendFxSettings::reverbGain)
            .value ("reverb duck sensitivity", &SendFxSettings::reverbDuckSens)
            .value ("reverb duck release", &SendFxSettings::reverbDuckRelease);

        // Names such as "compressor on" also occur in the effects table. The prefixes "master
        // chain " and "effects " given by walk() keep them apart.
        masterChain.value ("EQ on", &MasterChainValues::eqOn)
            .value ("EQ low frequency", &MasterChainValues::eqLoFreq)
            .value ("EQ low gain", &MasterChainValues::eqLoGain)
            .value ("EQ mid frequency", &MasterChainValues::eqMidFreq)
            .value ("EQ mid gain", &MasterChainValues::eqMidGain)
            .value ("EQ high frequency", &MasterChainValues::eqHiFreq)
            .value ("EQ high gain", &MasterChainValues::eqHiGain)
            .value ("compressor on", &MasterChainValues::compOn)
            .value ("compressor make-up", &MasterChainValues::compMakeup)
            .value ("compressor threshold", &MasterChainValues::compThresh)
            .value ("compressor ratio", &MasterChainValues::compRatio)
            .value ("compressor attack", &MasterChainValues::compAttack)
            .value ("compressor release", &MasterChainValues::compRelease)
            .value ("compressor gain", &MasterChainValues::compGain)
            .value ("compressor mix", &MasterChainValues::compMix)
            .value ("clipper on", &MasterChainValues::clipOn)
            .value ("clipper type", &MasterChainValues::clipType)
            .value ("clipper drive", &MasterChainValues::clipDrive)
            .value ("clipper colour", &MasterChainValues::clipColor)
            .value ("clipper mix", &MasterChainValues::clipMix)
            .value ("limiter on", &MasterChainValues::limitOn)
            .value ("limiter threshold", &MasterChainValues::limitThresh)
            .value ("limiter input gain", &MasterChainValues::limitInGain)
            .value ("limiter release", &MasterChainValues::limitRelease);
    }

    // Every table, for the check that each one names all of its record.
    std::vector<juce::String> unnamedBytes() const
    {
        // Each table reports at most its first gap, so closing one may bring up the next in the
        // same record. An empty list means that all the tables tile. `lane` and `choiceLane` are
        // filled separately, so each is checked.
        std::vector<juce::String> found;
        for (const auto& text : { step.unnamedBytes(), lane.unnamedBytes(), choiceLane.unnamedBytes(), track.unnamedBytes(),
                                  modulated.unnamedBytes(), effects.unnamedBytes(), slot.unnamedBytes(), pattern.unnamedBytes(),
                                  patternTable.unnamedBytes(), sends.unnamedBytes(), masterChain.unnamedBytes() })
            if (text.isNotEmpty())
                found.push_back (text);
        return found;
    }
};

// The first call builds the instance, and the language guarantees a single construction even if
// several threads call at once. Its address then stays fixed, which the references between the
// tables rely on.
inline const Tables& tables()
{
    static const Tables instance;
    return instance;
}

//==============================================================================
// The values of the whole step-mode model. MasterData and StepModeData are
// listed by hand: besides state they hold what the engines write back while
// they play (tempo, positions, current steps, meters), which no state carries.
inline Values walk (const MasterData& md)
{
    // A value's position in this list identifies it for differences(), so each field must emit the
    // same number of values whatever the model holds. That is why an empty step emits 0 for its
    // bounds instead of leaving them out: a skipped value would shift all that follow.
    Values values;
    const Emit emit = [&values] (const juce::String& name, double v) { values.push_back ({ name, v }); };
    const auto& t = tables();
    const auto& sm = md.stepMode;
    // For arrays that sit directly in the two hand-listed structures; it needs size() and elements
    // with load(). The word "slot" and the name "MIDI note" give "slot 0 MIDI note" first.
    const auto indexed = [&] (const juce::String& word, const auto& array, const juce::String& fieldName)
    {
        for (size_t i = 0; i < array.size(); ++i)
            emit (word + " " + juce::String ((int) i) + " " + fieldName, (double) array[i].load());
    };

    emit ("MIDI pattern selection", md.midiPatternTriggerOn.load());
    emit ("MIDI follow", md.midiFollow.load());
    emit ("MIDI waits for a pattern note", md.midiWaitForPatternNote.load());
    emit ("MIDI stop mode", md.midiStopMode.load());
    emit ("MIDI step effects", md.stepFxMidiOn.load());
    emit ("MIDI first pattern note", md.midiPatternWindow.load().first);
    emit ("MIDI end pattern note", md.midiPatternWindow.load().end);
    emit ("MIDI stop note", md.midiStopNote.load());
    indexed ("slot", md.stepFxNotes, "MIDI note");
    emit ("master level", md.masterLevel.load());
    emit ("bar counter scale", md.barCounterScale.load());

    emit ("current pattern", sm.currentPattern());
    emit ("clock on", sm.clockOn.load());
    emit ("clock speed", sm.clockSpeed.load());
    emit ("clock type", sm.clockType.load());
    emit ("clock shuffle", sm.clockShuffle.load());
    emit ("chainer on", sm.chainerOn.load());
    emit ("chainer step increment", sm.chainerStepIncrement.load());
    emit ("chainer step size", sm.chainerStepSize.load());
    indexed ("chainer step", sm.chainerPatterns, "pattern");
    indexed ("chainer step", sm.chainerRepeats, "repeats");
    for (size_t track = 0; track < sm.trackOutputs.size(); ++track)
        emit ("track " + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + " output", sm.trackOutputs[track].load());

    for (int p = 0; p < 32; ++p)
        for (int track = 0; track < 5; ++track)
        {
            // Storage is by track and then pattern, while the names lead with the pattern:
            // tracks[1][3] is walked under "pattern 3 track B ".
            const auto& record = sm.samplerData.tracks[(size_t) track][(size_t) p];
            const auto prefix = "pattern " + juce::String (p) + " track " + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + " ";
            t.track.walk (record, prefix, emit);
            // The track table has no entry for fxData, so the effects are walked separately under
            // the same prefix, as in "pattern 3 track B effects drive on".
            t.effects.walk (record.fxData, prefix + "effects ", emit);
        }

    // Needs no prefix, because the readers of this table put the pattern or slot into the names
    // themselves.
    t.patternTable.walk (sm.patternTable, {}, emit);
    for (size_t p = 0; p < sm.sendSettings.size(); ++p)
        t.sends.walk (sm.sendSettings[p], "pattern " + juce::String ((int) p) + " sends ", emit);
    t.masterChain.walk (sm.masterChain, "master chain ", emit);

    return values;
}

// The fields whose values differ, one line each ("pattern 3 track B pan:
// 0 where 0.5 was expected"). Values within `tolerance` agree: knob positions
// that differ in their last bits sound alike.
inline std::vector<juce::String> differences (const Values& expected, const Values& actual, double tolerance = 1.0e-5)
{
    std::vector<juce::String> found;

    // A difference in length is reported first but does not end the comparison: the part that both
    // lists have is still compared below.
    if (expected.size() != actual.size())
        found.push_back ("the walks differ in length: " + juce::String ((int) actual.size()) + " values where "
                         + juce::String ((int) expected.size()) + " were expected");

    // Pairs values by index and takes the name from `expected`; the names are not compared, which
    // relies on both lists coming from walk(). The tolerance is absolute: 0.5 and 0.500001 agree
    // by default, while whole-number choices that are one apart are reported.
    for (size_t i = 0; i < juce::jmin (expected.size(), actual.size()); ++i)
        if (std::abs (expected[i].value - actual[i].value) > tolerance)
            found.push_back (expected[i].name + ": " + juce::String (actual[i].value) + " where "
                             + juce::String (expected[i].value) + " was expected");

    return found;
}

// The first lines of a list of differences, for a failure message.
inline juce::String describe (const std::vector<juce::String>& found, int maximum = 40)
{
    juce::StringArray lines;
    // With 45 differences and a maximum of 40, this adds 40 lines, the next step adds "... and 5
    // more", and the heading still gives the full 45.
    for (int i = 0; i < juce::jmin (maximum, (int) found.size()); ++i)
        lines.add (found[(size_t) i]);
    if ((int) found.size() > maximum)
        lines.add ("... and " + juce::String ((int) found.size() - maximum) + " more");
    return juce::String ((int) found.size()) + " differences:\n" + lines.joinIntoString ("\n");
}
} // namespace modelwalk
