#pragma once

#include "standalone/StandaloneTransport.h"
#include "standalone/StandaloneTransportBar.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The Standalone's window: the framework's Standalone window, with its
// plug-in holder (audio and MIDI devices, the Options menu, the kept state),
// and our transport. The transport's bar sits between the title bar and the
// plug-in's editor; the window grows by the bar, so the editor keeps its
// size. The transport is the processor's play head and moves on after every
// block the holder's player renders; the space bar plays and stops it.
class StandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    // The settings (the audio settings' and the transport's) outlive the window.
    StandaloneWindow (const juce::String& title, juce::PropertySet* settings);
    ~StandaloneWindow() override;

    juce::BorderSize<int> getContentComponentBorder() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    // "Reset to default state" in the Options menu makes a new processor and
    // a new editor: the new processor gets the transport before it plays.
    void childrenChanged() override;
    void attachPlayHead();
    void keepOnScreen();

    StandaloneTransport transport;
    StandaloneTransportBar transportBar;
    bool barInBorder = false;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindow)
};
