#pragma once

#include "gui/widgets/KelGuiBase.h"

// One or two texts in an outlined box over the whole editor (the about box,
// the preset messages). A click anywhere on it closes it.
class KelMessageWindow : public KelGuiBase
{
public:
    // The four further colours are accepted for the callers' sake and not
    // used.
    KelMessageWindow (const juce::String& text, const juce::String& secondText, float fontFraction,
                      juce::Colour boxColour, juce::Colour textColour, juce::Colour = {}, juce::Colour = {},
                      juce::Colour = {}, juce::Colour = {});

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getSecondTextArea() const noexcept { return secondTextArea; }
    juce::Rectangle<int> getBox() const noexcept { return box; }
    float getFontFraction() const noexcept { return fontFraction; }
    const juce::String& getText() const noexcept { return text; }
    const juce::String& getSecondText() const noexcept { return secondText; }

private:
    juce::Rectangle<int> textArea, secondTextArea, box;
    float fontFraction;
    juce::String text, secondText;
    juce::Colour boxColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelMessageWindow)
};
