/*
 * Each bind method first makes sure the property exists, then points the control's own juce::Value
 * at it, so that from then on a change on either side reaches the other.
 */
#include "gui/widgets/KelTreeBinder.h"

#include "core/OutsideNumber.h"

#include <limits>

namespace
{
void writeDefaultIfMissing (juce::ValueTree& tree, const juce::Identifier& property, const juce::var& defaultValue)
{
    // A property that exists keeps its value, even an empty one; the default is
    // an ordinary change that the tree's listeners hear.
    if (! tree.hasProperty (property))
        tree.setProperty (property, defaultValue, nullptr);
}
} // namespace

juce::Value KelTreeBinder::propertyValue (juce::ValueTree& tree, const juce::Identifier& property) const
{
    // With undoManager null, its default, writes through this Value leave no undo history.
    return tree.getPropertyAsValue (property, undoManager);
}

void KelTreeBinder::bindComboBox (juce::ValueTree tree, const juce::Identifier& property, int defaultId, juce::ComboBox& box) const
{
    writeDefaultIfMissing (tree, property, defaultId);
    box.getSelectedIdAsValue().referTo (propertyValue (tree, property));
    // The stored id is read back as text, with the whole int range as limits and defaultId to fall
    // back on.
    box.setSelectedId (OutsideNumber::toInt (tree.getProperty (property, defaultId).toString(),
                                             std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), defaultId),
                       juce::sendNotification);
}

void KelTreeBinder::bindButton (juce::ValueTree tree, const juce::Identifier& property, bool defaultOn, juce::Button& button) const
{
    writeDefaultIfMissing (tree, property, defaultOn);
    button.getToggleStateValue().referTo (propertyValue (tree, property));
}

void KelTreeBinder::bindSlider (juce::ValueTree tree, const juce::Identifier& property, float defaultValue,
                                juce::NormalisableRange<double> range, juce::Slider& slider) const
{
    writeDefaultIfMissing (tree, property, (double) defaultValue);
    // The range has to be in place before the binding: a slider limits the value it takes to its
    // current range, so with JUCE's initial 0 to 10 a stored 50 would turn into 10.
    slider.setNormalisableRange (range);
    slider.getValueObject().referTo (propertyValue (tree, property));
    slider.setDoubleClickReturnValue (true, (double) defaultValue, juce::ModifierKeys::altModifier);
}
