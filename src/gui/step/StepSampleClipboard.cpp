/*
 * Turns the raw values stored for a step into one checked record and back, for the state tree and
 * for drags between slots alike. Both readers end in stepSampleFromValues, so a value meets the
 * same limits whichever way it came. viewOfStepSample then puts start and end, and a and b, in
 * order, and from() and to() reduce that view to one range of the unit's sample.
 */
#include "gui/step/StepSampleClipboard.h"

#include "gui/slicer/SlicerUnits.h"
#include "model/ModelKey.h"

#include <cmath>

namespace
{
const juce::String stepSampleDragName { "slice2" };
constexpr int stepSampleDragSize = 7;

// A slice fraction: negative is "none" (-1), anything else at most 1.
double stepSampleFraction (const juce::var& stored) noexcept
{
    // 1.3 reads as 1.0 and -0.2 as -1, so a sign check is enough to tell a fraction from none.
    const double v = slicerunits::readFinite (stored, -1.0);
    return v < 0.0 ? -1.0 : juce::jmin (v, 1.0);
}

double stepSamplePartFraction (const juce::var& stored, double defaultValue) noexcept
{
    return juce::jlimit (0.0, 1.0, slicerunits::readFinite (stored, defaultValue));
}

int stepSampleUnit (const juce::var& stored) noexcept
{
    const double v = slicerunits::readFinite (stored, -1.0);
    // The size is tested before the cast because converting a double beyond the range of int is
    // undefined. The cast drops the fraction, so 7.9 becomes 7 before the unit check.
    const int unit = std::abs (v) < 1000.0 ? (int) v : -1;
    return slicerunits::isUnit (unit) ? unit : -1;
}

StepSampleClipboard stepSampleFromValues (const juce::var& unit, const juce::var& start, const juce::var& end,
                                          const juce::var& a, const juce::var& b)
{
    StepSampleClipboard record;
    record.unit = stepSampleUnit (unit);
    record.start = stepSampleFraction (start);
    record.end = stepSampleFraction (end);
    // With both values missing the part is 0 to 1, the whole slice.
    record.a = stepSamplePartFraction (a, 0.0);
    record.b = stepSamplePartFraction (b, 1.0);
    return record;
}
} // namespace

StepSampleKeys::StepSampleKeys (int track, int step)
    : unit (ModelKeys::stepSampleKey ('A', track, step, "slu")),
      start (ModelKeys::stepSampleKey ('A', track, step, "slp1")),
      end (ModelKeys::stepSampleKey ('A', track, step, "slp2")),
      a (ModelKeys::stepSampleKey ('B', track, step, "a")),
      b (ModelKeys::stepSampleKey ('B', track, step, "b")),
      stepOn (ModelKeys::trackKey (track, "S_a") + ModelKeys::stepNumber (step))
{
}

StepSampleClipboard readStepSample (const juce::ValueTree& stepTree, const StepSampleKeys& keys)
{
    return stepSampleFromValues (stepTree[keys.unit], stepTree[keys.start], stepTree[keys.end], stepTree[keys.a],
                                 stepTree[keys.b]);
}

void writeStepSample (juce::ValueTree stepTree, const StepSampleKeys& keys, const StepSampleClipboard& record)
{
    // The tree is passed by value but is a handle to the shared node, so the writes reach the
    // caller's tree. An invalid handle has no node to hold them.
    if (! stepTree.isValid())
        return;

    stepTree.setProperty (keys.unit, record.unit, nullptr);
    stepTree.setProperty (keys.start, record.start, nullptr);
    stepTree.setProperty (keys.end, record.end, nullptr);
    stepTree.setProperty (keys.a, record.a, nullptr);
    stepTree.setProperty (keys.b, record.b, nullptr);
}

juce::var stepSampleDragDescription (const juce::String& sourceId, const StepSampleClipboard& record)
{
    return juce::Array<juce::var> { stepSampleDragName, sourceId, juce::String (record.unit), juce::String (record.start),
                                    juce::String (record.end), juce::String (record.a), juce::String (record.b) };
}

std::optional<StepSampleClipboard> stepSampleFromDragDescription (const juce::var& description)
{
    const auto* elements = description.getArray();

    // The size is settled before any element is read by index. Element 1, the source id, is not
    // looked at, as the record has no place for it.
    if (elements == nullptr || elements->size() != stepSampleDragSize
        || (*elements)[0].toString() != stepSampleDragName)
        return std::nullopt;

    return stepSampleFromValues ((*elements)[2], (*elements)[3], (*elements)[4], (*elements)[5], (*elements)[6]);
}

double StepSampleView::from() const noexcept
{
    // A slice from 0.2 to 0.6 with a = 0.25 starts at 0.2 + 0.25 x 0.4 = 0.3. An empty view, with
    // start and end at -1, is held to 0.
    return juce::jlimit (0.0, 1.0, start + a * (end - start));
}

double StepSampleView::to() const noexcept
{
    return juce::jlimit (from(), 1.0, start + b * (end - start));
}

StepSampleView viewOfStepSample (const StepSampleClipboard& record) noexcept
{
    StepSampleView view;
    view.a = record.a;
    view.b = juce::jmax (record.a, record.b);

    // An end of none or one before the start becomes the start: 0.5 with -1 gives 0.5 to 0.5,
    // which still counts as assigned but has no length.
    const double end = juce::jmax (record.start, record.end);

    if (slicerunits::isUnit (record.unit) && record.start >= 0.0 && end >= 0.0)
    {
        view.assigned = true;
        view.unit = record.unit;
        view.start = record.start;
        view.end = end;
    }

    return view;
}

int repeatPreviewPeriodMs (double from, double to, double totalSeconds) noexcept
{
    // The cap of 100000 seconds keeps the milliseconds at 100000000 or less, which fits an int.
    const double seconds = std::isfinite (totalSeconds) ? juce::jlimit (0.0, 1.0e5, totalSeconds) : 0.0;
    const double part = juce::jlimit (0.0, 1.0, to - from);
    // A quarter of a 2 second sample gives 500 + 5 = 505 ms; a twentieth gives about 105 and is
    // raised to 320.
    return juce::jmax (320, 5 + (int) (part * seconds * 1000.0));
}
