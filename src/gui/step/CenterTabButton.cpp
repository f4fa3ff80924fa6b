/*
 * Keeps a row of tabs in step with one stored number, carried by the hidden bankSlider. A click
 * writes the slider; its listener and the listener on its value object both lead to
 * handleAsyncUpdate, which relights the row and tells the main panel. Because changes made
 * elsewhere reach the value object too, every source takes that same last step.
 */
#include "gui/step/CenterTabButton.h"

#include "gui/step/StepMode_MainPanel.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>

namespace
{
const juce::Identifier centreTabKey { "Z_f" };
constexpr int firstCentreTabWidth = 18, otherCentreTabWidth = 17;
} // namespace

// Limits before the cast, as casting a huge double to int is undefined. The fraction is cut off:
// 2.7 gives 2, -3 gives 0 and 9 gives 5.
int centreTabFromValue (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    return (int) juce::jlimit (0.0, (double) (CenterTabButton::numTabs - 1), value);
}

CenterTabButton::CenterTabButton() : bankSlider ("Bank")
{
    bankSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    bankSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 20, 20);
    bankSlider.addListener (this);

    for (int i = 0; i < numTabs; ++i)
    {
        auto& button = tabButtons[(size_t) i];
        kelsetup::tabButton (*this, look.get(), *palette, button, juce::String (i));

        button.onColour = (*palette)[22];
        button.offColour = (*palette)[23];
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
        button.addListener (this);

        button.setTooltip (i == 0 ? juce::String ("Step FX panel")
                                  : "Edits parameters of sampler Track " + juce::String (i));

        // The end tabs have no neighbour on their outer side, so that side stays unconnected; all
        // of them join what lies below.
        const int edges = i == 0 ? juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom
                        : i == numTabs - 1 ? juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom
                                           : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                                 | juce::Button::ConnectedOnBottom;
        button.setConnectedEdges (edges);
    }
}

CenterTabButton::~CenterTabButton()
{
    cancelPendingUpdate();
    bankSlider.getValueObject().removeListener (this);
    bankSlider.removeListener (this);

    for (auto& button : tabButtons)
    {
        button.removeListener (this);
        button.setLookAndFeel (nullptr);
    }
}

void CenterTabButton::setModelTree (juce::ValueTree model)
{
    const auto stepTree = model.getChildWithName ("stepmodetree");

    if (stepTree.isValid())
        binder->bindSlider (stepTree, centreTabKey, 0.0f, juce::NormalisableRange<double> (0.0, 5.0, 1.0, 1.0),
                            bankSlider);

    // Listening to the value itself hears changes the slider never reports:
    // another row's click, a preset, undo.
    bankSlider.getValueObject().addListener (this);
    // Read after binding, so that the stored tab is lit and not the slider's initial one.
    lightTab (centreTabFromValue (bankSlider.getValue()));
}

void CenterTabButton::setSelectedTab (int index)
{
    // The slider's listeners stay silent, but its value object still reports the change later, and
    // through valueChanged the main panel then follows. Reading the value back limits a bad index.
    bankSlider.setValue ((double) index, juce::dontSendNotification);
    lightTab (centreTabFromValue (bankSlider.getValue()));
}

// The index is used unchecked, so callers pass it through centreTabFromValue first.
void CenterTabButton::lightTab (int index)
{
    selectedTab = index;
    tabButtons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void CenterTabButton::resized()
{
    const int h = juce::jmax (0, getHeight() - 2);
    int x = 0;

    for (int i = 0; i < numTabs; ++i)
    {
        // The first tab is one pixel wider, so tab 1 starts at 18 and tab 2 at 35.
        const int w = i == 0 ? firstCentreTabWidth : otherCentreTabWidth;
        tabButtons[(size_t) i].setBounds (x, 1, w, h);
        x += w;
    }
}

void CenterTabButton::buttonClicked (juce::Button*)
{
    for (int i = 0; i < numTabs; ++i)
    {
        if (tabButtons[(size_t) i].getToggleState())
        {
            // Notifying asynchronously lets the click finish before the main panel changes what it
            // shows.
            bankSlider.setValue ((double) i, juce::sendNotificationAsync);
            selectedTab = i;
            return;
        }
    }
}

void CenterTabButton::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void CenterTabButton::valueChanged (juce::Value&)
{
    // One click can report through both listeners; the pending update merges them into a single
    // call.
    triggerAsyncUpdate();
}

void CenterTabButton::handleAsyncUpdate()
{
    const int t = centreTabFromValue (bankSlider.getValue());

    for (int i = 0; i < numTabs; ++i)
        tabButtons[(size_t) i].setToggleState (i == t, juce::dontSendNotification);

    selectedTab = t;

    // Tab 0 becomes track -1, which stands for no track, and tab 3 becomes track 2.
    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->selectEditTrack (t - 1, true);
}
