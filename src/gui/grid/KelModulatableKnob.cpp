#include "gui/grid/KelModulatableKnob.h"

#include "gui/look/KelControlProps.h"

KelModulatableKnob::KelModulatableKnob()
{
    setupRotaryKnob (mainKnob, {}, juce::Colour (0x30d0d0d0), juce::Colour (0xff707070), 0.62f, *this);
    mainKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    mainKnob.setLookAndFeel (&numboxLook.get());
}

KelModulatableKnob::~KelModulatableKnob()
{
    mainKnob.setLookAndFeel (nullptr);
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
