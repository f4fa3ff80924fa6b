#pragma once

#include "gui/slicer/SlicerUnitSelButton.h"
#include "gui/widgets/KelGuiBase.h"

// A slicer menu bar: a one-pixel line along its top and the unit selector in
// its left fifth.
class SlicerMenuPanel : public KelGuiBase
{
public:
    SlicerMenuPanel();

    void resized() override;

    SlicerUnitSelButton& getUnitSelector() noexcept { return unitSelector; }
    const juce::DrawablePath& getLine() const noexcept { return line; }

private:
    SlicerUnitSelButton unitSelector;
    juce::DrawablePath line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerMenuPanel)
};
