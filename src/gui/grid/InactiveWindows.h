#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

// Two layouts of a MIDI-learn window: a "Learn" and a "Clear" button over two
// lines of text. The window repaints the control it was opened for when it
// goes away.
class KelMidiLearnWndw : public KelGuiBase
{
public:
    explicit KelMidiLearnWndw (juce::Component* openedFor = nullptr);
    ~KelMidiLearnWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Label, 2> labels;

private:
    juce::SharedResourcePointer<KelCLAF_Base> look, labelLook;
    juce::String text;
    juce::Colour background { 0xff252525 };
    juce::Component::SafePointer<juce::Component> target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelMidiLearnWndw)
};

// The second layout: a header (a title and a header button) above the rows.
class KelMidiLearnWndw2 : public KelGuiBase
{
public:
    explicit KelMidiLearnWndw2 (juce::Component* openedFor = nullptr);
    ~KelMidiLearnWndw2() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Label, 3> labels;
    juce::TextButton headerButton;

private:
    juce::SharedResourcePointer<KelCLAF_Base> look, labelLook, headerLook;
    juce::String text;
    juce::Colour background { 0xff252525 };
    juce::Component::SafePointer<juce::Component> target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelMidiLearnWndw2)
};

// A save-as form: two text fields and two choice boxes under their labels,
// and two buttons at the bottom.
class KelSaveAsWndw : public juce::Component
{
public:
    KelSaveAsWndw();
    ~KelSaveAsWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    const std::array<juce::Rectangle<int>, 2>& getButtonAreas() const noexcept { return buttonAreas; }

    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Label, 4> labels;
    std::array<juce::TextEditor, 2> editors;
    std::array<juce::ComboBox, 2> boxes;

    int baseTextHeight = 14;

private:
    juce::SharedResourcePointer<KelCLAF_Base> look1, look2, look3, look4;
    juce::Rectangle<int> contentArea;
    std::array<juce::Rectangle<int>, 2> buttonAreas;
    juce::String text;
    juce::Colour background { 0xff252525 }, textColour { 0xffd0d0d0 };
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelSaveAsWndw)
};

// A document window whose close button does nothing: its owner closes it.
class MyDocumentWindowForMap : public juce::DocumentWindow
{
public:
    MyDocumentWindowForMap (const juce::String& name, juce::Colour background, int buttons);
    ~MyDocumentWindowForMap() override { setLookAndFeel (nullptr); }

    void closeButtonPressed() override {}

private:
    juce::SharedResourcePointer<KelCLAF_Base> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindowForMap)
};
