#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// What a step plays, as the state stores it under the step's five keys: the
// slicer unit ("slu", -1 for none), the slice's start and end as fractions of
// the unit's sample ("slp1", "slp2"; -1 for none, the end read as the larger
// of the two) and the played part as fractions of the slice ("a", "b"; the
// end read as the larger of the two). It is also the one copied step sample
// that the eighty step slots share for Copy and Paste.
struct StepSampleClipboard
{
    int unit = -1;
    double b = 1.0;
    double a = 0.0;
    double end = -1.0;
    double start = -1.0;

    // The record of a step with no sample.
    static StepSampleClipboard empty() noexcept { return {}; }

    bool operator== (const StepSampleClipboard& other) const noexcept
    {
        return unit == other.unit && b == other.b && a == other.a && end == other.end && start == other.start;
    }

    bool operator!= (const StepSampleClipboard& other) const noexcept { return ! operator== (other); }
};

// The five assignment keys and the on/off key of one step, made once per
// slot: track C, step 7 is "B_A_C_107_slu", "B_A_C_107_slp1",
// "B_A_C_107_slp2", "B_B_C_107_a", "B_B_C_107_b" and "B_C_C_S_a17".
struct StepSampleKeys
{
    StepSampleKeys (int track, int step);

    juce::Identifier unit, start, end, a, b, stepOn;
};

// Reads a step's record from "stepmodetree". The state is outside input, so
// every value is made usable here, once: a value that is missing or no
// finite number takes its default, a unit outside 0..7 reads as none (-1),
// a negative start or end as none (-1) and anything else is held to 0..1;
// a and b are held to 0..1. What a step holds intact reads back unchanged.
StepSampleClipboard readStepSample (const juce::ValueTree& stepTree, const StepSampleKeys& keys);

// Writes the record's five keys straight to the tree (no undo): "slu",
// "slp1", "slp2", "a", "b" in this order, so the data model's re-read of the
// step, which the unit key starts, finds the new a and b already there.
void writeStepSample (juce::ValueTree stepTree, const StepSampleKeys& keys, const StepSampleClipboard& record);

// The same record as a drag between slots carries it: five texts after the
// name and the source slot's id ("slice2", id, slu, slp1, slp2, a, b), and
// read back with the same checks as the tree. A description that is not
// exactly that gives nothing.
juce::var stepSampleDragDescription (const juce::String& sourceId, const StepSampleClipboard& record);
std::optional<StepSampleClipboard> stepSampleFromDragDescription (const juce::var& description);

// How a slot shows a step: assigned (a unit 0..7 with a slice) or empty.
struct StepSampleView
{
    bool assigned = false;
    int unit = -1;
    double start = -1.0, end = -1.0;   // the slice, fractions of the unit's sample
    double a = 0.0, b = 1.0;           // the played part, fractions of the slice

    // The played part as fractions of the unit's sample: [from, to], to >= from.
    double from() const noexcept;
    double to() const noexcept;
};

StepSampleView viewOfStepSample (const StepSampleClipboard& record) noexcept;

// The repeat preview's period in milliseconds for a played part of
// (to - from) x totalSeconds: it starts again 5 ms after the part ends, never
// sooner than 320 ms after it began.
int repeatPreviewPeriodMs (double from, double to, double totalSeconds) noexcept;
