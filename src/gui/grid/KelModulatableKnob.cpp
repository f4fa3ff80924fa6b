#include "gui/grid/KelModulatableKnob.h"

KelModulatableKnob::KelModulatableKnob()
{
    mainKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    addAndMakeVisible (mainKnob);
}

void KelModulatableKnob::attachToTree (juce::ValueTree tree, const juce::String& parameterId, float defaultValue,
                                       juce::NormalisableRange<double> range)
{
    binder->bindSlider (tree, parameterId, defaultValue, range, mainKnob);
}

void KelModulatableKnob::setValue (double value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);
}

void KelModulatableKnob::resized()
{
    mainKnob.setBounds (getLocalBounds());
}
