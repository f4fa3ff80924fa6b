/*
 * Describes a dragged slice and decides whether a drop target may take it. The description holds a
 * tag and the source editor's id, while the unit and bounds stay in the source component's
 * properties and are read at the drop. acceptSlice() therefore needs that component to be still
 * alive and inside the target's editor.
 */
#include "gui/slicer/SliceDrag.h"

#include "gui/slicer/SlicerUnits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier sliceDragEditorIdProperty { "tembrixSliceDragEditorId" };

juce::Component* editorAroundSliceDrag (const juce::Component& component)
{
    return component.findParentComponentOfClass<juce::AudioProcessorEditor>();
}

// Made once per editor, the first time a slice leaves it; it lives in the
// editor's own properties, so it goes with the editor.
juce::String sliceDragEditorId (juce::Component& editor)
{
    auto& properties = editor.getProperties();

    if (! properties.contains (sliceDragEditorIdProperty))
        properties.set (sliceDragEditorIdProperty, juce::Uuid().toString());

    return properties[sliceDragEditorIdProperty].toString();
}
} // namespace

namespace slicedrag
{
juce::var makeDescription (juce::Component& source)
{
    juce::String editorId;

    // Outside an editor the id stays empty, and acceptSlice() refuses such a drag.
    if (auto* editor = editorAroundSliceDrag (source))
        editorId = sliceDragEditorId (*editor);

    return juce::Array<juce::var> { juce::var ("slice"), juce::var (editorId) };
}

juce::String nameOf (const juce::var& description)
{
    // Takes both forms of description: an array, named by its first element, and a plain value.
    if (const auto* elements = description.getArray())
        return elements->isEmpty() ? juce::String() : elements->getFirst().toString();

    return description.toString();
}

bool isFromSameEditor (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target)
{
    const auto* source = details.sourceComponent.get();

    if (source == nullptr)
        return false;

    const auto* editor = editorAroundSliceDrag (target);
    return editor != nullptr && editor == editorAroundSliceDrag (*source);
}

std::optional<Slice> acceptSlice (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target)
{
    const auto* elements = details.description.getArray();

    // The same-editor test also proves that source and editor exist, which the lines below rely
    // on.
    if (elements == nullptr || elements->size() != 2 || (*elements)[0].toString() != "slice"
        || ! isFromSameEditor (details, target))
        return std::nullopt;

    auto* editor = editorAroundSliceDrag (target);
    const auto editorId = (*elements)[1].toString();

    if (editorId.isEmpty() || editorId != sliceDragEditorId (*editor))
        return std::nullopt;

    const auto& properties = details.sourceComponent->getProperties();
    const auto& unitValue = properties[unitProperty];
    // NaN stands for a missing bound, as any finite number could be a stored one.
    constexpr auto missing = std::numeric_limits<double>::quiet_NaN();
    const auto start = slicerunits::readFinite (properties[startProperty], missing);
    const auto end = slicerunits::readFinite (properties[endProperty], missing);

    if (! (unitValue.isInt() || unitValue.isInt64()) || ! slicerunits::isUnit ((int) unitValue)
        || ! std::isfinite (start) || ! std::isfinite (end))
        return std::nullopt;

    Slice slice;
    slice.unit = (int) unitValue;
    slice.start = juce::jlimit (0.0, 1.0, start);
    // A reversed slice becomes empty: 0.7 to 0.4 gives 0.7 to 0.7.
    slice.end = juce::jmax (slice.start, juce::jlimit (0.0, 1.0, end));
    return slice;
}
} // namespace slicedrag
