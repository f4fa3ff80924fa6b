/*
 * Draws the unit row and keeps three things in step: the lit button, the hidden unitSlider and the
 * host parameter attached to it. A click goes from buttonClicked into the slider, whose attachment
 * writes the parameter, and then switches the shown unit display. A change from outside arrives at
 * the slider first, passes through valueChanged to handleAsyncUpdate and ends in lightButton,
 * which changes toggles silently so that it never re-enters buttonClicked.
 */
#include "gui/slicer/SlicerUnitSelButton.h"

#include "gui/editor/PluginMainPanel.h"
#include "gui/look/KelControlProps.h"

#include <cmath>

namespace
{
constexpr int unitButtonRadioGroup = 1000;
}

SlicerUnitSelButton::SlicerUnitSelButton()
    : backgroundColour ((*palette)[2])
{
    unitSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    unitSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    for (int i = 0; i < slicerunits::numUnits; ++i)
    {
        auto& button = buttons[(size_t) i];
        const auto unitColour = slicerunits::colourOf (*palette, i);
        // Keeping ten elevenths of the distance to white brightens the colour slightly: a channel
        // of 100 becomes 255 - 155 * 0.909 = 114.
        const auto lightened = slicerunits::towardsWhite (unitColour, 0.9090909f);
        const auto offColour = juce::Colour (0xff28292a);

        addAndMakeVisible (button);
        button.setButtonText ("0");
        button.setRadioGroupId (unitButtonRadioGroup);
        button.setLookAndFeel (&look.get());
        button.setClickingTogglesState (true);
        button.setTooltip ("Selects the slicer unit");
        button.getProperties().set (kelprops::fontsize, 0.72);
        button.getProperties().set (kelprops::bgcolor, colourPropertyText (backgroundColour));
        button.setColour (juce::TextButton::buttonOnColourId, lightened);
        button.setColour (juce::TextButton::buttonColourId, offColour);
        button.setColour (juce::TextButton::textColourOnId, unitColour);
        button.setColour (juce::TextButton::textColourOffId, unitColour);
        button.onColour = lightened;
        button.offColour = offColour;
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
        button.addListener (this);
    }
}

SlicerUnitSelButton::~SlicerUnitSelButton()
{
    cancelPendingUpdate();
    unitSlider.getValueObject().removeListener (this);
    attachment.reset();

    for (auto& button : buttons)
    {
        button.removeListener (this);
        // The shared look is declared after the buttons, so it is released before they are
        // destroyed; they must let go of it here.
        button.setLookAndFeel (nullptr);
    }
}

void SlicerUnitSelButton::attachToParameter (juce::AudioProcessorValueTreeState& parameters,
                                             const juce::String& parameterId)
{
    // The old attachment goes first, or both would sit on unitSlider while the new one loads its
    // value, and that value could be written to the old parameter.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId,
                                                                                        unitSlider);
    unitSlider.getValueObject().addListener (this);

    const auto value = unitSlider.getValue();
    // Here a value out of range is clamped, so that one button is always lit after binding: 9
    // lights button 7.
    lightButton (std::isfinite (value) ? juce::jlimit (0, slicerunits::numUnits - 1, (int) value) : 0);
}

void SlicerUnitSelButton::lightButton (int unit)
{
    for (int i = 0; i < slicerunits::numUnits; ++i)
        buttons[(size_t) i].setToggleState (i == unit, juce::dontSendNotification);

    selectedUnit = unit;
}

void SlicerUnitSelButton::buttonClicked (juce::Button*)
{
    int clicked = -1;
    for (int i = 0; i < slicerunits::numUnits && clicked < 0; ++i)
        if (buttons[(size_t) i].getToggleState())
            clicked = i;

    // The radio group switches the old button off before the new one on, and that can arrive here
    // as a click of its own while nothing is lit.
    if (clicked < 0)
        return;

    unitSlider.setValue ((double) clicked, juce::sendNotificationSync);
    // Must be set before showUnitTab is called, as the unit to show is read back through
    // getSelectedUnit.
    selectedUnit = clicked;

    if (auto* mainPanel = findParentComponentOfClass<PluginMainPanel>())
        mainPanel->slicerMainPanel.showUnitTab (mainPanel->unitSelButton.getSelectedUnit());
}

void SlicerUnitSelButton::valueChanged (juce::Value&)
{
    // Several changes before the next message collapse into one update, which reads the slider's
    // latest value.
    triggerAsyncUpdate();
}

void SlicerUnitSelButton::handleAsyncUpdate()
{
    const auto value = unitSlider.getValue();

    // Whatever the host sends, only a unit lights a button.
    if (! std::isfinite (value) || ! slicerunits::isUnit ((int) value))
        return;

    lightButton ((int) value);
}

void SlicerUnitSelButton::updateLoadedMarks()
{
    if (auto* mainPanel = findParentComponentOfClass<PluginMainPanel>())
        setLoadedMarks (mainPanel->getUnitsLoaded());
}

void SlicerUnitSelButton::setLoadedMarks (const std::array<bool, slicerunits::numUnits>& loaded)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setButtonText (loaded[i] ? "1" : "0");
}

void SlicerUnitSelButton::resized()
{
    // A button fills the middle 80% of its slot: at width 400 a slot is 50, so button 2 starts at
    // 105 and is 40 wide.
    const auto slot = (float) getWidth() / (float) slicerunits::numUnits;
    const int height = juce::jmax (getHeight() - 2, 0);

    for (int i = 0; i < slicerunits::numUnits; ++i)
        buttons[(size_t) i].setBounds (juce::roundToInt ((float) i * slot + 0.1f * slot), 1,
                                       juce::roundToInt (0.8f * slot), height);
}
