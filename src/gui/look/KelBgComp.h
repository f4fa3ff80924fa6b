#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain opaque background that fills itself with one colour. Clicks pass
// through it to its children; it takes none itself. It is not buffered to an
// image: one fill is cheaper to repeat than a window-sized image is to keep
// (about 80 MB per background at four times the base size).
class KelBgComp : public juce::Component
{
public:
    explicit KelBgComp (juce::Colour fillColour);

    void paint (juce::Graphics&) override;

    juce::Colour getFillColour() const noexcept { return colour; }

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelBgComp)
};
