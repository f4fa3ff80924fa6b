#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The "slice" drag that carries a slice out of a slicer display onto a step.
//
// Several plug-in instances may share one process and their editors may
// drag into each other's windows, but a slice names a unit of its own
// instance only. So the description carries the source editor's identity,
// { "slice", <editor id> }, and a target takes the slice only when the drag
// began inside its own editor. The slice itself travels as the source
// component's properties "slu" (unit), "slp1" and "slp2" (start and end, as
// fractions of the unit's sample).
namespace slicedrag
{
inline const juce::Identifier unitProperty { "slu" };
inline const juce::Identifier startProperty { "slp1" };
inline const juce::Identifier endProperty { "slp2" };

// The description of a slice dragged out of `source`, which lies inside an
// editor (outside one the identity is empty and no target accepts it).
juce::var makeDescription (juce::Component& source);

// The drag's name: the description when it is a text, else its first
// element ("slice", "slice2", "samplefile", ...).
juce::String nameOf (const juce::var& description);

// True when the drag began inside the plug-in editor that holds `target`:
// the source still exists and both lie inside the same editor. Any drag
// kind may ask this.
bool isFromSameEditor (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target);

struct Slice
{
    int unit = -1;        // 0..7
    double start = 0.0;   // 0..1
    double end = 1.0;     // start..1
};

// The slice of a "slice" drag when `target` may take it: the drag began in
// the target's own editor, and its description names that editor too.
// The unit must be 0..7 and both fractions finite; they are held to 0..1
// and the end to no less than the start. Anything else gives nothing.
std::optional<Slice> acceptSlice (const juce::DragAndDropTarget::SourceDetails& details,
                                  const juce::Component& target);
} // namespace slicedrag
