/*
 * Draws a sine cycle as a reduced sample rate and step count would leave it, and sets up the three
 * mode buttons. New values, a new size and enabling all start the same short timer, and its
 * callback builds the wave from the latest fields. The path comes from heldValues, which takes its
 * pace from holdStep and its samples from a shared table. The grid depends on size alone and is
 * rebuilt at once.
 */
#include "gui/master/LofiDispPanel2.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
// One cycle of the shown signal, upside down for the screen (0 at the top of
// the sine), on a 128-point table read with linear interpolation: the display
// shows the table's small corners, as the effect's own table would.
float lofiWaveAt (float x) noexcept
{
    // Built on the first call and then shared by every display. Inputs outside 0..1 are held to
    // the ends of the table.
    static const juce::dsp::LookupTableTransform<float> table (
        [] (float t) { return 1.0f - (std::sin (juce::MathConstants<float>::twoPi * t) * 0.5f + 0.5f); },
        0.0f, 1.0f, 128);

    return table.processSample (x);
}
} // namespace

//==============================================================================
LofiDispPanel2::LofiDispPanel2 (juce::Colour gridColour)
{
    grid.setFill (gridColour);
    wave.setFill (juce::Colour (0xffcccccc));

    for (auto* d : { &grid, &wave })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
}

LofiDispPanel2::~LofiDispPanel2()
{
    for (int id = 0; id <= waveTimer; ++id)
        stopTimer (id);
}

void LofiDispPanel2::setRateAndSteps (int newRate, int newSteps)
{
    // Stored as given; the limits are applied when the wave is computed.
    rate = newRate;
    steps = newSteps;
    startTimer (waveTimer, waveDelayMs);
}

int LofiDispPanel2::holdStep (int rate) noexcept
{
    // The rate counts by its square. 88200 Hz would give 509 and is held to 128, while a rate of 0
    // gives 1, so the clock still moves.
    const double r = (double) rate / 44100.0;
    return (int) juce::jlimit (1.0, 128.0, 127.0 * r * r + 1.0);
}

std::vector<float> LofiDispPanel2::heldValues (int rate, int steps, int n)
{
    // Levels lie 1/q apart and values round down: 4 steps give q = 2, so 0.7 becomes 0.5. The
    // minimum of 2 steps keeps q from reaching 0, which would divide by zero below.
    const float q = (float) juce::jmax (steps, 2) / 2.0f;
    const int step = holdStep (rate);
    const int last = juce::jmax (n - 1, 1);

    std::vector<float> values;
    values.reserve ((size_t) juce::jmax (n, 0));

    // Starting at 0 makes the first point take a value at once.
    int clock = 0;
    float held = 0.0f;

    for (int i = 1; i <= n; ++i)
    {
        // With a step of 32, points 1, 4, 8 and 12 take new values. Adding 128 rather than
        // resetting the clock carries the remainder over, so uneven steps keep the right average
        // pace.
        clock -= step;

        if (clock <= 0)
        {
            // The cycle is read backwards. With 512 points the last x is 512/511, so the table
            // input falls just below 0 and is held there.
            const float x = (float) i / (float) last;
            held = std::floor (lofiWaveAt (1.0f - x) * q) / q;
            clock += 128;
        }

        values.push_back (held);
    }

    return values;
}

juce::Path LofiDispPanel2::makeWavePath (float width, float height, int rate, int steps, float thickness, int n)
{
    const float H = juce::jmax (height - 2.0f, 0.0f);
    const float W = juce::jmax (width - 2.0f, 0.0f);
    // Space kept free above and below the wave: a height of 102 gives H = 100 and m = 10, so the
    // wave spans y = 11 to 91.
    const float m = juce::jmax (0.1f * H, 1.0f);
    const int last = juce::jmax (n - 1, 1);

    juce::Path line;
    line.startNewSubPath (1.0f, H * 0.5f + 1.0f);

    const auto values = heldValues (rate, steps, n);

    for (int i = 1; i <= n; ++i)
        line.lineTo (W * (float) i / (float) last + 1.0f, H * values[(size_t) i - 1]);

    const auto bounds = line.getBounds();

    // Stretches the line to fill the box even when coarse steps miss the full range. An empty
    // width or height is skipped, since the scale would divide by zero.
    if (W > 0.0f && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        line.applyTransform (line.getTransformToScaleToFit ({ 1.0f, 1.0f + m, W, juce::jmax (H - 2.0f * m, 0.0f) },
                                                            false));

    // The drawable is given only a fill, so the line is turned into a fillable outline; mitred
    // joints keep its corners sharp.
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, line);
    return outline;
}

void LofiDispPanel2::buildGrid()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path lines;

    // Lines at 5% to 95% of the width, none on the edges; the rows below end at 92.4% of the
    // height.
    for (int k = 1; k <= 19; ++k)
    {
        const float x = (float) k * 0.05f * w;
        lines.addLineSegment ({ x, 0.0f, x, h }, 0.5f);
    }

    for (int k = 1; k <= 12; ++k)
    {
        const float y = (float) k * 0.077f * h;
        lines.addLineSegment ({ 0.0f, y, w, y }, 0.5f);
    }

    grid.setPath (lines);
}

void LofiDispPanel2::resized()
{
    // 2% of the height: 100 pixels give 2, below 50 stays at 1 and above 200 stays at 4.
    lineThickness = juce::jlimit (1.0f, 4.0f, 0.02f * (float) getHeight());
    buildGrid();

    // The wave follows a new size as it follows new values.
    startTimer (waveTimer, waveDelayMs);
}

void LofiDispPanel2::enablementChanged()
{
    // Only the wave disappears; the grid stays visible.
    wave.setVisible (isEnabled());

    // Values that changed while the wave was hidden were not drawn.
    if (isEnabled())
        startTimer (waveTimer, waveDelayMs);
}

void LofiDispPanel2::timerCallback (int timerId)
{
    if (timerId != waveTimer)
        return;

    stopTimer (waveTimer);

    if (isEnabled())
        wave.setPath (makeWavePath ((float) getWidth(), (float) getHeight(), rate, steps, lineThickness));
}

//==============================================================================
LofiTypeButton2::LofiTypeButton2() : LofiTypeButton2 (false) {}

LofiTypeButton2::LofiTypeButton2 (bool column)
    : ChoiceButtonBase ({ { "1", "2", "3" },
                          { "Bit depth mode 1", "Bit depth mode 2", "Bit depth mode 3" },
                          0.9f, 2.0f, 22, column, 330 },
                        std::make_unique<SharedLook<kelwidgetlooks::ConnectButton>>())
{
    // Square edges all round: the three buttons read as one bar.
    for (auto& b : buttons)
        b.setConnectedEdges (column ? juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom
                                    : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
}

void LofiTypeButton2::setTree (juce::ValueTree tree, const juce::Identifier& property)
{
    bindToTree (tree, *binder, property.toString());
}
