/*
 * Builds the effects page of one grid track: an effect order strip followed by tilt EQ,
 * compressor, lofi, ring modulator and send sections. The spec tables below supply captions,
 * tooltips, key letters and defaults, and their index order is also the index order of the
 * controls. A model tree given to the page is handed to the sections, which look up the track's
 * parameter node and bind their controls to it with values from 0 to 1. The switches sit in the
 * shared background, outside the sections they enable or disable. The page computes the section
 * rectangles, then each section places its own controls inside its rectangle.
 */
#include "gui/grid/SamplerFxPrmPanel.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "model/MasterData.h"

namespace
{
// Index of the delay send's lane in the array from currentLanes(). The reverb lane follows at 10,
// the last index of that 11-entry array.
constexpr int samplerDelaySendLane = 9;

// One row describes one control. The item letter ends its parameter key, so item 'b' of effect 'A'
// gives "X_<letter>_A_b"; item 'a' of effects A to D belongs to the on switch in the header.
struct FxControlSpec
{
    const char* caption;
    char item;
    float defaultValue;
    const char* tooltip;
};

// The order is fixed by other code: the display's drag reaches "Center" and "Tilt" as sliders 0
// and 1 through the KnobOwner getters, and timerCallback() reads all three by index.
const FxControlSpec tiltSpecs[3] = {
    { "Center", 'b', 0.5f, "Sets the center frequency" },
    { "Tilt", 'c', 0.5f, "Controls the tilt" },
    { "Q", 'd', 0.5f, "Sets the slope of the shelves" },
};

// Sliders 0 and 1 feed the display as threshold and ratio, and resized() places all six by index,
// so reordering rows moves controls and changes what the display is given.
const FxControlSpec compSpecs[6] = {
    { "Thresh", 'b', 0.8728f, "Sets the threshold" },
    { "Ratio", 'c', 0.552f, "Sets the ratio" },
    { "Attack", 'd', 0.15f, "Sets the attack time" },
    { "Release", 'e', 0.43f, "Sets the release time" },
    { "Out Gain", 'f', 0.5f, "Sets the output gain" },
    { "Mix", 'g', 1.0f, "Mixes the compressed and the dry signal" },
};

// The grid lofi keeps its four modulatable values under "e".."h" and its
// filters under "c" and "d".
const FxControlSpec lofiKnobSpecs[4] = {
    { "SR", 'e', 1.0f, "Sets the sample rate" },
    { "Quality", 'f', 1.0f, "Sets the crusher amount" },
    { "Bit", 'g', 1.0f, "Sets the bit depth" },
    { "Mix", 'h', 1.0f, "Mixes the lofi and the dry signal" },
};

// Together with the knob rows above, the 'b' of the mode selector and the 'a' of the switch, these
// use the letters 'a' to 'h' of effect 'C' once each.
const FxControlSpec lofiBoxSpecs[2] = {
    { "HP", 'c', 0.0f, "Sets the high-pass filter" },
    { "LP", 'd', 1.0f, "Sets the low-pass filter" },
};

const FxControlSpec ringSpecs[4] = {
    { "Freq", 'b', 0.5f, "Sets the modulator frequency" },
    { "L-R Ofst", 'c', 0.5f, "Offsets the modulator between left and right" },
    { "Drive", 'd', 0.0f, "Drives the ring modulator" },
    { "Mix", 'e', 1.0f, "Mixes the ring modulator and the dry signal" },
};

// The sends have no on switch, so their items start at 'a'. Row s must stay matched to lane
// samplerDelaySendLane + s.
const FxControlSpec sendSpecs[2] = {
    { "Delay", 'a', 0.0f, "Sets the delay send level" },
    { "Reverb", 'b', 0.0f, "Sets the reverb send level" },
};

// Splits a cell into caption and control and rounds each to whole pixels. With a share of 0.4, a
// cell 50 high gives a caption of 20 and a control of 30. Position and size are rounded
// separately, so neighbouring cells can differ by a pixel.
void placeFxCaptionAndControl (juce::Label& caption, juce::Component& control, juce::Rectangle<float> cell, float share)
{
    const auto c = samplerlayout::labelOver (cell, share);
    caption.setBounds (c.label.toNearestInt());
    control.setBounds (c.control.toNearestInt());
}
} // namespace

//==============================================================================
SamplerFxTiltPanel::SamplerFxTiltPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    addAndMakeVisible (display);

    for (int i = 0; i < 3; ++i)
    {
        setupCaption (captions[(size_t) i], tiltSpecs[i].caption);
        setupBox (sliders[(size_t) i], tiltSpecs[i].tooltip);
        // Restarting the 5 ms timer on each change merges a burst of changes, such as two sliders
        // moved by one drag, into a single display update.
        sliders[(size_t) i].onValueChange = [this] { startTimer (0, 5); };
    }
}

SamplerFxTiltPanel::~SamplerFxTiltPanel()
{
    // MultiTimer is a base class and would outlive the sliders and display that the callback uses,
    // so the pending update is cancelled before those members are destroyed.
    stopTimer (0);
}

void SamplerFxTiltPanel::setModelTree (juce::ValueTree root)
{
    // The node is replaced even when the lookup fails. In that case the method returns early,
    // without binding the sliders to anything new or refreshing the display.
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < 3; ++i)
        binder->bindSlider (prmTree, effectKey ('A', tiltSpecs[i].item), tiltSpecs[i].defaultValue, { 0.0, 1.0 }, sliders[(size_t) i]);

    // Calling the callback directly updates the display at once and cancels a timer that the
    // binding may have started. It also covers a slider that already held the bound value and so
    // reported no change.
    timerCallback (0);
}

void SamplerFxTiltPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    // JUCE timers repeat until stopped; this makes the update happen once per burst.
    stopTimer (0);
    // The display takes the values in the reverse of slider order: Q, tilt, then center.
    display.setValues ((float) sliders[2].getValue(), (float) sliders[1].getValue(), (float) sliders[0].getValue());
}

void SamplerFxTiltPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The display gets roughly the upper half. For a height of 104, dh is 100 / 2 - 4 = 46, the
    // sliders start at y 51 and have 51 pixels left.
    const float dh = juce::jmax ((H - 4.0f) / 2.0f - 4.0f, 0.0f);
    display.setBounds (juce::Rectangle<float> (3.0f, 3.0f, juce::jmax (W - 6.0f, 0.0f), dh).toNearestInt());

    const float top = 3.0f + dh + 2.0f;
    // Three cells of 0.333 fall just short of the full width, and x0 centres them. A width of 304
    // gives cells of 99.9 and x0 = 2.15.
    const float cw = juce::jmax (W - 4.0f, 0.0f) * 0.333f;
    const float x0 = 0.5f * (W - 3.0f * cw);
    const juce::Rectangle<float> lower (x0, top, 3.0f * cw, juce::jmax (H - top - 2.0f, 0.0f));

    for (int i = 0; i < 3; ++i)
        placeFxCaptionAndControl (captions[(size_t) i], sliders[(size_t) i],
                                  lower.withX (x0 + (float) i * cw).withWidth (cw).reduced (juce::jmin (0.08f * cw, 4.0f), 0.0f), 0.4f);
}

//==============================================================================
SamplerFxCompPanel::SamplerFxCompPanel (int t, MasterData& m) : SamplerSectionBase (t, m), display (t, m)
{
    addAndMakeVisible (display);

    for (int i = 0; i < 6; ++i)
    {
        setupCaption (captions[(size_t) i], compSpecs[i].caption);
        setupBox (sliders[(size_t) i], compSpecs[i].tooltip);
    }

    // Either slider must send both values, because the display takes them as a pair. The handler
    // captures only the panel and reads the sliders when called, so slider 1 can use a copy of it.
    sliders[0].onValueChange = [this] { display.setThresholdAndRatio ((float) sliders[0].getValue(), (float) sliders[1].getValue()); };
    sliders[1].onValueChange = sliders[0].onValueChange;

    setupTextButtonInGroup (makeup, "Makeup", true, 0.6f, 2.0f, 0, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a),
                            juce::Colour (0xff101112), juce::Colour (0xff999999), *this);
    makeup.setLookAndFeel (&buttonLook.get());
    setHoverColours (makeup, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a), 0.2f, 0.09f);
    makeup.setTooltip ("Makes the level up by the reduction");
}

SamplerFxCompPanel::~SamplerFxCompPanel()
{
    stopTimer (0);
    // This look is a member of the panel, unlike the looks held by the base, so the button lets go
    // of it before the members are destroyed.
    makeup.setLookAndFeel (nullptr);
}

void SamplerFxCompPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < 6; ++i)
        binder->bindSlider (prmTree, effectKey ('B', compSpecs[i].item), compSpecs[i].defaultValue, { 0.0, 1.0 }, sliders[(size_t) i]);

    binder->bindButton (prmTree, effectKey ('B', 'h'), false, makeup);
    // Sends the pair explicitly, since a slider whose bound value equals its current one does not
    // call onValueChange.
    display.setThresholdAndRatio ((float) sliders[0].getValue(), (float) sliders[1].getValue());
}

void SamplerFxCompPanel::timerCallback (int timerId)
{
    if (timerId == 0)
        stopTimer (0);
}

void SamplerFxCompPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The upper 68% holds two side columns around the display, the lower 32% a strip of three
    // cells. layoutFor() draws the compressor's horizontal line at the same 0.68 share, so the two
    // numbers have to change together.
    const float lowerH = 0.32f * H, upperH = H - lowerH;
    const float side = 0.282f * W;
    const float middle = W - 2.0f * side;

    // Places slider i in a side column, with row 0 or 1 taking half of the upper area below a 2
    // pixel margin.
    const auto pair = [&] (int i, float x, int row)
    {
        const juce::Rectangle<float> cell (x, 2.0f + (float) row * 0.5f * (upperH - 2.0f), side, 0.5f * (upperH - 2.0f));
        placeFxCaptionAndControl (captions[(size_t) i], sliders[(size_t) i], cell.reduced (juce::jmin (0.08f * side, 4.0f), 1.0f), 0.4f);
    };

    // Threshold and ratio go on the left, output gain and mix on the right; attack and release (2
    // and 3) are left for the strip below.
    pair (0, 0.0f, 0);
    pair (1, 0.0f, 1);
    pair (4, side + middle, 0);
    pair (5, side + middle, 1);

    display.setBounds (juce::Rectangle<float> (side + 0.03f * middle, 4.0f, 0.94f * middle, juce::jmax (upperH - 8.0f, 0.0f)).toNearestInt());

    // At a width of 200 each cell is 65 wide and the strip starts at 2.5, which centres it.
    const float cell = 0.325f * W;
    const float x0 = 0.5f * (W - 3.0f * cell);
    const juce::Rectangle<float> strip (x0, upperH, 3.0f * cell, juce::jmax (lowerH - 2.0f, 0.0f));

    for (int k = 0; k < 2; ++k)
        placeFxCaptionAndControl (captions[(size_t) (2 + k)], sliders[(size_t) (2 + k)],
                                  strip.withX (x0 + (float) k * cell).withWidth (cell).reduced (juce::jmin (0.08f * cell, 4.0f), 0.0f), 0.4f);

    const auto last = strip.withX (x0 + 2.0f * cell).withWidth (cell);
    // The button is 80% of the third cell's width and half its height. It is centred first, then
    // moved vertically so that its bottom lies 2 pixels above the strip's end.
    makeup.setBounds (last.withSizeKeepingCentre (0.8f * cell, 0.5f * last.getHeight()).withBottomY (last.getBottom() - 2.0f).toNearestInt());
}

//==============================================================================
SamplerFxLofiPanel::SamplerFxLofiPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    addAndMakeVisible (display);
    addAndMakeVisible (mode);

    for (int i = 0; i < 4; ++i)
    {
        setupCaption (captions[(size_t) i], lofiKnobSpecs[i].caption);
        setupKnob (knobs[(size_t) i], lofiKnobSpecs[i].tooltip);
        // All four knobs refresh the display, although only "SR" and "Bit" change what it is
        // given.
        knobs[(size_t) i].mainKnob.onValueChange = [this] { updateDisplay(); };
    }

    for (int i = 0; i < 2; ++i)
        setupBox (sliders[(size_t) i], lofiBoxSpecs[i].tooltip);
}

void SamplerFxLofiPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < 4; ++i)
        knobs[(size_t) i].attachToTree (prmTree, effectKey ('C', lofiKnobSpecs[i].item), lofiKnobSpecs[i].defaultValue, { 0.0, 1.0 });

    for (int i = 0; i < 2; ++i)
        binder->bindSlider (prmTree, effectKey ('C', lofiBoxSpecs[i].item), lofiBoxSpecs[i].defaultValue, { 0.0, 1.0 }, sliders[(size_t) i]);

    mode.setTree (prmTree, effectKey ('C', 'b'));
    // Brings the display in line with the bound knobs even if no knob value changed while
    // attaching.
    updateDisplay();
}

void SamplerFxLofiPanel::updateDisplay()
{
    // The knobs hold positions from 0 to 1; the shared curve tables turn them into a rate and a
    // step count. The casts below drop the fraction, so 7.9 would become 7.
    const auto rate = rates->read (SyncRateTable::lofiRateCurve, (float) knobs[0].mainKnob.getValue());
    const auto steps = rates->read (SyncRateTable::lofiStepsCurve, (float) knobs[2].mainKnob.getValue());
    display.setRateAndSteps ((int) rate, (int) steps);
}

void SamplerFxLofiPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float half = 0.5f * H;

    // Lower half: the four knobs.
    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<float> cell ((float) i * 0.25f * W, half + 1.0f, 0.25f * W, juce::jmax (half - 2.0f, 0.0f));
        placeFxCaptionAndControl (captions[(size_t) i], knobs[(size_t) i], cell.reduced (juce::jmax (0.05f * 0.25f * W, 1.0f), 1.0f), 0.3f);
    }

    // Upper half: mode selector, display, and the two filter boxes.
    const float usable = juce::jmax (half - 2.0f, 0.0f);
    // The upper half is inset by 5%, at least 1 pixel. At a height of 202, usable is 99 and inset
    // 4.95, leaving an area 89.1 high from y 5.95.
    const float inset = juce::jmax (0.05f * usable, 1.0f);
    const juce::Rectangle<float> upper (0.0f, 1.0f + inset, W, juce::jmax (usable - 2.0f * inset, 0.0f));
    const float rightW = 0.265f * W;
    const auto right = upper.withX (W - rightW).withWidth (rightW);

    for (int i = 0; i < 2; ++i)
    {
        // The two filter boxes share the right 26.5% of the width, one above the other. Each loses
        // 15% of its half at top and bottom, so a half of 44.55 leaves a box about 31 high.
        const auto box = right.withY (right.getY() + (float) i * 0.5f * right.getHeight()).withHeight (0.5f * right.getHeight());
        sliders[(size_t) i].setBounds (box.reduced (juce::jmin (0.05f * rightW, 3.0f), 0.15f * box.getHeight()).toNearestInt());
    }

    const auto left = upper.withWidth (W - rightW);
    // The mode selector takes a fifth of what remains left of the filter boxes, and the display
    // the other four fifths less a 5% margin on each side. For a width of 400 that is 294 split
    // into 58.8 and 235.2.
    const float modeW = 0.2f * left.getWidth();
    mode.setBounds (left.withWidth (modeW).reduced (0.0f, juce::jmax (0.06f * left.getHeight(), 1.0f)).toNearestInt());

    const auto rest = left.withTrimmedLeft (modeW);
    display.setBounds (rest.reduced (0.05f * rest.getWidth(), 0.0f)
                           .withHeight (juce::jmax (rest.getHeight() - juce::jmax (0.04f * rest.getHeight(), 1.0f), 0.0f))
                           .toNearestInt());
}

//==============================================================================
SamplerFxRmPanel::SamplerFxRmPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    line.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (line);

    for (int i = 0; i < 4; ++i)
    {
        setupCaption (captions[(size_t) i], ringSpecs[i].caption);
        setupKnob (knobs[(size_t) i], ringSpecs[i].tooltip);
    }
}

void SamplerFxRmPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < 4; ++i)
        knobs[(size_t) i].attachToTree (prmTree, effectKey ('D', ringSpecs[i].item), ringSpecs[i].defaultValue, { 0.0, 1.0 });
}

void SamplerFxRmPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float cw = 0.49f * W, x0 = 0.5f * (W - 2.0f * cw), hh = 0.5f * H;

    for (int i = 0; i < 4; ++i)
    {
        // Fills a two by two grid row by row: i % 2 is the column and i / 2 the row, so "Drive"
        // (2) starts the second row. At 200 by 100 its cell starts at (2, 51) and measures 98 by
        // 48 before the margins.
        const juce::Rectangle<float> cell (x0 + (float) (i % 2) * cw, (float) (i / 2) * hh + 1.0f, cw, juce::jmax (hh - 2.0f, 0.0f));
        placeFxCaptionAndControl (captions[(size_t) i], knobs[(size_t) i], cell.reduced (juce::jmax (0.05f * cw, 1.0f), 1.0f), 0.3f);
    }
}

//==============================================================================
SamplerFxSendPanel::SamplerFxSendPanel (int t, MasterData& m) : SamplerSectionBase (t, m)
{
    for (int i = 0; i < 2; ++i)
    {
        setupCaption (captions[(size_t) i], sendSpecs[i].caption);
        setupKnob (knobs[(size_t) i], sendSpecs[i].tooltip);
    }
}

void SamplerFxSendPanel::setModelTree (juce::ValueTree root)
{
    prmTree = parameterNode (root, track);

    if (! prmTree.isValid())
        return;

    for (int i = 0; i < 2; ++i)
        knobs[(size_t) i].attachToTree (prmTree, effectKey ('E', sendSpecs[i].item), sendSpecs[i].defaultValue, { 0.0, 1.0 });
}

// Disables a send's knob and caption while its lane is on in the current pattern. setModelTree()
// does not do this, so refreshSendLanes() has to be called after a change of lanes or pattern.
void SamplerFxSendPanel::updateFromGridLanes()
{
    const auto lanes = currentLanes();

    for (int s = 0; s < 2; ++s)
    {
        const bool byLane = lanes[(size_t) (samplerDelaySendLane + s)];
        captions[(size_t) s].setEnabled (! byLane);
        knobs[(size_t) s].setEnabled (! byLane);
    }
}

void SamplerFxSendPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The side margin follows the height, not the width. At 100 by 102 it is 3.06, leaving 93.88,
    // of which the knobs use the middle 88%.
    const float mx = juce::jmax (0.03f * H, 1.0f);
    const float inner = juce::jmax (W - 2.0f * mx, 0.0f);
    const float x = mx + 0.06f * inner, width = 0.88f * inner;
    const float hh = 0.5f * juce::jmax (H - 2.0f, 0.0f);

    for (int s = 0; s < 2; ++s)
    {
        // Each send uses the middle 82% of its half. With hh = 50, the halves start at y 5.5 and
        // 55.5 and are 41 high.
        const juce::Rectangle<float> half (x, 1.0f + (float) s * hh + 0.09f * hh, width, 0.82f * hh);
        placeFxCaptionAndControl (captions[(size_t) s], knobs[(size_t) s], half, 0.29f);
    }
}

//==============================================================================
SamplerFxPrmPanel::SamplerFxPrmPanel (int t, MasterData& m)
    : order (t), tilt (t, m), comp (t, m), lofi (t, m), ring (t, m), sends (t, m)
{
    // Added first so that it lies behind the order strip and the sections, which are children of
    // the same page.
    addAndMakeVisible (background);

    for (auto* c : std::initializer_list<juce::Component*> { &order, &tilt, &comp, &lofi, &ring, &sends })
        addAndMakeVisible (c);

    background.onSwitch = [this] (int section) { applySectionSwitch (section); };

    // Gives the sections the state of their switches before a model tree arrives.
    for (int s = 0; s < 4; ++s)
        applySectionSwitch (s);
}

void SamplerFxPrmPanel::setModelTree (juce::ValueTree root)
{
    // The page stores no track number; the sections were all built with the same one, so tilt's
    // will do.
    const int track = tilt.getTrack();
    // Node names count from 1, so track 0 uses "prmtree1". A missing node along the way yields an
    // invalid tree, which is passed on as it is.
    background.setModelTree (root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
                                 .getChildWithName ("prmtree" + juce::String (track + 1)),
                             gridstep::trackLetter (track));
    order.setTree (root);
    tilt.setModelTree (root);
    comp.setModelTree (root);
    lofi.setModelTree (root);
    ring.setModelTree (root);
    sends.setModelTree (root);

    // Binding can change a switch without a click, and onSwitch reports clicks, so the section
    // states are applied again here.
    for (int s = 0; s < 4; ++s)
        applySectionSwitch (s);
}

void SamplerFxPrmPanel::refreshSendLanes()
{
    sends.updateFromGridLanes();
}

void SamplerFxPrmPanel::applySectionSwitch (int section)
{
    // The order must match the switch indices. The sends are absent because they have no switch.
    // Disabling a panel also disables its children, but the switch belongs to the background and
    // stays usable.
    juce::Component* const panels[] = { &tilt, &comp, &lofi, &ring };

    if (juce::isPositiveAndBelow (section, 4))
        panels[section]->setEnabled (background.getSwitch (section).getToggleState());
}

// Computes the page's rectangles from its size alone, so it needs no instance. A size of 1001 by
// 301 gives a frame of 1000 by 300, an order strip of 60, e = 94 and section widths of 206.8,
// 216.2, 244.4, 169.2 and 103.4.
SamplerFxPrmPanel::Layout SamplerFxPrmPanel::layoutFor (float width, float height)
{
    using namespace samplerlayout;
    const auto f = Frame::of (width, height);
    Layout l;

    const float strip = 0.06f * f.w;
    l.strip = section (f, 0.5f, strip, false);
    l.order = { 2.0f, 2.0f, juce::jmax (strip - 2.0f, 0.0f), juce::jmax (f.h - 2.0f, 0.0f) };

    const float e = 0.1f * (f.w - strip);
    // The first four shares add up to 8.9 e; the sends take the remainder, about 1.1 e, so the
    // widths fill the frame without accumulated rounding error.
    const float widths[] = { 2.2f * e, 2.3f * e, 2.6f * e, 1.8f * e, (f.w - strip) - 8.9f * e };
    // Sections in the page's order: tilt, compressor, lofi, ring modulator, sends.
    float x = 0.5f + strip;

    for (int i = 0; i < 5; ++i)
    {
        const auto s = section (f, x, widths[i], true);
        l.sections[(size_t) i] = s;
        // Advances by the full width, since section() takes the gap out of the section itself.
        x += widths[i];

        // In a section narrower than its header column, the edge is held at the section's right
        // side so that the vertical line stays inside.
        const float edge = juce::jmin (s.getX() + f.column(), s.getRight());
        const auto title = titleIn (f, s);
        l.headers[(size_t) i] = title;
        l.contents[(size_t) i] = contentOf (f, s);

        if (s.getWidth() > 0.0f && f.h > 2.0f)
        {
            l.separators.addRectangle (edge, 1.5f, 0.5f, f.h - 2.0f);

            // The horizontal line runs from the vertical one to 1 pixel before the section's end,
            // and is dropped if no length remains. It lies at 68% for the compressor and near the
            // middle for the others; the sends (4) have none.
            const float lineW = s.getRight() - 1.0f - (edge + 0.5f);
            if (lineW > 0.0f && i != 4)
                l.separators.addRectangle (edge + 0.5f, i == 1 ? 0.68f * f.h : 0.5f * f.h + 0.25f, lineW, 0.5f);
        }
    }

    return l;
}

void SamplerFxPrmPanel::resized()
{
    // The background and the child panels take their bounds from one layout, which keeps the drawn
    // frames aligned with the controls.
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    background.setBounds (getLocalBounds());
    background.setPaths (samplerlayout::boxes ({ l.strip, l.sections[0], l.sections[1], l.sections[2], l.sections[3], l.sections[4] }),
                         l.separators);
    background.layoutHeaders (l.headers);

    order.setBounds (l.order.toNearestInt());
    tilt.setBounds (l.contents[0].toNearestInt());
    comp.setBounds (l.contents[1].toNearestInt());
    lofi.setBounds (l.contents[2].toNearestInt());
    ring.setBounds (l.contents[3].toNearestInt());
    sends.setBounds (l.contents[4].toNearestInt());
}
