#include "gui/master/MasterControlSetup.h"

#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"

void setupButton (juce::TextButton& button, const juce::String& text, float fontSize, float cornerFactor,
                  juce::Colour buttonOn, juce::Colour buttonOff, juce::Colour textOn, juce::Colour textOff,
                  juce::Component& parent)
{
    setupTextButton (button, text, true, fontSize, cornerFactor, buttonOn, buttonOff, textOn, textOff, parent);
}

void setupRotaryKnobWithTextBox (juce::Slider& knob, const juce::String& name, juce::Colour text, juce::Colour thumb,
                                 juce::Colour textBoxOutline, float fontSize, juce::Component& parent)
{
    setupRotaryKnob (knob, name, thumb, textBoxOutline, fontSize, parent);
    knob.setName (name);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 40, 20);
    knob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::textBoxTextColourId, text);
}
