/*
 * Turns three radio buttons into an editor for one stored number, with a slider as the go-between.
 * A click goes from button to slider and on to whatever the slider is bound to; an outside change
 * arrives at the slider, restarts a short timer, and only then moves the buttons. selectedIndex is
 * shared by both paths and tells them whether there is anything to do. Subclasses supply texts,
 * sizes and look, and must bind the slider before the buttons show a stored value.
 */
#include "gui/widgets/ChoiceButtons.h"

#include "core/OutsideNumber.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>

namespace
{
const juce::Identifier choiceIndexProperty { "index" };

// The stored index comes from a preset, the host or the tree: anything that
// is not one of the three choices shows the nearest one.
int choiceIndexOf (double value)
{
    return OutsideNumber::toInt (value, 0, ChoiceButtonBase::numChoices - 1, 0);
}
} // namespace

ChoiceButtonBase::ChoiceButtonBase (const Style& s, std::unique_ptr<LookHolder> lookHolder)
    : style (s), look (std::move (lookHolder))
{
    for (int i = 0; i < numChoices; ++i)
    {
        auto& b = buttons[(size_t) i];
        // Four palette entries in a row serve each style: a first position of 22 reads 22 for on,
        // 23 for off, 24 for text on and 25 for text off.
        const auto on = (*palette)[style.firstPaletteColour];
        const auto off = (*palette)[style.firstPaletteColour + 1];

        setupChoiceButton (b, style.texts[(size_t) i], style.fontSize, style.cornerFactor, radioGroup, on, off,
                           (*palette)[style.firstPaletteColour + 2], (*palette)[style.firstPaletteColour + 3], *this);
        b.setLookAndFeel (look->get());
        // The button carries its own index, so buttonClicked can tell which choice it stands for
        // without searching the array.
        b.getProperties().set (choiceIndexProperty, i);

        b.onColour = on;
        b.offColour = off;
        b.onAmount = 0.2f;
        b.offAmount = 0.09f;

        b.onClick = [this, &b] { buttonClicked (&b); };
        b.setTooltip (style.tooltips[(size_t) i]);
    }

    using Edge = juce::Button::ConnectedEdgeFlags;
    const int before = style.column ? Edge::ConnectedOnTop : Edge::ConnectedOnLeft;
    const int after = style.column ? Edge::ConnectedOnBottom : Edge::ConnectedOnRight;
    // The outer buttons join a neighbour on one side only, the middle one on both; the style's
    // direction decides which sides those are.
    buttons[0].setConnectedEdges (after);
    buttons[1].setConnectedEdges (before | after);
    buttons[2].setConnectedEdges (before);

    choiceSlider.setName ("ClockType");
    choiceSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    choiceSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

ChoiceButtonBase::~ChoiceButtonBase()
{
    stopTimer (followTimer);
    choiceSlider.getValueObject().removeListener (this);

    // The buttons do not own their look, so they let go of it before the holder and its shared
    // reference are destroyed.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void ChoiceButtonBase::bindToTree (juce::ValueTree tree, KelTreeBinder& treeBinder, const juce::String& property)
{
    treeBinder.bindSlider (tree, property, 0.0f, { 0.0, 2.0, 1.0, 1.0 }, choiceSlider);
    // Listening starts after the binding, and the stored choice is then shown directly, without
    // waiting for the follow delay.
    choiceSlider.getValueObject().addListener (this);
    showStoredIndex();
}

void ChoiceButtonBase::showStoredIndex()
{
    selectedIndex = choiceIndexOf (choiceSlider.getValue());
    // Without a notification onClick does not run, so showing a value never writes it back. The
    // radio group clears the other two buttons.
    buttons[(size_t) selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void ChoiceButtonBase::buttonClicked (juce::Button* b)
{
    // A radio button that goes off can also report a click; only the one now on counts as the
    // choice.
    if (b == nullptr || ! b->getToggleState())
        return;

    const int index = (int) b->getProperties()[choiceIndexProperty];

    // A click on the button that is already on writes nothing.
    if (index == selectedIndex || index < 0)
        return;

    // Set before the slider moves, so the follow timer that this change starts finds the index
    // already equal and leaves the buttons alone.
    selectedIndex = index;
    choiceSlider.setValue ((double) index, juce::sendNotificationSync);
    choiceMade();
}

void ChoiceButtonBase::sliderValueChanged (juce::Slider*)
{
    startTimer (followTimer, followDelayMs);
}

void ChoiceButtonBase::valueChanged (juce::Value&)
{
    // Starting a running timer restarts its countdown: changes at 0, 40 and 80 ms lead to one
    // update, at about 180 ms.
    startTimer (followTimer, followDelayMs);
}

void ChoiceButtonBase::timerCallback (int timerId)
{
    if (timerId != followTimer)
        return;

    // Fractions are cut, not rounded, so 1.9 selects 1. Negative whole parts and non-finite values
    // leave the current choice as it is.
    const auto cut = std::trunc (choiceSlider.getValue());

    if (std::isfinite (cut) && cut >= 0.0)
    {
        const int index = choiceIndexOf (cut);

        if (index != selectedIndex)
        {
            selectedIndex = index;
            // The radio group turns the other two off.
            buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
        }
    }

    // The timer would repeat by itself; stopping it here makes it fire once per burst.
    stopTimer (followTimer);
}

void ChoiceButtonBase::resized()
{
    const int w = juce::jmax (getWidth() - 2, 0);
    const int h = juce::jmax (getHeight() - 2, 0);

    if (style.column)
    {
        const int b = h * style.sharePerMille / 1000;
        // Centres the three buttons in what the share leaves over. With height 102 and 320 per
        // mille, h is 100, b is 32 and y0 is 3, so the buttons start at 3, 35 and 67.
        const int y0 = 1 + (h - 3 * b) / 2;

        for (int i = 0; i < numChoices; ++i)
            buttons[(size_t) i].setBounds (1, y0 + i * b, w, b);
    }
    else
    {
        const int b = w * style.sharePerMille / 1000;
        const int x0 = 1 + (w - 3 * b) / 2;

        for (int i = 0; i < numChoices; ++i)
            buttons[(size_t) i].setBounds (x0 + i * b, 1, b, h);
    }
}

//==============================================================================
OdDistModeButton::OdDistModeButton()
    : ChoiceButtonBase ({ { "OverDrive", "Distortion", "Saturation" },
                          { "Overdrive", "Distortion", "Saturation" },
                          0.7f, 2.0f, 22, true, 320 },
                        std::make_unique<SharedLook<kelwidgetlooks::ConnectButton>>())
{
}

void OdDistModeButton::attachToTree (juce::ValueTree tree, KelTreeBinder& treeBinder, const juce::String& property)
{
    bindToTree (tree, treeBinder, property);
}

FilterTypeButton2::FilterTypeButton2()
    : ChoiceButtonBase ({ { "LP", "BP", "HP" },
                          { "Lowpass", "Bandpass", "Highpass" },
                          0.8f, 2.0f, 22, false, 330 },
                        std::make_unique<SharedLook<kelwidgetlooks::ConnectButton>>())
{
}

void FilterTypeButton2::attachToTree (juce::ValueTree tree, const juce::String& property)
{
    bindToTree (tree, *binder, property);
}

ClockTypeButton::ClockTypeButton()
    : ChoiceButtonBase ({ { "N", "T", "D" },
                          { "The clock becomes normal notes", "The clock becomes triplet notes",
                            "The clock becomes dotted notes" },
                          0.91f, 1.0f, 26, false, 333 },
                        std::make_unique<SharedLook<kelwidgetlooks::DirButton>>())
{
}

ClockTypeButton::~ClockTypeButton()
{
    // The timer and the attachment both work on the base class's slider, so they end here, while
    // it still exists.
    stopTimer (followTimer);
    attachment.reset();
}

void ClockTypeButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old attachment goes first; otherwise the new one would be built while both were tied to
    // the same slider.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, choiceSlider);
    showStoredIndex();
    choiceSlider.getValueObject().addListener (this);
}

void ClockTypeButton::choiceMade()
{
    // Reached only from a click, not from host changes. The message is posted, so the parent
    // handles it after the click has returned.
    if (auto* parent = getParentComponent())
        parent->postCommandMessage (parentRefreshCommand);
}
