#include "standalone/StandaloneTransportBar.h"

#include <cmath>

namespace
{
const juce::Colour barBackground (0xff1d1f22);
const juce::Colour barEdge (0xff000000);
const juce::Colour controlFace (0xff2d3035);
const juce::Colour playingFace (0xff2f7d4a);
const juce::Colour tempoFill (0xff35526e);
const juce::Colour brightText (0xffe4e6e8);
const juce::Colour dimText (0xff8b9096);

constexpr int positionRefreshHz = 30;

// As the look's buttons round theirs, so the tempo box sits beside Play as
// its like.
constexpr float cornerSize = 6.0f;
} // namespace

StandaloneTransportBar::StandaloneTransportBar (StandaloneTransport& transportToControl, juce::PropertySet* settingsToUse)
    : transport (transportToControl), settings (settingsToUse)
{
    // The kept tempo is taken before the controls show it. The transport
    // always starts stopped, as a host opens a project: the restored project
    // is still loading its samples when the first blocks run, so a launch
    // that played at once would start with a broken bar.
    if (settings != nullptr)
    {
        transport.setTempo (tempoFromSettings (settings->getValue (tempoKey)));
        settings->removeValue (stalePlayingKey);
    }

    // The space bar belongs to the window: neither control keeps the focus.
    playButton.setWantsKeyboardFocus (false);
    playButton.setClickingTogglesState (false);
    playButton.setColour (juce::TextButton::buttonColourId, controlFace);
    playButton.setColour (juce::TextButton::buttonOnColourId, playingFace);
    playButton.setColour (juce::TextButton::textColourOffId, brightText);
    playButton.setColour (juce::TextButton::textColourOnId, brightText);
    playButton.onClick = [this] { togglePlay(); };
    addAndMakeVisible (playButton);

    // A drag moves the tempo from where it was by half a BPM a pixel, not to
    // where the mouse went down (the bar is far narrower than the range); a
    // click without a drag opens the text for typing.
    tempoSlider.setSliderStyle (juce::Slider::LinearBar);
    tempoSlider.setRange (StandaloneTransport::minimumTempo, StandaloneTransport::maximumTempo, 0.1);
    tempoSlider.setSliderSnapsToMousePosition (false);
    tempoSlider.setMouseDragSensitivity (2 * (int) (StandaloneTransport::maximumTempo - StandaloneTransport::minimumTempo));
    tempoSlider.setDoubleClickReturnValue (true, StandaloneTransport::defaultTempo);
    tempoSlider.setTextValueSuffix (" BPM");
    tempoSlider.textFromValueFunction = [] (double bpm)
    {
        const auto whole = juce::roundToInt (bpm);
        return std::abs (bpm - whole) < 0.05 ? juce::String (whole) : juce::String (bpm, 1);
    };
    tempoSlider.setWantsKeyboardFocus (false);
    // The bar draws the box and its fill (paint): the slider's own bar is a
    // bare rectangle with no edge, which reads as a progress bar.
    tempoSlider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    tempoSlider.setColour (juce::Slider::textBoxTextColourId, brightText);
    tempoSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // The text box's editor takes its background from this (not quite
    // opaque); over the box's face, which is all the bar draws while the
    // tempo is typed, it keeps the box one colour.
    tempoSlider.setColour (juce::Slider::textBoxBackgroundColourId, controlFace);
    tempoSlider.setValue (transport.getRequestedTempo(), juce::dontSendNotification);
    tempoSlider.onValueChange = [this] { tempoChanged(); };
    addAndMakeVisible (tempoSlider);

    positionLabel.setColour (juce::Label::textColourId, brightText);
    positionLabel.setText (positionText (transport.getBarAndBeat()), juce::dontSendNotification);
    addAndMakeVisible (positionLabel);

    spaceHint.setColour (juce::Label::textColourId, dimText);
    spaceHint.setJustificationType (juce::Justification::centredRight);
    spaceHint.setText ("Space: Play/Stop", juce::dontSendNotification);
    addAndMakeVisible (spaceHint);

    showPlayState();
}

StandaloneTransportBar::~StandaloneTransportBar()
{
    stopTimer();
}

void StandaloneTransportBar::togglePlay()
{
    if (transport.isPlayRequested())
        transport.stop();
    else
        transport.play();

    showPlayState();
}

juce::Label* StandaloneTransportBar::tempoTextBox() const
{
    for (auto* child : tempoSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

double StandaloneTransportBar::tempoFromSettings (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789."))
        return StandaloneTransport::defaultTempo;

    return juce::jlimit (StandaloneTransport::minimumTempo, StandaloneTransport::maximumTempo, trimmed.getDoubleValue());
}

juce::String StandaloneTransportBar::positionText (StandaloneTransport::BarAndBeat position)
{
    return "Bar " + juce::String (position.bar) + "  Beat " + juce::String (position.beat);
}

//==============================================================================
void StandaloneTransportBar::paint (juce::Graphics& g)
{
    g.fillAll (barBackground);
    g.setColour (barEdge);
    g.fillRect (getLocalBounds().removeFromBottom (1));

    const auto box = tempoSlider.getBounds().toFloat().reduced (0.5f);
    juce::Path outline;
    outline.addRoundedRectangle (box, cornerSize);

    g.setColour (controlFace);
    g.fillPath (outline);

    // While a tempo is typed the value's bar is left out: it is the value
    // being replaced.
    const auto* textBox = tempoTextBox();
    if (textBox == nullptr || ! textBox->isBeingEdited())
    {
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (outline);
        g.setColour (tempoFill);
        g.fillRect (box.withWidth (box.getWidth() * (float) tempoSlider.valueToProportionOfLength (tempoSlider.getValue())));
    }
    g.setColour (findColour (juce::ComboBox::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void StandaloneTransportBar::resized()
{
    auto area = getLocalBounds().reduced (8, 4).withTrimmedBottom (1);

    playButton.setBounds (area.removeFromLeft (64));
    area.removeFromLeft (8);
    tempoSlider.setBounds (area.removeFromLeft (112));
    area.removeFromLeft (12);
    positionLabel.setBounds (area.removeFromLeft (120));
    spaceHint.setBounds (area);
}

//==============================================================================
void StandaloneTransportBar::timerCallback()
{
    if (! isShowing())
        return;

    positionLabel.setText (positionText (transport.getBarAndBeat()), juce::dontSendNotification);

    if (playButton.getToggleState() != transport.isPlayRequested())
        showPlayState();
}

void StandaloneTransportBar::updateTimer()
{
    if (isShowing())
        startTimerHz (positionRefreshHz);
    else
        stopTimer();
}

void StandaloneTransportBar::showPlayState()
{
    const bool playing = transport.isPlayRequested();
    playButton.setToggleState (playing, juce::dontSendNotification);
    playButton.setButtonText (playing ? "Stop" : "Play");
}

void StandaloneTransportBar::tempoChanged()
{
    transport.setTempo (tempoSlider.getValue());
    repaint (tempoSlider.getBounds());

    if (settings != nullptr)
        settings->setValue (tempoKey, transport.getRequestedTempo());
}
