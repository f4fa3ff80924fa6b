#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Binds combo boxes, buttons and sliders to one property of a state tree so
// that each follows the other. A missing property first receives the control's
// default, so every bound property is in the state once the editor has opened.
// Shared process-wide through juce::SharedResourcePointer<KelTreeBinder>.
//
// Bound controls write the tree without undo records: step edits are too many
// and too small to be worth undoing one by one.
class KelTreeBinder
{
public:
    KelTreeBinder() = default;

    // Selects the stored id (or defaultId) with notification, so the box's
    // listeners hear the stored value at once.
    void bindComboBox (juce::ValueTree tree, const juce::Identifier& property, int defaultId, juce::ComboBox& box) const;

    void bindButton (juce::ValueTree tree, const juce::Identifier& property, bool defaultOn, juce::Button& button) const;

    // Gives the slider the range and a return to defaultValue on a double
    // click or an Alt-click.
    void bindSlider (juce::ValueTree tree, const juce::Identifier& property, float defaultValue,
                     juce::NormalisableRange<double> range, juce::Slider& slider) const;

    // Number of modulation sources of the grid voices, read by their panels.
    static constexpr int numModSources = 15;

    juce::UndoManager* undoManager = nullptr;

private:
    juce::Value propertyValue (juce::ValueTree& tree, const juce::Identifier& property) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelTreeBinder)
};
