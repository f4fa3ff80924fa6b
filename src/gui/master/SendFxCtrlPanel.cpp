/*
 * Works out the geometry the send pages share and runs the panel of send level knobs. The page
 * halves, the title strip and the knob grid follow from the sizes passed in alone, so they can be
 * asked for again at each resize. The panel's form is fixed at construction: step knobs share one
 * step-mode tree, while grid knobs each bind to their own track's tree. setTree connects the knobs
 * to a model; until then they carry the fallback names. A track renamed later shows here once
 * updateTrackNames or setTree runs.
 */
#include "gui/master/SendFxCtrlPanel.h"

#include "core/EffectParamTexts.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/master/MixerPanel2.h"
#include "model/ModelKey.h"

namespace sendpage
{
namespace
{
// The margin m comes from the height on all four sides, so the halves stand 2 m apart. A page of
// 801 x 211 gives W 800, H 210 and m 4.2: the left half starts at x 5, the right at 405, and both
// are 392 wide and 202 high.
juce::Rectangle<int> sendPageHalf (int pageWidth, int pageHeight, bool right)
{
    const float W = (float) juce::jmax (pageWidth - 1, 0);
    const float H = (float) juce::jmax (pageHeight - 1, 0);
    const float m = 0.02f * H;
    const float half = 0.5f * W;
    const float x = right ? half + 0.5f + m : 0.5f + m;
    const float w = right ? W - half - 2.0f * m : half - 2.0f * m;

    return { juce::roundToInt (x), juce::roundToInt (0.5f + m), juce::roundToInt (juce::jmax (w, 0.0f)),
             juce::roundToInt (juce::jmax (H - 2.0f * m, 0.0f)) };
}
} // namespace

juce::Rectangle<int> sectionBounds (int pageWidth, int pageHeight)
{
    return sendPageHalf (pageWidth, pageHeight, false);
}

juce::Rectangle<int> sendLevelBounds (int pageWidth, int pageHeight)
{
    return sendPageHalf (pageWidth, pageHeight, true);
}

float titleWidth (float width, float height) noexcept
{
    // Holding the strip to the section's width keeps the space left for the knobs from going
    // negative in a narrow, tall section.
    return juce::jmin (width, 0.16f * height);
}

KnobGrid KnobGrid::make (float x1, float width, float innerHeight) noexcept
{
    KnobGrid grid;
    grid.x1 = x1;
    grid.width = width;
    grid.cellWidth = 0.2f * width;
    grid.rowHeight = 0.49f * innerHeight;
    grid.topY = 1.5f;
    // The bottom row hangs from the lower edge, so the 2 % the two rows leave over falls between
    // them. An inner height of 200 gives rows of 98 at y 1.5 and 103.5, with 4 pixels between.
    grid.bottomY = 1.5f + innerHeight - grid.rowHeight;
    return grid;
}

juce::Rectangle<int> KnobGrid::knobBounds (int row, int column) const noexcept
{
    const float cx = x1 + (float) column * cellWidth;
    const float cy = row == 0 ? topY : bottomY;
    // The inset is 5 % of the row height on both axes, and the width loses one more pixel at each
    // side. A cell 60 wide and 98 high gives e 4.9 and a knob of 48 x 88.
    const float e = 0.05f * rowHeight;

    return { juce::roundToInt (cx + e) + 1, juce::roundToInt (cy + e),
             juce::jmax (juce::roundToInt (cellWidth - 2.0f * e) - 2, 0),
             juce::jmax (juce::roundToInt (rowHeight - 2.0f * e), 0) };
}

juce::Path KnobGrid::pairBoxes() const
{
    juce::Path path;

    if (cellWidth <= 0.0f || rowHeight <= 0.0f)
        return path;

    // Each box spans two cells from its first column, which leaves the middle column 2 without
    // one.
    for (int first : { 0, 3 })
        path.addRoundedRectangle (x1 + (float) first * cellWidth, bottomY, 2.0f * cellWidth, rowHeight, 2.0f);

    return path;
}
} // namespace sendpage

//==============================================================================
SendFxCtrlPanel::SendFxCtrlPanel (bool delaySends, Tracks trackForm)
    : isDelay (delaySends), tracks (trackForm), numKnobs (trackForm == Tracks::grid ? numGridTracks : numStepTracks)
{
    mastersection::setupTitle (title, "SEND LEVELS", 0.75f, titleLook.get(), *this);

    for (int t = 0; t < numKnobs; ++t)
    {
        auto& knob = knobs[(size_t) t];
        setupRotaryKnobWithTextBox (knob, {}, juce::Colour (0xffd0d0d0), juce::Colour (0xff909090),
                                    juce::Colour (0xff707070), 0.8f, *this);
        knob.setLookAndFeel (&knobLook.get());
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        knob.setTooltip ("Sets the track send level");
        knob.textFromValueFunction = [] (double value) { return levelText (value); };
    }

    // No model is bound yet, so this gives the knobs their "TRK <n>" names.
    updateTrackNames();
}

SendFxCtrlPanel::~SendFxCtrlPanel()
{
    // The look pointers are declared after the title and the knobs and so are released before
    // them; the controls have to let go of the looks first.
    title.setLookAndFeel (nullptr);

    for (int t = 0; t < numKnobs; ++t)
        knobs[(size_t) t].setLookAndFeel (nullptr);
}

juce::String SendFxCtrlPanel::levelText (double value)
{
    return EffectParamText::percentText (value);
}

juce::Identifier SendFxCtrlPanel::keyFor (int track) const
{
    const int t = juce::jlimit (0, numKnobs - 1, track);

    if (tracks == Tracks::grid)
        return "X_" + ModelKeys::trackLetter (t) + (isDelay ? "_E_a" : "_E_b");

    // The lane numbers count from zero, so 10 and 11 are the letters J and K.
    return ModelKeys::laneKey (t, isDelay ? 10 : 11, "_h");
}

void SendFxCtrlPanel::setTree (juce::ValueTree root)
{
    modelRoot = root;
    auto stepTree = root.getChildWithName ("stepmodetree");

    for (int t = 0; t < numKnobs; ++t)
    {
        auto& knob = knobs[(size_t) t];
        auto levels = tracks == Tracks::grid ? gridTrackParameters (root, t) : stepTree;

        // A state may lack the parameters of a grid track; such a track is passed over and the
        // remaining ones still get bound.
        if (tracks == Tracks::grid && ! levels.isValid())
            continue;

        binder->bindSlider (levels, keyFor (t), 0.0f, { 0.0, 1.0, 0.0, 1.0 }, knob);
        // Set after the bind, so the level text applies whatever text function the knob has by
        // then.
        knob.textFromValueFunction = [] (double value) { return levelText (value); };
        knob.repaint();
    }

    // A loaded state may name the tracks differently from the one before.
    updateTrackNames();
}

void SendFxCtrlPanel::updateTrackNames()
{
    for (int t = 0; t < numKnobs; ++t)
    {
        auto& knob = knobs[(size_t) t];
        const auto name = mixerTrackName (modelRoot, t);

        // Comparing first spares a repaint for the knobs whose name has not changed.
        if (knob.getName() != name)
        {
            knob.setName (name);
            knob.repaint();
        }
    }
}

void SendFxCtrlPanel::resized()
{
    const float W = (float) juce::jmax (getWidth() - 1, 0);
    const float H = (float) juce::jmax (getHeight() - 1, 0);
    const float L = sendpage::titleWidth (W, H);
    title.setBounds (0, 0, juce::roundToInt (L), juce::roundToInt (H));

    const float R = W - L;
    float inner = juce::jmax (0.964f * R, 0.0f);
    float x0 = L + 0.5f + 0.018f * R;
    const float H2 = juce::jmax (H - 2.0f, 0.0f);

    const float gap = juce::jmin (inner, 0.05f * H2);
    x0 += gap;
    inner -= gap;

    // A fifth of the width for the step form's five knobs (1 / 5 is the
    // single-precision 0.2 exactly), a sixteenth for the grid form's.
    const float share = 1.0f / (float) numKnobs;
    // The column is rounded once, so the knobs stay evenly spaced. A panel of 392 x 202 leaves
    // about 336 for the knobs: columns of 67 in the step form, 21 in the grid form, less 4 pixels
    // at each side of a knob.
    const int column = juce::roundToInt (share * inner);
    const int left = juce::roundToInt (x0);

    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].setBounds (left + 4 + i * column, 38, juce::jmax (column - 8, 0),
                                     juce::jmax (juce::roundToInt (H2) - 72, 0));
}
