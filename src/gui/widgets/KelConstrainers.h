#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a dragged marker or handle within `area`. Only the position of the
// proposed bounds changes, never its size; empty bounds pass unchanged.
class AreaConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) final;

    juce::Rectangle<int> area;

protected:
    // Where bounds of this size may stand, given where the drag put them.
    virtual juce::Point<int> positionWithinArea (const juce::Rectangle<int>& bounds) const = 0;
};

// Keeps a dragged slice point or sample start/end marker on its row: the top
// edge stays at area.y and the left edge within [area.x, area.right].
class MyConstrainer : public AreaConstrainer
{
protected:
    juce::Point<int> positionWithinArea (const juce::Rectangle<int>& bounds) const override;
};

// Keeps the centre of a dragged square EQ handle inside area.
class MyConstrainer2 : public AreaConstrainer
{
protected:
    juce::Point<int> positionWithinArea (const juce::Rectangle<int>& bounds) const override;
};
