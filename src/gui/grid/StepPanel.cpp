/*
 * Lets the mouse draw values across the 32 steps of a grid lane and stores them in the pattern
 * tree. StepSlider receives the mouse events, finds the step by its rectangle and passes the event
 * on in that slider's coordinates, with the slider being edited held in a pointer between events.
 * The rectangles come from resized, so no step can be hit before the panel has been laid out.
 * StepPanel puts a row of switches or menus beside the sliders for two of the lanes, and its
 * bindPattern connects sliders and row to the same tree.
 */
#include "gui/grid/StepPanel.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelControlProps.h"

#include <cmath>

namespace
{
// Two thirds of each colour byte, truncated: the darker thumbs of the steps.
juce::Colour stepSliderDimmed (juce::Colour c)
{
    // The product is computed as an int, so it can't overflow a byte before the division: 0xdd
    // (221) becomes 442 / 3 = 147. Alpha is kept as it is.
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * 2 / 3), (juce::uint8) (c.getGreen() * 2 / 3),
                                   (juce::uint8) (c.getBlue() * 2 / 3), c.getAlpha());
}
} // namespace

int gridStepIndexAt (const juce::Array<juce::Rectangle<int>>& steps, juce::Point<int> p)
{
    // A rectangle does not contain its right and bottom edges, so with steps 25 wide, x = 25
    // belongs to the second step and no point matches two neighbours.
    for (int i = 0; i < steps.size(); ++i)
        if (steps.getReference (i).contains (p))
            return i;

    return -1;
}

juce::Point<int> gridStepDragPoint (juce::Point<int> pointer, int minX, int maxX, int lineY)
{
    // The inner jmax keeps the limits in order when the range is empty, as jlimit requires. With a
    // range of 1 to 799, a pointer at x = -40 is treated as x = 1 and edits the first step.
    return { juce::jlimit (minX, juce::jmax (minX, maxX), pointer.x), lineY };
}

//==============================================================================
StepSlider::StepSlider (int t, int l) : track (t), lane (l)
{
    for (int i = 0; i < numSteps; ++i)
        setupSlider (sliders[(size_t) i], i);
}

StepSlider::~StepSlider()
{
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void StepSlider::setupSlider (juce::Slider& slider, int i)
{
    addAndMakeVisible (slider);
    slider.setName (juce::String (i + 1));
    slider.setTooltip ({});
    slider.setLookAndFeel (&sliderLook.get());
    slider.setSliderStyle (juce::Slider::LinearVertical);
    // The step look shows the value while the step is dragged; a text box
    // below would take the bottom of every bar.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 100, 20);
    slider.setInterceptsMouseClicks (false, false);
    // Velocity mode stays off by default; holding ctrl or alt while dragging switches to it, so
    // that the value follows the speed of the pointer rather than its position.
    slider.setVelocityModeParameters (1.0, 1, 0.05, true,
                                      (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    slider.setRange (0.0, 1.0);

    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff181818));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffdddddd));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00dddddd));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc0c0c0));

    // Steps alternate in groups of four: the first four of each eight darker.
    const juce::Colour thumb (0xffdddddd);
    slider.setColour (juce::Slider::thumbColourId, i % 8 <= 3 ? stepSliderDimmed (thumb) : thumb);

    // Shows whole hundredths, rounded down, until bindPattern installs the lane's own text.
    slider.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0)); };
}

void StepSlider::bindPattern (juce::ValueTree patternTree)
{
    const auto& l = gridstep::lane (lane);
    // A local copy lets the text function below capture a plain number instead of a pointer to
    // this panel.
    const int laneIndex = lane;

    for (int s = 0; s < numSteps; ++s)
    {
        auto& slider = sliders[(size_t) s];
        slider.getProperties().set ("isbi", l.bipolar);
        slider.getProperties().set ("issnap", l.snaps);

        // The step look's own marks for the bipolar lanes: bars up and down
        // from the middle, the tune lane scaled to its 24 semitones.
        slider.getProperties().set (kelprops::biflag, l.bipolar ? 1 : 0);
        slider.getProperties().set (kelprops::bitype, laneIndex == gridstep::tuneLane ? 1 : 0);

        slider.textFromValueFunction = [laneIndex] (double v) { return gridstep::valueText (laneIndex, v); };
        binder->bindSlider (patternTree, gridstep::valueKey (lane, track, s), l.defaultValue, gridstep::laneRange (lane), slider);
        // A slider that already holds the bound value sees no change and would keep the text made
        // by its former function, so the text is refreshed explicitly.
        slider.updateText();
        slider.repaint();
    }
}

int StepSlider::sliderIndexAt (juce::Point<int> p) const
{
    // Hidden sliders count as no step, even though their rectangles are still in the list.
    for (int i = 0; i < stepRects.size(); ++i)
        if (stepRects.getReference (i).contains (p) && sliders[(size_t) i].isVisible())
            return i;

    return -1;
}

void StepSlider::resized()
{
    stepRects.clearQuick();

    for (int i = 0; i < numSteps; ++i)
    {
        // Steps have a fixed width and ignore the panel's own: together they cover 800 pixels, and
        // step 3 spans x = 75 to 99. The order of adding matters, as an index into stepRects is
        // also used for sliders.
        const juce::Rectangle<int> r (stepWidth * i, 0, stepWidth, getHeight());
        sliders[(size_t) i].setBounds (r);
        stepRects.add (r);
    }

    // Drags look for their step on this middle line, so the pointer may leave the lane at the top
    // or bottom without losing it. The ends are pulled in by one because the right edge lies
    // outside the last rectangle: the range is 1 to 799.
    dragLineY = getHeight() / 2;
    dragMinX = stepRects.getFirst().getX() + 1;
    dragMaxX = stepRects.getLast().getRight() - 1;
}

// The sliders get no mouse events of their own, so the marks that their look reads for hovering
// and pressing are set by hand here and cleared in releaseCurrent.
void StepSlider::makeCurrent (juce::Slider* slider)
{
    current = slider;

    // The step look shows the value's text while its step is being dragged.
    if (current != nullptr)
    {
        current->getProperties().set (kelprops::mouseover, 1);
        current->getProperties().set (kelprops::mousedown, 1);
        current->repaint();
    }
}

void StepSlider::releaseCurrent (const juce::MouseEvent& e)
{
    if (current == nullptr)
        return;

    // The slider has to receive its mouseUp before the pointer is cleared, so that a drag begun by
    // the forwarded mouseDown is also ended. With no current slider the function does nothing, so
    // callers needn't check.
    current->mouseUp (e.getEventRelativeTo (current));
    current->getProperties().set (kelprops::mouseover, 0);
    current->getProperties().set (kelprops::mousedown, 0);
    current->repaint();
    current = nullptr;
}

void StepSlider::mouseDown (const juce::MouseEvent& e)
{
    // Ends whatever an earlier event left current, so that a new press starts from a clean state
    // even if it misses every step.
    releaseCurrent (e);

    const int i = sliderIndexAt (e.getPosition());
    if (i < 0)
        return;

    makeCurrent (&sliders[(size_t) i]);
    current->mouseDown (e.getEventRelativeTo (current));
}

void StepSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const int i = sliderIndexAt (gridStepDragPoint (e.getPosition(), dragMinX, dragMaxX, dragLineY));
    if (i < 0)
        return;

    auto* slider = &sliders[(size_t) i];

    // Within one step the drag is passed straight on. Crossing into another, say from x = 60 to x
    // = 80, ends the gesture on step 2 and starts one on step 3 with a mouseDown, which sets that
    // step to the pointer's height without a new press.
    if (slider == current)
    {
        current->mouseDrag (e.getEventRelativeTo (current));
        return;
    }

    releaseCurrent (e);
    makeCurrent (slider);
    current->mouseDown (e.getEventRelativeTo (current));
}

void StepSlider::mouseUp (const juce::MouseEvent& e)
{
    releaseCurrent (e);
}

void StepSlider::mouseExit (const juce::MouseEvent& e)
{
    releaseCurrent (e);

    // No slider gets an exit event by itself, so all of them are told, not just the current one.
    for (auto& s : sliders)
    {
        const auto local = e.getEventRelativeTo (&s);
        s.mouseUp (local);
        s.mouseExit (local);
    }
}

void StepSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const int i = sliderIndexAt (e.getPosition());
    if (i < 0)
    {
        current = nullptr;
        return;
    }

    // Set without the hover and press marks of makeCurrent. The slider stays current until a later
    // press, release, exit or drag to another step lets it go.
    current = &sliders[(size_t) i];
    current->mouseDoubleClick (e.getEventRelativeTo (current));
}

void StepSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turn while a button is held (during a drag) changes nothing.
    if (e.mods.isAnyMouseButtonDown() || e.mouseWasDraggedSinceMouseDown())
        return;

    const int i = sliderIndexAt (e.getPosition());
    if (i < 0)
        return;

    current = &sliders[(size_t) i];
    current->mouseWheelMove (e.getEventRelativeTo (current), wheel);
}

//==============================================================================
StepPanel::StepPanel (int t, int l) : stepSlider (t, l), track (t), lane (l)
{
    addAndMakeVisible (stepSlider);

    // Both arrays exist for every lane, but only the matching one is set up and added as children;
    // the other stays unused and invisible.
    if (lane == gridstep::reverseLane)
    {
        for (auto& b : reverseSwitches)
        {
            setupTextButtonInGroup (b, "rvrs", true, 0.7f, 4.0f, 0, juce::Colour (0xffd0d0d0), juce::Colour (0xff353535),
                                    juce::Colour (0xff151515), juce::Colour (0xff808080), *this);
            b.setLookAndFeel (&reverseLook.get());
            setHoverColours (b, juce::Colour (0xffd0d0d0), juce::Colour (0xff353535), 0.6f, 0.09f);
        }
    }

    if (lane == gridstep::rollLane)
    {
        for (auto& menu : rollMenus)
        {
            addAndMakeVisible (menu);
            menu.setLookAndFeel (&smallMenuLook.get());
            menu.setScrollWheelEnabled (true);
            menu.getProperties().set (kelprops::fontsize, 0.53);
            menu.getProperties().set (kelprops::fontface, "Regular");
            menu.getProperties().set (kelprops::arrowsize, 0.2);
            menu.getProperties().set (kelprops::corner, 2.0);
            menu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff262728));
            menu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffd5d5d5));
            menu.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff8e8e8e));
            menu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff707070));
            menu.baseColour = juce::Colour (0xff262728);
            menu.amount = 0.1f;
            menu.setTooltip (rollTooltip);
            // Ids start at 1 because a combo box uses 0 for no selection.
            menu.addItem ("Flat", 1);
            menu.addItem ("Up", 2);
            menu.addItem ("Down", 3);
        }
    }
}

StepPanel::~StepPanel()
{
    for (auto& b : reverseSwitches)
        b.setLookAndFeel (nullptr);
    for (auto& m : rollMenus)
        m.setLookAndFeel (nullptr);
}

void StepPanel::bindPattern (juce::ValueTree patternTree, int newPattern)
{
    // The number is only remembered for getPattern; which data the controls edit depends on the
    // tree alone.
    pattern = newPattern;
    stepSlider.bindPattern (patternTree);

    for (int s = 0; s < StepSlider::numSteps; ++s)
    {
        if (lane == gridstep::reverseLane)
            binder->bindButton (patternTree, gridstep::reverseKey (track, s), false, reverseSwitches[(size_t) s]);

        if (lane == gridstep::rollLane)
            binder->bindComboBox (patternTree, gridstep::rollKey (track, s), gridstep::flatRoll, rollMenus[(size_t) s]);
    }
}

StepPanel::Layout StepPanel::layoutFor (int lane, int w, int h)
{
    Layout layout;
    layout.sliders = { 0, 0, w, h };

    if (lane == gridstep::rollLane)
    {
        // Takes a strip off the bottom for the menus. For h = 210 the strip is 34 high with a gap
        // of 3, the sliders get 176, and the row starts at 179 with a height of 24, which leaves 7
        // free below it.
        const int d = juce::jmin (h, (int) (0.165 * h));
        const int u = juce::jmin (d, (int) (0.1 * d));
        const int rest = d - u;
        const int quarter = juce::jmin (rest, (int) (0.25 * rest));
        layout.sliders = { 0, 0, w, h - d };
        layout.rowY = (h - d) + u;
        layout.rowHeight = rest - quarter;
        layout.hasRow = true;
    }
    else if (lane == gridstep::reverseLane)
    {
        // Takes the strip off the top instead. For h = 210 it is 31 high: the switches start at 8
        // and are 22 high, which leaves one pixel before the sliders begin at 31. In a low panel
        // the gap of 8 shrinks first to the strip and the row height falls to 0.
        const int e = juce::jmin (h, (int) (0.15 * h));
        const int band = juce::jmax (0, e - 1);
        const int u = juce::jmin (band, 8);
        layout.sliders = { 0, e, w, h - e };
        layout.rowY = u;
        layout.rowHeight = band - u;
        layout.hasRow = true;
    }

    return layout;
}

juce::Rectangle<int> StepPanel::rowItem (int w, int rowY, int rowHeight, int i)
{
    // Pixels left over by the whole-number division are split between both ends. At a width of 800
    // an item cell is 25 wide, as a step is, so item 3 starts at 76 and is 23 wide, inside step 3.
    const int cw = w / 32;
    const int m = (w - 32 * cw) / 2;
    return { m + 1 + i * cw, rowY + 1, juce::jmax (0, cw - 2), juce::jmax (0, rowHeight - 2) };
}

void StepPanel::resized()
{
    const auto layout = layoutFor (lane, getWidth(), getHeight());
    stepSlider.setBounds (layout.sliders);

    if (! layout.hasRow)
        return;

    for (int i = 0; i < 32; ++i)
    {
        const auto r = rowItem (getWidth(), layout.rowY, layout.rowHeight, i);

        if (lane == gridstep::rollLane)
            rollMenus[(size_t) i].setBounds (r);
        else
            reverseSwitches[(size_t) i].setBounds (r);
    }
}
