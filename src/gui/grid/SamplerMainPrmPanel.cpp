/*
 * Builds the main page of a track's sampler panel: a narrow strip of switches, then the pitch,
 * filter and amplitude sections side by side over a shared background. setModelTree hands the
 * state's root down; the switch, filter and amplitude sections look up their track's parameter
 * node in it and bind their controls through voiceKey. updateFromGridLanes hides or disables a
 * control while a pattern lane supplies its value. Sizes come from the static layoutFor, which
 * only computes rectangles, and resized applies them, after which the sections place their own
 * controls.
 */
#include "gui/grid/SamplerMainPrmPanel.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelControlProps.h"
#include "model/MasterData.h"

namespace
{
// Index of the cutoff's switch in currentLanes(), used like gridstep::reverseLane and
// gridstep::panLane, so it has to follow the same lane order.
constexpr int samplerCutoffLane = 6;

// One row per knob. The row's position is also the knob's index in the panel's arrays, so moving a
// row changes where the knob sits and which knob panKnob or the lane code addresses. voiceKey
// turns the item letter into the property key, so a changed letter binds the knob to another
// stored value.
struct SamplerKnobSpec
{
    const char* caption;
    char item;
    float defaultValue;
    const char* tooltip;
};

// Lower row first (columns 0..3), then the upper row (columns 1..3).
const SamplerKnobSpec amplitudeSpecs[SamplerEnvPanel::numKnobs] = {
    { "Velo Amt", 'n', 0.0f, "How much the velocity changes the level" },
    { "Attack", 'k', 0.0f, "Sets the attack time" },
    { "Hold", 'l', 0.7f, "Sets the hold time" },
    { "Decay", 'm', 0.3f, "Sets the decay time" },
    { "Volume", 'p', 0.5f, "Sets the track level" },
    { "Pan", 'o', 0.5f, "Sets the track pan" },
    { "Rnd Pan", 'r', 0.0f, "Moves each note's pan at random by up to this much" },
};

// Cutoff and Reso have to stay rows 0 and 1: getCutoffKnob, getResonanceKnob, timerCallback and
// the lane code address them by number.
const SamplerKnobSpec filterSpecs[SamplerFilterPanel::numKnobs] = {
    { "Cutoff", 'h', 1.0f, "Sets the filter cutoff" },
    { "Reso", 'i', 0.0f, "Sets the filter resonance" },
    { "Drive", 'q', 0.0f, "Sets the drive amount" },
};

// A caption over a knob in a cell: the caption in the top 30 %.
void placeCaptionAndKnob (juce::Label& caption, juce::Component& knob, juce::Rectangle<float> cell)
{
    const auto c = samplerlayout::labelOver (cell, 0.3f);
    caption.setBounds (c.label.toNearestInt());
    knob.setBounds (c.control.toNearestInt());
}
} // namespace

//==============================================================================
SamplerButtonPanel::SamplerButtonPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    // The strip is narrow: short names, the tooltips say the rest.
    const char* const texts[] = { "Rev", "Inv", "Drv" };
    const char* const tips[] = { "Plays the sample backwards", "Inverts the polarity of the sample", "Turns the drive on" };

    for (int i = 0; i < 3; ++i)
    {
        auto& b = buttons[(size_t) i];
        setupTextButtonInGroup (b, texts[i], true, 0.6f, 2.0f, 0, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a),
                                juce::Colour (0xff101112), juce::Colour (0xff999999), *this);
        b.setLookAndFeel (&look.get());
        setHoverColours (b, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a), 0.2f, 0.09f);
        b.setTooltip (tips[i]);
    }
}

SamplerButtonPanel::~SamplerButtonPanel()
{
    // The look is a shared resource and this panel may hold the last reference to it. JUCE wants
    // no component to point at a look that is being deleted, so the buttons let go of it first.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void SamplerButtonPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    // Without a parameter node for the track nothing is bound here, and the buttons are left as
    // they were.
    if (! prmTree.isValid())
        return;

    const char items[] = { 't', 'u', 'v' };
    for (int i = 0; i < 3; ++i)
        binder->bindButton (prmTree, voiceKey (items[i]), false, buttons[(size_t) i]);
}

void SamplerButtonPanel::updateFromGridLanes()
{
    // The step lane overrides this switch, so it is shown only while the lane is off.
    buttons[0].setVisible (! currentLanes()[(size_t) gridstep::reverseLane]);
}

void SamplerButtonPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float ix = juce::jmax (0.035f * H, 1.0f);
    // Centres a stack of three slots, each 0.2 H high with gaps of 0.09 H. For H = 100 the stack
    // is 78 high, so y0 is 11 and the two buttons start at 11 and 40; the slot at 69 stays empty.
    const float y0 = 0.5f * (H - (3.0f * 0.2f * H + 2.0f * 0.09f * H));

    for (int i = 0; i < 2; ++i)
        buttons[(size_t) i].setBounds (juce::Rectangle<float> (ix, y0 + (float) i * 0.29f * H, juce::jmax (W - 2.0f * ix, 0.0f),
                                                               0.2f * H).toNearestInt());
}

//==============================================================================
SamplerEnvPanel::SamplerEnvPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    for (int i = 0; i < numKnobs; ++i)
    {
        setupCaption (captions[(size_t) i], amplitudeSpecs[i].caption);
        setupKnob (knobs[(size_t) i], amplitudeSpecs[i].tooltip);
    }

    knobs[(size_t) panKnob].mainKnob.getProperties().set (kelprops::biflag, 1);
}

void SamplerEnvPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    // Stored values run from 0 to 1 for every knob; the row's default goes along with the key and
    // the range.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].attachToTree (prmTree, voiceKey (amplitudeSpecs[i].item), amplitudeSpecs[i].defaultValue, { 0.0, 1.0 });
}

void SamplerEnvPanel::updateFromGridLanes()
{
    // Unlike the reverse switch, the pan knob stays visible and is only disabled together with its
    // caption, so the row keeps its shape.
    const bool panByLane = currentLanes()[(size_t) gridstep::panLane];
    captions[(size_t) panKnob].setEnabled (! panByLane);
    knobs[(size_t) panKnob].setEnabled (! panByLane);
}

void SamplerEnvPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float mx = juce::jmax (0.03f * H, 1.0f);
    const float Wi = juce::jmax (W - 2.0f * mx, 0.0f);
    const float col = 0.25f * Wi;
    const float hh = 0.5f * H;

    // Gives the padded cell at a column (0..3) and row (0 is the upper one). For W = 206 and H =
    // 100, mx is 3, col is 50 and hh is 50; cell (1, 0) then starts at x = 55.5, y = 2.92 and
    // measures 45 by 44.16. The jmax calls keep sizes from going negative in a tiny panel.
    const auto cell = [&] (int column, int row)
    {
        const float ph = juce::jmax (0.05f * col, 1.0f);
        const float usable = juce::jmax (hh - 2.0f, 0.0f);
        const float pv = juce::jmax (0.04f * usable, 1.0f);
        return juce::Rectangle<float> (mx + (float) column * col + ph, (float) row * hh + 1.0f + pv,
                                       juce::jmax (col - 2.0f * ph, 0.0f), juce::jmax (usable - 2.0f * pv, 0.0f));
    };

    for (int i = 0; i < 4; ++i)
        placeCaptionAndKnob (captions[(size_t) i], knobs[(size_t) i], cell (i, 1));

    // Knobs 4 to 6 go to columns 1 to 3, which leaves the first cell of the upper row free.
    for (int i = 4; i < numKnobs; ++i)
        placeCaptionAndKnob (captions[(size_t) i], knobs[(size_t) i], cell (i - 3, 0));
}

//==============================================================================
SamplerFilterPanel::SamplerFilterPanel (int t, MasterData& m) : SamplerSectionBase (t, m), display (t, m)
{
    addAndMakeVisible (display);
    addAndMakeVisible (typeSelector);

    for (int i = 0; i < numKnobs; ++i)
    {
        setupCaption (captions[(size_t) i], filterSpecs[i].caption);
        setupKnob (knobs[(size_t) i], filterSpecs[i].tooltip);
        // Each change restarts the 5 ms countdown, so a burst of changes ends in one display
        // update instead of one per change.
        knobs[(size_t) i].mainKnob.onValueChange = [this] { startTimer (5); };
    }

    setupTextButtonInGroup (driveSwitch, {}, true, 0.6f, 2.0f, 0, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a),
                            juce::Colour (0xff101112), juce::Colour (0xff999999), *this);
    driveSwitch.setLookAndFeel (&buttonLook.get());
    setHoverColours (driveSwitch, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a), 0.2f, 0.09f);
    driveSwitch.setTooltip ("Turns the drive on");
}

SamplerFilterPanel::~SamplerFilterPanel()
{
    // No delayed display update may be pending while the controls it reads are being destroyed.
    stopTimer();
    driveSwitch.setLookAndFeel (nullptr);
}

void SamplerFilterPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].attachToTree (prmTree, voiceKey (filterSpecs[i].item), filterSpecs[i].defaultValue, { 0.0, 1.0 });

    typeSelector.setTree (prmTree, voiceKey ('j'));
    binder->bindButton (prmTree, voiceKey ('v'), false, driveSwitch);
    // Called directly, after the knobs and the type are bound, so the display shows the new state
    // at once. It also cancels a countdown that the binding may have started.
    timerCallback();
}

void SamplerFilterPanel::updateFromGridLanes()
{
    const bool cutoffByLane = currentLanes()[(size_t) samplerCutoffLane];
    captions[0].setEnabled (! cutoffByLane);
    knobs[0].setEnabled (! cutoffByLane);
}

void SamplerFilterPanel::timerCallback()
{
    // Makes the timer a one-shot; the next knob change starts it again.
    stopTimer();
    // The order matters: resonance comes first, then cutoff, which is the reverse of the knob
    // order.
    display.setValues ({ knobs[1].mainKnob.getValue(), knobs[0].mainKnob.getValue(), typeSelector.getSelectedIndex() });
}

void SamplerFilterPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float mx = juce::jmax (0.03f * H, 1.0f);
    const float Wi = juce::jmax (W - 2.0f * mx, 0.0f);
    const float lh = 0.5f * H;

    display.setBounds (juce::Rectangle<float> (mx, 1.0f, Wi, juce::jmax (lh - 1.0f, 0.0f)).toNearestInt());

    // The display takes the upper half and the controls this band. For H = 200, lh is 100, so the
    // band runs from y = 106 to 195.
    const juce::Rectangle<float> lower (mx, lh + 0.06f * lh, Wi, juce::jmax (0.89f * lh, 0.0f));
    const float col = 0.25f * Wi;
    const auto column = [&] (int k) { return lower.withX (mx + (float) k * col).withWidth (col).reduced (juce::jmin (0.05f * col, 2.0f), 0.0f); };

    const auto first = column (0);
    typeSelector.setBounds (first.withSizeKeepingCentre (0.8f * first.getWidth(), first.getHeight()).toNearestInt());

    // Column 0 holds the type selector, so column k takes knob k - 1.
    for (int k = 1; k <= 2; ++k)
        placeCaptionAndKnob (captions[(size_t) (k - 1)], knobs[(size_t) (k - 1)], column (k));

    // The drive column: the drive switch beside the caption, the knob below.
    auto last = column (3);
    const auto c = samplerlayout::labelOver (last, 0.3f);
    // The switch's width is limited by both sides of the caption area. For an area of 60 by 20 it
    // is the smaller of 21 and 22, so 21; the switch is 16 high and the caption starts 27.3 from
    // the left, leaving a gap of 0.3 bw.
    const float bw = juce::jmin (0.35f * c.label.getWidth(), 1.1f * c.label.getHeight());
    driveSwitch.setBounds (c.label.withWidth (bw).reduced (0.0f, 0.1f * c.label.getHeight()).toNearestInt());
    captions[2].setBounds (c.label.withTrimmedLeft (bw + 0.3f * bw).toNearestInt());
    knobs[2].setBounds (c.control.toNearestInt());
}

//==============================================================================
SamplerMainPrmPanel::SamplerMainPrmPanel (int t, MasterData& m)
    : buttons (t, m), pitch (t, m.gridSeqData), filter (t, m), amplitude (t, m)
{
    // Added first so that it lies behind the sections. The titles use the same order as
    // Layout::titles: pitch, filter, amplitude.
    addAndMakeVisible (background);
    background.setTitles ({ "PITCH / ETC", "FILTER", "AMP" });

    for (auto* c : std::initializer_list<juce::Component*> { &buttons, &pitch, &filter, &amplitude })
        addAndMakeVisible (c);
}

void SamplerMainPrmPanel::setModelTree (juce::ValueTree root)
{
    buttons.setModelTree (root);
    pitch.setModelTree (root);
    filter.setModelTree (root);
    amplitude.setModelTree (root);
}

void SamplerMainPrmPanel::updateFromGridLanes()
{
    buttons.updateFromGridLanes();
    pitch.updateFromGridLanes();
    amplitude.updateFromGridLanes();
    filter.updateFromGridLanes();
}

SamplerMainPrmPanel::Layout SamplerMainPrmPanel::layoutFor (float width, float height)
{
    using namespace samplerlayout;
    const auto f = Frame::of (width, height);
    Layout l;

    const float strip = 0.032f * f.w;
    const float rest = f.w - strip;
    const float third = rest / 3.0f;
    // The middle section takes what the outer two leave, so rounding cannot open a gap at the
    // right. For f.w = 1000 the strip is 32 and each section about 322.67 wide; the sections start
    // at 32.5, 355.17 and 677.83.
    const float middle = rest - 2.0f * third;

    l.strip = section (f, 0.5f, strip, false);
    l.pitch = section (f, 0.5f + strip, third, true);
    l.filter = section (f, 0.5f + strip + third, middle, true);
    l.amplitude = section (f, 0.5f + strip + third + middle, third, true);

    const std::array<juce::Rectangle<float>, 3> sections { l.pitch, l.filter, l.amplitude };

    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& s = sections[i];
        // Right edge of the section's first column, held inside the section when it is narrower
        // than one column.
        const float edge = juce::jmin (s.getX() + f.column(), s.getRight());

        // An empty section or a frame no higher than 2 would give lines without a positive size,
        // so it gets none.
        if (s.getWidth() > 0.0f && f.h > 2.0f)
        {
            l.separators.addRectangle (edge, 1.5f, 0.5f, f.h - 2.0f);
            const float lineW = s.getRight() - 1.0f - edge;
            // The horizontal line starts at the first column's edge and stops 1 short of the
            // section's right side. It is 0.25 thick and centred on 0.5 f.h + 0.5: for f.h = 100
            // it covers 50.375 to 50.625.
            if (lineW > 0.0f)
                l.separators.addRectangle (edge, 0.5f * f.h + 0.375f, lineW, 0.25f);
        }

        l.titles[i] = titleIn (f, s);
    }

    l.buttons = { 2.0f, 2.0f, juce::jmax (strip - 2.0f, 0.0f), juce::jmax (f.h - 2.0f, 0.0f) };
    l.pitchContent = contentOf (f, l.pitch);
    l.filterContent = contentOf (f, l.filter);
    l.amplitudeContent = contentOf (f, l.amplitude);
    return l;
}

void SamplerMainPrmPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    background.setBounds (getLocalBounds());
    // Boxes and separators go over as paths in this panel's coordinates, which match the
    // background's because it fills the whole panel.
    background.setPaths (samplerlayout::boxes ({ l.strip, l.pitch, l.filter, l.amplitude }), l.separators);
    background.layoutLabels (l.titles);

    buttons.setBounds (l.buttons.toNearestInt());
    pitch.setBounds (l.pitchContent.toNearestInt());
    filter.setBounds (l.filterContent.toNearestInt());
    amplitude.setBounds (l.amplitudeContent.toNearestInt());
}
