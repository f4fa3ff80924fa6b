#pragma once

#include "standalone/StandaloneTransport.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The Standalone window's transport strip, below the title bar and outside
// the plug-in's editor: Play/Stop, the tempo (typed, or dragged left and
// right) and where the transport stands in bars and beats.
//
// The tempo is kept in the Standalone's own settings beside its audio
// settings; the bar takes it back when it is made. The transport starts
// stopped at every launch.
class StandaloneTransportBar : public juce::Component,
                               private juce::Timer
{
public:
    static constexpr int height = 32;

    // The settings may be null (nothing is kept then); both outlive the bar.
    StandaloneTransportBar (StandaloneTransport& transportToControl, juce::PropertySet* settingsToUse);
    ~StandaloneTransportBar() override;

    // What the Play/Stop button and the space bar do.
    void togglePlay();

    static constexpr const char* tempoKey = "transportTempo";
    // Earlier versions kept the play state under this key; it is removed
    // from the settings when found.
    static constexpr const char* stalePlayingKey = "transportPlaying";

    // A tempo as the settings file gives it: a number, limited to the
    // transport's range; anything else is the default.
    static double tempoFromSettings (const juce::String& text);

    // "Bar 3  Beat 2".
    static juce::String positionText (StandaloneTransport::BarAndBeat position);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton playButton;
    juce::Slider tempoSlider;
    juce::Label positionLabel, spaceHint;

    // The tempo's text box, which a click opens for typing. The slider makes
    // it, and makes it anew when the look changes, so it is looked up each
    // time; null only for a slider without one.
    juce::Label* tempoTextBox() const;

private:
    void timerCallback() override;
    void visibilityChanged() override { updateTimer(); }
    void parentHierarchyChanged() override { updateTimer(); }
    void updateTimer();
    void showPlayState();
    void tempoChanged();

    StandaloneTransport& transport;
    juce::PropertySet* settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneTransportBar)
};
