/*
 * Builds the reverb section and lays out its ten knobs on the same grid as the delay's. The
 * table's order ties each knob to its host parameter and its cell. The power button's attachment
 * turns host changes into clicks, which lead to updateEnablement() and on to the page, so section
 * and send levels are switched together. There is no Sync choice here, so no control changes its
 * visibility.
 */
#include "gui/master/SendFxReverbPanel.h"

#include "gui/master/MasterControlSetup.h"

namespace
{
struct ReverbKnobText
{
    const char* name;
    const char* parameter;
    const char* tooltip;
};

// The index maps straight to a cell: rows 0 to 4 fill the top row, 5 to 9 the bottom. Modulation
// (5, 6) and ducking (8, 9) thereby land on the two boxes, with Gain between them.
const ReverbKnobText reverbKnobTexts[ReverbPanel::numKnobs] = {
    { "Pre", "F_D_b", "Sets the pre-delay time" },
    { "Damp", "F_D_c", "Sets the hi damp factor, reduces the high-frequency in the reverb" },
    { "Decay", "F_D_d", "Sets the decay time" },
    { "HP", "F_D_e", "Sets the cutoff frequency of the highpass filter" },
    { "LP", "F_D_f", "Sets the cutoff frequency of the lowpass filter" },
    { "Mod Rate", "F_D_g", "Sets the modulation speed" },
    { "Mod Dep", "F_D_h", "Sets the modulation depth" },
    { "Gain", "F_D_i", "Sets the output gain" },
    { "Duck Sens", "F_D_j", "The higher this value, the ducking will occur at a low threshold level" },
    { "Duck Rel", "F_D_k", "Sets the time it takes the ducking signal to return to initial value" },
};

constexpr int reverbGainKnob = 7;
} // namespace

const char* ReverbPanel::parameterFor (int knob) noexcept
{
    return reverbKnobTexts[juce::jlimit (0, numKnobs - 1, knob)].parameter;
}

ReverbPanel::ReverbPanel (juce::AudioProcessorValueTreeState& parameters)
{
    background.setFill ((*palette)[4].darker (0.3f));
    background.setInterceptsMouseClicks (false, false);
    // Added before the knobs, so they are drawn over it.
    addAndMakeVisible (background);

    mastersection::setupTitle (title, "REVERB", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "Reverb FX  on/off", powerLook.get(), *this);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        setupRotaryKnobWithTextBox (knob, reverbKnobTexts[k].name, juce::Colour (0xffd0d0d0), juce::Colour (0xff909090),
                                    juce::Colour (0xff707070), 0.8f, *this);
        knob.setLookAndFeel (&knobLook.get());
        knob.setColour (juce::Label::textColourId, juce::Colour (0x70ffffff));
        knob.setTooltip (reverbKnobTexts[k].tooltip);
        knobAttachments[(size_t) k] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, reverbKnobTexts[k].parameter, knob);
    }

    knobs[(size_t) reverbGainKnob].getProperties().set ("center", 1);

    // Set before the attachment exists, so that a change it makes already finds its action.
    power.onClick = [this] { updateEnablement(); };
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "F_D_a", power);

    updateEnablement();
}

ReverbPanel::~ReverbPanel()
{
    // The attachment is dropped before anything else, so the host can no longer trigger
    // updateEnablement() while the section is taken apart.
    powerAttachment.reset();

    for (auto& a : knobAttachments)
        a.reset();

    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void ReverbPanel::updateEnablement()
{
    // The search goes up the parents, so it finds the page only once the section has been added to
    // it.
    auto* page = findParentComponentOfClass<SendFxReverbPanel>();

    // Still being built: nothing to follow yet.
    if (page == nullptr)
        return;

    const bool on = power.getToggleState();
    page->applyPowerState();

    for (auto& knob : knobs)
        knob.setEnabled (on);
}

void ReverbPanel::resized()
{
    const float W = (float) juce::jmax (getWidth() - 1, 0);
    const float H = (float) juce::jmax (getHeight() - 1, 0);
    const float L = sendpage::titleWidth (W, H);
    title.setBounds (0, 0, juce::roundToInt (L), juce::roundToInt (H));

    const float R = W - L;
    const float x0 = L + 0.5f + 0.02f * R;
    const float I = juce::jmax (0.96f * R, 0.0f);
    const float H2 = juce::jmax (H - 2.0f, 0.0f);

    // Without the delay's switch column the knobs keep a margin at both ends.
    const float A = 0.05f * I;
    const float span = I - 2.0f * A;
    const float G = juce::jmin (span, juce::jmax (0.02f * span, 1.0f));
    const auto grid = sendpage::KnobGrid::make (x0 + A + G, span - G, H2);

    for (int k = 0; k < numKnobs; ++k)
    {
        // Five knobs to a row: knob 7 goes to row 1, column 2.
        knobs[(size_t) k].setBounds (grid.knobBounds (k / 5, k % 5));
        knobs[(size_t) k].setTextBoxStyle (juce::Slider::TextBoxBelow, true, grid.textBoxWidth(), grid.textBoxHeight());
    }

    // The power button gets no area of its own; it stays only to carry its parameter.
    power.setBounds ({});
    // Taken from the same grid as the knobs, so the boxes stay under their pairs at any size.
    background.setPath (grid.pairBoxes());
}
