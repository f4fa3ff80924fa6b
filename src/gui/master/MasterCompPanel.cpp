/*
 * Builds the compressor section and keeps its display in step with the knobs. One pointer, null
 * for the grid chain, decides both where the controls are bound and which chain's meters the
 * display shows. Changes of the first two knobs go to the display through their onValueChange, and
 * the power switch drives the enabled state of the rest. The constructor and setTree push both
 * once by hand, since binding alone need not trigger those callbacks. The layout carves one
 * rectangle into boxes and places captions and knobs by index.
 */
#include "gui/master/MasterCompPanel.h"

#include "gui/master/MasterControlSetup.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

namespace
{
struct CompKnobText
{
    const char* suffix;
    const char* caption;
    const char* tooltip;
};

// The index carries meaning: entries 0 and 1 feed the display as threshold and ratio, and resized
// places each knob by its number. A new order here needs the same change in both places.
const CompKnobText compKnobTexts[MasterCompPanel::numKnobs] = {
    { "_B_b", "Thresh", "Sets the threshold level" },
    { "_B_c", "Ratio", "Sets the compression ratio" },
    { "_B_d", "Attack", "Sets the attack time" },
    { "_B_e", "Release", "Sets the release time" },
    { "_B_f", "Out Gain", "Sets the output gain" },
    { "_B_g", "Mix", "Adjusts the mix balance" },
};

constexpr float compCaptionPoints = 11.0f;
} // namespace

// One flag selects the meter queue and the reduction figure together, so the two come from the
// same chain.
MasterCompDispPanel::MasterCompDispPanel (MasterData& model, bool gridChain)
    : CompMeterDisplay (gridChain ? model.gridMasterChain.compMeterQueue : model.stepMode.masterChain.compMeterQueue,
                        gridChain ? model.gridMasterChain.compGainReduction : model.stepMode.masterChain.compGainReduction,
                        CompDisplayStyle::master())
{
}

//==============================================================================
MasterCompPanel::MasterCompPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode)
    : MasterCompPanel (stepMode ? &parameters : nullptr, model)
{
}

MasterCompPanel::MasterCompPanel (MasterData& model) : MasterCompPanel (nullptr, model)
{
}

MasterCompPanel::MasterCompPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData& model)
    : display (model, stepParameters == nullptr),
      binding (stepParameters)
{

    boxes.setFill (mastersection::boxColour (*palette));
    texts.setFill (juce::Colour (0xb2ffffff));
    for (auto* d : { &boxes, &texts })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    mastersection::setupTitle (title, "COMP", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "Master compressor on/off", flatButtonLook.get(), *this);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        mastersection::setupValueBox (knob, compKnobTexts[k].tooltip, *palette, numboxLook.get(), *this);
        binding.bind (knob, compKnobTexts[k].suffix);
    }

    // Assigned after the knobs are bound, so a value applied during binding does not reach the
    // display; the showThresholdAndRatio call at the end of the constructor makes up for it. For
    // the grid chain, MasterChainBinding also runs these when a key changes elsewhere.
    knobs[0].onValueChange = [this] { showThresholdAndRatio(); };
    knobs[1].onValueChange = [this] { showThresholdAndRatio(); };

    // The 0 sits where the clip type buttons pass their radio group; in JUCE it means no group, so
    // switching this button leaves others alone.
    setupChoiceButton (makeup, "Makeup", 0.7f, 2.0f, 0, (*palette)[26], (*palette)[23], juce::Colour (0xff151515),
                       juce::Colour (0xff909090), *this);
    makeup.setLookAndFeel (&flatButtonLook.get());
    makeup.onColour = (*palette)[26];
    makeup.offColour = (*palette)[23];
    makeup.onAmount = 0.2f;
    makeup.offAmount = 0.09f;
    makeup.setTooltip ("With on, the level of the output signal will be adjusted automatically");
    binding.bind (makeup, "_B_h");

    addAndMakeVisible (display);

    binding.bindPowerSwitch (power, "_B_a", [this] { updateEnablement(); });

    showThresholdAndRatio();
    // Sets the starting state even if binding the switch changed nothing and so ran no callback.
    updateEnablement();
}

MasterCompPanel::~MasterCompPanel()
{
    // Detaches the controls before anything else is undone.
    binding.release();

    // The shared look handles are members declared after these controls and are destroyed before
    // them, so no control may keep a pointer to a look.
    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    makeup.setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void MasterCompPanel::setTree (juce::ValueTree modelRoot)
{
    // Binding goes first because the two calls after it read the controls.
    binding.setTree (modelRoot);
    showThresholdAndRatio();
    updateEnablement();
}

void MasterCompPanel::showThresholdAndRatio()
{
    display.setThresholdAndRatio ((float) knobs[0].getValue(), (float) knobs[1].getValue());
}

void MasterCompPanel::updateEnablement()
{
    const bool on = power.getToggleState();

    for (auto& knob : knobs)
        knob.setEnabled (on);

    makeup.setEnabled (on);
    display.setEnabled (on);
}

// Each removeFrom call cuts a strip off area and shrinks it, so the order of the cuts decides the
// layout. In a panel of 400 by 214, the title and its gap leave 366 by 210; the right column takes
// 102, the bottom strip 75 in height, the upper left box 102, and the display gets the remaining
// 154 by 131.
void MasterCompPanel::resized()
{
    auto area = getLocalBounds().reduced (2);
    const int ah = area.getHeight();

    title.setBounds (area.removeFromLeft (24));
    power.setBounds (juce::Rectangle<int> (2, 2, 24, juce::jmin (24, ah)).reduced (4));
    area.removeFromLeft (6);
    const int v = area.getWidth();

    const auto right = area.removeFromRight (juce::jmin (area.getWidth(), (int) (0.28 * v)));
    area.removeFromRight (4);

    const auto bottom = area.removeFromBottom (juce::jmin (area.getHeight(), (int) (0.36 * ah)));
    area.removeFromBottom (4);

    // Uses the width v measured before the cuts, so this box is as wide as the right column when
    // there is room.
    const auto upperLeft = area.removeFromLeft (juce::jmin (area.getWidth(), (int) (0.28 * v)));
    area.removeFromLeft (4);
    display.setBounds (area);

    juce::Path boxPath, textPath;
    for (const auto& box : { right, bottom, upperLeft })
        if (! box.isEmpty())
            boxPath.addRoundedRectangle (box.toFloat(), 2.0f);

    // Sizes are held at zero or above here and in placeKnob, since a small panel makes differences
    // such as c2 - 12 negative.
    const auto caption = [&textPath] (const char* text, int x, int y, int w, int h)
    {
        mastersection::addCaption (textPath, text, { (float) x, (float) y, (float) juce::jmax (w, 0), (float) juce::jmax (h, 0) },
                                   compCaptionPoints);
    };

    const auto placeKnob = [] (AniSlider& knob, int x, int y, int w)
    {
        knob.setBounds (x, y, juce::jmax (w, 0), 20);
    };

    // Threshold and ratio, one above the other, left of the display.
    {
        const int x = upperLeft.getX(), c2 = upperLeft.getWidth();
        const int C = upperLeft.getHeight() - 4;
        // Splits the box into two halves, each with a caption of up to 18 pixels and a knob
        // centred below it. With an upper left box 131 high, C is 127 and D 63: the captions start
        // at 4 and 67, the knobs at 34 and 98.
        const int D = (int) (0.5 * C);
        const int t1 = juce::jmin (D, 18);
        const int t2 = juce::jmin (C - D, 18);
        caption (compKnobTexts[0].caption, x + 6, 4, c2 - 12, t1);
        placeKnob (knobs[0], x + 10, 4 + t1 + (D - t1) / 2 - 10, c2 - 20);
        caption (compKnobTexts[1].caption, x + 6, D + 4, c2 - 12, t2);
        placeKnob (knobs[1], x + 10, D + 4 + t2 + (C - D - t2) / 2 - 10, c2 - 20);
    }

    // Output gain, mix and the make-up switch in the right column.
    {
        const int x1 = right.getX(), c1 = right.getWidth();
        const int G = ah - 4;
        // Thirds of the column, rounded down. With G at 206, M and S are 68 each and the last part
        // gets the remaining 70.
        const int L = (int) (0.333333 * G);
        const int M = juce::jmin (G, L);
        const int a = juce::jmin (M, 18);
        caption (compKnobTexts[4].caption, x1 + 6, 4, c1 - 12, a);
        placeKnob (knobs[4], x1 + 10, 4 + a + (M - a) / 2 - 10, c1 - 20);

        const int S = juce::jmin (G - M, L);
        const int b = juce::jmin (S, 18);
        caption (compKnobTexts[5].caption, x1 + 6, M + 4, c1 - 12, b);
        placeKnob (knobs[5], x1 + 10, M + 4 + b + (S - b) / 2 - 10, c1 - 20);

        // Centres the button in the last part with 17 pixels above and below: with G at 206 that
        // part runs from 140 to 210 and the button from 157 to 193.
        makeup.setBounds (x1 + 10, M + S + 21, juce::jmax (c1 - 20, 0), juce::jmax (G - M - S - 34, 0));
    }

    // Attack and release side by side below.
    {
        const int x = bottom.getX(), yb = bottom.getY(), hb = bottom.getHeight();
        const int u = bottom.getWidth() - 16;
        // Release gets u - p, so an odd width gives it the extra pixel.
        const int p = (int) (0.5 * u);
        const int e = juce::jmin (hb - 4, 18);
        const int r = hb - 4;
        // Both knobs share this height, centred under the captions: a strip at 137 that is 75 high
        // gives 173.
        const int knobY = yb + 2 + e + (r - e) / 2 - 10;
        caption (compKnobTexts[2].caption, x + 8, yb + 2, p, e);
        placeKnob (knobs[2], x + 14, knobY, p - 12);
        caption (compKnobTexts[3].caption, x + 8 + p, yb + 2, u - p, e);
        placeKnob (knobs[3], x + 14 + p, knobY, u - p - 12);
    }

    // All boxes and captions are gathered into one path each and handed over once, replacing those
    // of the previous layout.
    boxes.setPath (boxPath);
    texts.setPath (textPath);
}
