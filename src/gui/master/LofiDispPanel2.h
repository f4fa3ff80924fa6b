#pragma once

#include "gui/widgets/ChoiceButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the lofi effect does to a signal: one cycle of a sine, held at a
// reduced sample rate and quantised to a reduced number of steps, drawn as a
// stepped line over a plain grid. The owner writes the rate and the steps
// (setRateAndSteps) whenever its knobs change; the wave is redrawn 5 ms later
// by timer 4, so a burst of knob moves draws once. Message thread only.
class LofiDispPanel2 : public juce::Component,
                       public juce::MultiTimer
{
public:
    static constexpr int waveTimer = 4;
    static constexpr int waveDelayMs = 5;
    static constexpr int numWavePoints = 512;

    static constexpr juce::uint32 liveGridColour = 0xff454545;

    // The grid mode's twin passes its own, darker grid colour.
    explicit LofiDispPanel2 (juce::Colour gridColour = juce::Colour (liveGridColour));
    ~LofiDispPanel2() override;

    // Sample rate in Hz and number of quantisation steps to show; the wave
    // follows 5 ms later.
    void setRateAndSteps (int rate, int steps);

    void resized() override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    int getRate() const noexcept { return rate; }
    int getSteps() const noexcept { return steps; }
    float getLineThickness() const noexcept { return lineThickness; }
    const juce::DrawablePath& getGrid() const noexcept { return grid; }
    const juce::DrawablePath& getWave() const noexcept { return wave; }

    //==========================================================================
    // The rules, free of any screen.

    // How far the hold clock moves per point, in 128ths of a new value:
    // 128 at 44.1 kHz (a new value every point), 32 at 22.05 kHz, 8 at 11.025.
    // Held to 1..128: a faster rate cannot hold less than one point.
    static int holdStep (int rate) noexcept;

    // The held, quantised value of each of the n points (0..1, 0 at the sine's
    // lowest), before the path is fitted into the display.
    static std::vector<float> heldValues (int rate, int steps, int n = numWavePoints);

    // The wave's outline for a width × height display.
    static juce::Path makeWavePath (float width, float height, int rate, int steps, float thickness,
                                    int n = numWavePoints);

private:
    void buildGrid();

    int rate = 44100;
    int steps = 65535;
    float lineThickness = 1.0f;
    juce::DrawablePath grid, wave;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel2)
};

// The lofi effect's bit-depth mode: a row of three buttons "1", "2", "3" that
// keeps its choice in a state-tree property (0..2) through a hidden slider.
class LofiTypeButton2 : public ChoiceButtonBase
{
public:
    LofiTypeButton2();

protected:
    // The grid mode's twin stacks the same three buttons in a column.
    explicit LofiTypeButton2 (bool column);

public:

    // Binds the buttons to the property (written as 0 when missing) and shows
    // the stored mode; a stored value outside 0..2 shows the nearest button.
    void setTree (juce::ValueTree tree, const juce::Identifier& property);
};
