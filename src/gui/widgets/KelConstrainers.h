#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a dragged slice point or sample start/end marker on its row: the top
// edge stays at area.y and the left edge within [area.x, area.right]. Only the
// position of the proposed bounds changes, never its size.
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> area;
};

// Keeps the centre of a dragged square EQ handle inside area.
class MyConstrainer2 : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> area;
};
