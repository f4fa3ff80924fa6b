#include "gui/step/PatternBankButton.h"

#include "gui/widgets/KelSetupSteps.h"

PatternSelectorRow::PatternSelectorRow (float share) : widthShare (share)
{
    choiceSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    choiceSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

PatternSelectorRow::~PatternSelectorRow()
{
    cancelPendingUpdate();
    choiceSlider.getValueObject().removeListener (this);
    choiceSlider.removeListener (this);
    attachment.reset();

    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void PatternSelectorRow::addButton (std::unique_ptr<AniButton> button, const juce::String& text, SetupStep setup)
{
    auto& b = *button;
    const int index = (int) buttons.size();
    buttons.push_back (std::move (button));

    setup (*this, *bankLook, *palette, b, text);
    b.onColour = (*palette)[22];
    b.offColour = (*palette)[23];
    b.onAmount = 0.2f;
    b.offAmount = 0.09f;
    b.addListener (this);

    // Joined inside the row: only the row's two outer ends are rounded. The
    // neighbour to the right is added later, so the previous button learns
    // of it now.
    if (index > 0)
    {
        b.setConnectedEdges (juce::Button::ConnectedOnLeft);
        auto& previous = *buttons[(size_t) index - 1];
        previous.setConnectedEdges (previous.getConnectedEdgeFlags() | juce::Button::ConnectedOnRight);
    }
}

void PatternSelectorRow::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    choiceSlider.getValueObject().removeListener (this);
    choiceSlider.removeListener (this);
    attachment.reset();

    parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, choiceSlider);
    choiceSlider.getValueObject().addListener (this);
    choiceSlider.addListener (this);

    lightOnly (juce::jlimit (0, getNumButtons() - 1, (int) choiceSlider.getValue()));
}

void PatternSelectorRow::lightOnly (int index)
{
    for (int i = 0; i < getNumButtons(); ++i)
        buttons[(size_t) i]->setToggleState (i == index, juce::dontSendNotification);

    currentIndex = index;
}

void PatternSelectorRow::resized()
{
    const int n = getNumButtons();
    const int w = juce::jmax (0, getWidth() - 2);
    const int c = (int) ((float) w * widthShare);
    const int x0 = 1 + (int) ((float) (w - n * c) * 0.5f);

    for (int i = 0; i < n; ++i)
        buttons[(size_t) i]->setBounds (x0 + i * c, 0, c, getHeight());
}

void PatternSelectorRow::buttonClicked (juce::Button*)
{
    // A click on an unlit button first switches the lit one off, which calls
    // here with no button on; only the click that leaves one on counts.
    for (int i = 0; i < getNumButtons(); ++i)
    {
        if (! buttons[(size_t) i]->getToggleState())
            continue;

        if (parameter != nullptr && (int) choiceSlider.getValue() != i)
        {
            parameter->beginChangeGesture();
            choiceSlider.setValue (i, juce::sendNotificationSync);
            parameter->endChangeGesture();
        }

        currentIndex = i;
        return;
    }
}

void PatternSelectorRow::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void PatternSelectorRow::valueChanged (juce::Value&)
{
    triggerAsyncUpdate();
}

void PatternSelectorRow::handleAsyncUpdate()
{
    // The attachment keeps the slider inside the parameter's range; anything
    // else (an unattached row) lights nothing rather than a button that is
    // not there.
    const int v = (int) choiceSlider.getValue();

    if (juce::isPositiveAndBelow (v, getNumButtons()))
        lightOnly (v);
}

//==============================================================================
PatternBankButton::PatternBankButton() : PatternSelectorRow (0.245f)
{
    for (const char* text : { "A", "B", "C", "D" })
        addButton (std::make_unique<AniButton>(), text, kelsetup::bankButton);
}

PatternButton::PatternButton() : PatternSelectorRow (0.122f)
{
    for (int i = 0; i < numPatterns; ++i)
        addButton (std::make_unique<SnapButtonBase> (i), juce::String (i + 1), kelsetup::patternButton);
}
