/*
 * Finds or makes the state tree of a slicer unit and turns stored values into usable numbers, with
 * bad unit numbers and bad values answered by an invalid tree or a default.
 */
#include "gui/slicer/SlicerUnits.h"

#include "model/ModelKey.h"

#include <cmath>

namespace slicerunits
{
juce::ValueTree unitTree (const juce::ValueTree& model, int unit)
{
    if (! isUnit (unit))
        return {};

    // A missing "slicertree" is an invalid tree, whose child lookup is invalid as well, so the
    // chain needs no check between.
    return model.getChildWithName ("slicertree").getChildWithName (ModelKeys::unitTreeType (unit));
}

juce::ValueTree unitTreeForWriting (juce::ValueTree model, int unit)
{
    if (! isUnit (unit) || ! model.isValid())
        return {};

    // The null undo manager keeps the creation of trees out of the undo history.
    return model.getOrCreateChildWithName ("slicertree", nullptr)
        .getOrCreateChildWithName (ModelKeys::unitTreeType (unit), nullptr);
}

double readFinite (const juce::var& value, double defaultValue)
{
    double number = defaultValue;

    if (value.isString())
    {
        const auto text = value.toString().trim();

        // A text counts only when it is one number and nothing else.
        if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
            return defaultValue;

        number = text.getDoubleValue();
    }
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = (double) value;
    }

    return std::isfinite (number) ? number : defaultValue;
}
} // namespace slicerunits
