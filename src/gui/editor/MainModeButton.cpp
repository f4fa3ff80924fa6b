/*
 * Keeps a pair of radio buttons and a bound tree property on the same 0 or 1 value, with a hidden
 * slider between them. A click travels from buttonClicked() into the slider and so to the
 * property. A change of the slider's value, from either side, queues handleAsyncUpdate(), which
 * sets the buttons again and refreshes the main panel. bindToTree() has to be called before the
 * property takes part.
 */
#include "gui/editor/MainModeButton.h"

#include "core/OutsideNumber.h"
#include "gui/editor/PluginMainPanel.h"

namespace
{
constexpr int modeRadioGroup = 1000;

int limitedMode (double value) { return OutsideNumber::toInt (value, 0, 1, 0); }
} // namespace

MainModeButton::MainModeButton()
{
    const char* texts[] = { "GRID", "STEP" };

    for (size_t i = 0; i < modeButtons.size(); ++i)
    {
        auto& button = modeButtons[i];
        setupModeButton (button, texts[i]);
        button.addListener (this);
        button.onColour = (*palette)[22];
        button.offColour = (*palette)[23];
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
    }

    modeButtons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    modeButtons[1].setConnectedEdges (juce::Button::ConnectedOnLeft);

    // Never shown: it only carries the bound value.
    modeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    modeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

MainModeButton::~MainModeButton()
{
    // AsyncUpdater expects no update to be pending when it is destroyed.
    cancelPendingUpdate();
    modeSlider.getValueObject().removeListener (this);

    for (auto& button : modeButtons)
    {
        button.removeListener (this);
        button.setLookAndFeel (nullptr);
    }
}

void MainModeButton::setupModeButton (AniButton& button, const juce::String& text)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    // The group acts among siblings only, so the number needs to be unique just within this
    // component.
    button.setRadioGroupId (modeRadioGroup);
    button.setLookAndFeel (&look.get());
    button.setClickingTogglesState (true);
    button.getProperties().set ("fontsize", 0.72);
    button.setColour (juce::TextButton::buttonOnColourId, (*palette)[22]);
    button.setColour (juce::TextButton::buttonColourId, (*palette)[23]);
    button.setColour (juce::TextButton::textColourOnId, (*palette)[24]);
    button.setColour (juce::TextButton::textColourOffId, (*palette)[25]);
    button.setTooltip (text == "GRID" ? "Shows the grid sequencer" : "Shows the step sequencer");
}

void MainModeButton::bindToTree (juce::ValueTree tree, const juce::String& property)
{
    binder->bindSlider (tree, property, 0.0f, juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0), modeSlider);
    modeSlider.getValueObject().addListener (this);

    currentMode = limitedMode (modeSlider.getValue());
    // Turning one on switches the other off through the radio group; nothing is sent, so
    // buttonClicked() does not write the value back.
    modeButtons[(size_t) currentMode].setToggleState (true, juce::dontSendNotification);
}

void MainModeButton::buttonClicked (juce::Button*)
{
    // In a radio group a click cannot switch the active button off, so one of the two is on here.
    for (size_t i = 0; i < modeButtons.size(); ++i)
    {
        if (modeButtons[i].getToggleState())
        {
            modeSlider.setValue ((double) i, juce::sendNotificationSync);
            currentMode = (int) i;
            return;
        }
    }
}

void MainModeButton::sliderValueChanged (juce::Slider*)
{
    // Several changes before the message loop runs end in a single update, which reads the newest
    // value.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void MainModeButton::valueChanged (juce::Value&)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void MainModeButton::handleAsyncUpdate()
{
    const int mode = limitedMode (modeSlider.getValue());

    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i].setToggleState ((int) i == mode, juce::dontSendNotification);

    currentMode = mode;

    if (auto* mainPanel = findParentComponentOfClass<PluginMainPanel>())
        mainPanel->showStepModeBackground();
}

void MainModeButton::resized()
{
    // At width 101, w is 99 and each button is 49 wide, at x = 1 and x = 50; the rounding loss
    // stays at the right edge.
    const int w = juce::jmax (0, getWidth() - 2);
    const int bw = (int) (w * 0.5);
    modeButtons[0].setBounds (1, 0, bw, getHeight());
    modeButtons[1].setBounds (1 + bw, 0, bw, getHeight());
}
