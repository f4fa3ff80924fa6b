#include "gui/look/KelBgComp.h"

KelBgComp::KelBgComp (juce::Colour fillColour) : colour (fillColour)
{
    // Opaque only when the colour is: a translucent fill must let the
    // components behind it be painted first.
    setOpaque (colour.isOpaque());
    setInterceptsMouseClicks (false, true);
}

void KelBgComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
