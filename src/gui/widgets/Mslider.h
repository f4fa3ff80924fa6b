#pragma once

#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/KelWidgetLooks.h"

#include <array>
#include <vector>

// One bar of a step-value row. While the row tracks the mouse over the bar
// ("mouseover" 1), a value change marks it as being drawn ("mousedown" 1) for
// its look.
class MsliderSlider : public AniStepSlider,
                      private juce::AsyncUpdater
{
public:
    MsliderSlider() = default;
    ~MsliderSlider() override;

    void valueChanged() override;

private:
    void handleAsyncUpdate() override;
};

// The row of sixteen vertical bars with which the user draws the per-step
// values of a parameter lane. The bars take no mouse events themselves: the
// row hands every event to the bar under the pointer, so a press and a drag
// across the row set bar after bar to the pointer's height.
class Mslider : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    static constexpr int numCells = 16;
    static constexpr int cellPitch = 58;   // pixels a step, whatever the row's width

    explicit Mslider (int mode = 0);
    ~Mslider() override;

    // Binds bar i to prefix + (10 + i) of the tree.
    void attachToTree (juce::ValueTree tree, const juce::String& prefix, int mode, float defaultValue,
                       juce::NormalisableRange<double> range);

    // Steps beyond the lane's last step are disabled but stay visible.
    void setLastStep (int step);
    int getLastStep() const noexcept { return lastStep; }

    void setBipolar (bool typeOne, bool typeTwo);

    // The playing step, or -1 for none; the engine's value arrives here, so
    // anything outside -1..15 is ignored.
    void setHighlightedStep (int step);
    int getHighlightedStep() const noexcept { return highlightedStep; }

    // reset: unlocked steps up to the last step return to the lane default.
    // Otherwise each of those steps is redrawn with probability `density`.
    // `locked` holds at least lastStep + 1 flags, or is null for none.
    void randomize (bool reset, float density, const juce::Range<double>& range, const bool* locked);

    juce::String getTooltip() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    MsliderSlider& getCell (int i) { return cells[(size_t) i]; }
    MsliderSlider* getCurrentCell() const noexcept { return currentCell; }
    double getDefaultValue() const noexcept { return defaultValue; }

    const juce::String rowTooltip { "    Sets the value of this step. Double click to reset." };

private:
    MsliderSlider* findCellAt (juce::Point<float> position, const juce::MouseEvent&);
    juce::Point<float> clampedToRow (const juce::MouseEvent&) const;

    juce::SharedResourcePointer<KelGuiPalette> palette;
    juce::SharedResourcePointer<kelwidgetlooks::MSlider> barLook;
    juce::SharedResourcePointer<kelwidgetlooks::MSlider2> rowLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    std::vector<juce::Rectangle<int>> cellRects;
    int mode = 0;
    std::array<MsliderSlider, numCells> cells;
    MsliderSlider* currentCell = nullptr;
    double defaultValue = 0.0;
    int lastStep = numCells - 1;
    juce::Random random;
    juce::Colour cellColour { 0xffffffff };
    juce::Colour thumbColourOff;
    int hitY = 0, hitLeft = 0, hitRight = 0;
    int highlightedStep = -1;
    bool forwardingWheel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mslider)
};
