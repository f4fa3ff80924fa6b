/*
 * Runs the limiter section, tying three value boxes and a power switch to their keys through one
 * binding. The public constructors delegate to a private one, where a null parameter state selects
 * the grid chain, whose tree arrives later through setTree. The power switch's toggle state
 * decides in updateEnablement whether the boxes are usable, so that method runs after
 * construction, after setTree and from the callback given to the binding.
 */
#include "gui/master/MasterLimitPanel.h"

#include "gui/master/MasterControlSetup.h"

namespace
{
struct LimitBoxText
{
    const char* suffix;
    const char* caption;
    const char* tooltip;
};

// Entry i serves boxes[i] and row i in resized, so the order here is also the order on screen.
const LimitBoxText limitBoxTexts[MasterLimitPanel::numBoxes] = {
    { "_D_b", "Thresh", "Sets the threshold level" },
    { "_D_c", "In Gain", "Sets the input gain" },
    { "_D_d", "Release", "Sets the release time" },
};
} // namespace

MasterLimitPanel::MasterLimitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode)
    : MasterLimitPanel (stepMode ? &parameters : nullptr, model)
{
}

MasterLimitPanel::MasterLimitPanel (MasterData& model) : MasterLimitPanel (nullptr, model)
{
}

MasterLimitPanel::MasterLimitPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData&)
    : binding (stepParameters)
{
    background.setFill (mastersection::boxColour (*palette));
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    background.toBack();
    captions.setFill (juce::Colour (0xb2ffffff));
    captions.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captions);

    mastersection::setupTitle (title, "LIMIT", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "Master limiter on/off", powerLook.get(), *this);

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = boxes[(size_t) i];
        mastersection::setupValueBox (box, limitBoxTexts[i].tooltip, *palette, numboxLook.get(), *this);
        binding.bind (box, limitBoxTexts[i].suffix);
    }

    binding.bindPowerSwitch (power, "_D_a", [this] { updateEnablement(); });

    updateEnablement();
}

MasterLimitPanel::~MasterLimitPanel()
{
    // The looks are declared after the controls and so are destroyed before them; the controls
    // must drop their look pointers here, after the binding has let go of them.
    binding.release();

    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);

    for (auto& box : boxes)
        box.setLookAndFeel (nullptr);
}

void MasterLimitPanel::setTree (juce::ValueTree modelRoot)
{
    binding.setTree (modelRoot);
    updateEnablement();
}

void MasterLimitPanel::updateEnablement()
{
    const bool on = power.getToggleState();

    for (auto& box : boxes)
        box.setEnabled (on);
}

void MasterLimitPanel::resized()
{
    const int W4 = juce::jmax (getWidth() - 4, 0);
    const int H4 = juce::jmax (getHeight() - 4, 0);
    const int T = juce::jmin (W4, 24);

    title.setBounds (2, 2, T, H4);
    power.setBounds (6, 6, juce::jmax (T - 8, 0), juce::jmax (juce::jmin (H4, T) - 8, 0));

    const int gap = juce::jmin (W4 - T, 6);
    const int bx = T + gap + 4;
    const int bw = juce::jmax (W4 - T - gap - 4, 0);
    const int bh = juce::jmax (H4 - 4, 0);

    juce::Path box;
    if (bw > 0 && bh > 0)
        box.addRoundedRectangle ((float) bx, 4.0f, (float) bw, (float) bh, 2.0f);
    background.setPath (box);

    // The third row takes what rounding leaves, so the rows fill the box exactly: a bh of 100
    // gives 33, 33 and 34.
    const int u = (int) (bh * 0.333333);
    const int r1 = juce::jmin (bh, u);
    const int r2 = juce::jmin (bh - r1, u);
    const int rowTops[numBoxes] = { 4, 4 + r1, 4 + r1 + r2 };
    const int rowHeights[numBoxes] = { r1, r2, bh - r1 - r2 };

    juce::Path text;

    for (int k = 0; k < numBoxes; ++k)
    {
        const int inner = juce::jmax (rowHeights[k] - 2, 0);
        const int t = juce::jmin (inner, 18);
        mastersection::addCaption (text, limitBoxTexts[k].caption,
                                   { (float) (bx + 4), (float) rowTops[k], (float) juce::jmax (bw - 8, 0), (float) t }, 12.0f);
        // Centres a 20 pixel box in the space under the caption: with inner 32 and t 18, its top
        // is 18 + 7 - 10 = 15 below the row's top.
        boxes[(size_t) k].setBounds (bx + 8, rowTops[k] + t + (inner - t) / 2 - 10, juce::jmax (bw - 16, 0), 20);
    }

    captions.setPath (text);
}
