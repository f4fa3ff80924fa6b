#pragma once

#include "gui/look/KelCLAF_Numbox.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

// A rotary control for one value of the state tree, with room for up to
// three modulation slots beside it. For now the knob alone: the slots, their
// sources and amounts come with the modulatable knobs themselves.
class KelModulatableKnob : public KelGuiBase
{
public:
    KelModulatableKnob();
    ~KelModulatableKnob() override;

    // Binds the knob to a property of the tree (its default written once
    // when missing).
    void attachToTree (juce::ValueTree tree, const juce::String& parameterId, float defaultValue,
                       juce::NormalisableRange<double> range);

    // Sets the knob's value with notification.
    void setValue (double value);

    void resized() override;

private:
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

public:
    AniSlider mainKnob;
    juce::Label label;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelModulatableKnob)
};
