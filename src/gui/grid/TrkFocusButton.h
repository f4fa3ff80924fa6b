#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

// A grid track's focus and name button: it shows the track's name, a left
// click focuses the track, a right click opens the rename window. Its text
// button fills it and takes no mouse input of its own; the hover fade
// brightens its two colours.
class TrkFocusButton : public juce::Component,
                       public HoverFadeTimer
{
public:
    explicit TrkFocusButton (int track);
    ~TrkFocusButton() override;

    // Shows the name and stores it as the enclosing track unit's name.
    void applyName (const juce::String& name);

    // Shows a name, its text made smaller when a long name would not fit.
    void showName (const juce::String& name);

    // Opens the rename window beside the button (inside an editor only).
    void openRenameWindow();

    juce::TextButton& getButton() noexcept { return button; }
    int getTrack() const noexcept { return track; }

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Colour onBase { 0xff6a6b6d }, offBase { 0xff28292a };
    float onAmount = 0.2f, offAmount = 0.09f;

private:
    void startHover (bool out);
    void fitText();
    void showFade (float value) override;
    void fadeEnded() override;

    juce::SharedResourcePointer<KelCLAF_FlatButton> look;
    const int track;
    juce::TextButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkFocusButton)
};

// The rename window of a grid track: a caption and a one-line editor whose
// return key renames the track (an empty text changes nothing) and closes
// the window.
class TrkRenameWndw : public juce::Component
{
public:
    static inline const juce::String caption { "Track name" };

    explicit TrkRenameWndw (TrkFocusButton& owner);

    // What the return key does.
    void commit();

    juce::TextEditor& getEditor() noexcept { return editor; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> captionArea, editorArea;
    juce::TextEditor editor;
    juce::Component::SafePointer<TrkFocusButton> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkRenameWndw)
};
