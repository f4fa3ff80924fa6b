#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drag handle of one modulation source: a four-way arrow and the
// source's short text. Dragged onto a modulation slot it assigns the source
// (its description is the source's drag identifier, "ts1" .. "env2"); while
// the pointer rests on it, the slots that use the source blink.
class DdItem : public juce::Component,
               public juce::SettableTooltipClient
{
public:
    DdItem() = default;
    ~DdItem() override = default;

    // The handle's source, the text drawn beside the arrow and its colour.
    void setSource (const juce::String& id, const juce::String& shownText, juce::Colour sourceColour);

    const juce::String& getSourceId() const noexcept { return sourceId; }
    const juce::DrawablePath& getIcon() const noexcept { return icon; }
    const juce::DrawablePath& getTextShape() const noexcept { return textShape; }
    const juce::ScaledImage& getDragImage() const noexcept { return dragImage; }
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }

    // The arrow in its design box of 1180 × 1180 units.
    static juce::Path arrowPath();

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void enablementChanged() override {}

private:
    juce::String sourceId, text;
    juce::Colour colour { 0xffc0c0c0 };
    juce::DrawablePath icon, textShape;
    juce::ScaledImage dragImage;
    juce::Rectangle<float> iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdItem)
};
