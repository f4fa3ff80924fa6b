/*
 * Forwards the mouse events of a row to the bar under the pointer by calling that bar's handlers
 * directly, and sets many bars at once for the dice and the reset. findCellAt does the hit test
 * and also moves the hover flags from currentCell to the bar it finds, but leaves assigning
 * currentCell to its callers. The mouseover and mousedown properties carry the hover and drawing
 * state on each bar; a value change updates mousedown a little later, through the bar's async
 * update. No hit test succeeds before resized has filled cellRects.
 */
#include "gui/widgets/Mslider.h"

#include "gui/look/KelControlProps.h"
#include "gui/widgets/StepRowCells.h"

namespace
{
void setFlag (juce::Component& c, const juce::Identifier& id, int value)
{
    c.getProperties().set (id, value);
}
} // namespace

//==============================================================================
MsliderSlider::~MsliderSlider()
{
    // No update may stay queued once the bar starts to go, as its handler works on this object.
    cancelPendingUpdate();
}

void MsliderSlider::valueChanged()
{
    // Several changes made before the message loop runs again merge into one update.
    triggerAsyncUpdate();
}

void MsliderSlider::handleAsyncUpdate()
{
    // The hover flag counts as it stands when the update runs, not when the value changed. A bar
    // that randomize sets while the pointer is elsewhere therefore ends with mousedown 0.
    setFlag (*this, kelprops::mousedown, kelprops::readInt (*this, kelprops::mouseover, 0) == 1 ? 1 : 0);
}

//==============================================================================
Mslider::Mslider (int laneMode)
    : mode (laneMode)
{
    const auto background = (*palette)[30];

    for (int i = 0; i < numCells; ++i)
    {
        auto& bar = cells[(size_t) i];
        addAndMakeVisible (bar);
        bar.setName (juce::String (i + 1));
        bar.setLookAndFeel (&barLook.get());

        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Ctrl or Alt switches to relative dragging for fine changes.
        bar.setVelocityModeParameters (1.0, 1, 0.05, true, juce::ModifierKeys::ctrlAltCommandModifiers);

        bar.setInterceptsMouseClicks (false, false);
        // The row supplies the tooltip instead, through getTooltip.
        bar.setTooltip ({});

        setBgcProperty (bar, background);
        bar.setColour (juce::Slider::backgroundColourId, background);
        // The cast selects the 0 to 255 overload of withAlpha: 20 is about 8 % opaque, and the 230
        // further down about 90 %.
        bar.setColour (juce::Slider::rotarySliderOutlineColourId, cellColour.withAlpha ((juce::uint8) 20));
        bar.setColour (juce::Slider::trackColourId, cellColour);
        bar.setColour (juce::Slider::thumbColourId, cellColour);
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        bar.setColour (juce::Slider::textBoxTextColourId, cellColour.withAlpha ((juce::uint8) 230));
        bar.thumbColour = cellColour;
    }
}

Mslider::~Mslider()
{
    for (auto& bar : cells)
        bar.setLookAndFeel (nullptr);
}

void Mslider::attachToTree (juce::ValueTree tree, const juce::String& prefix, int laneMode, float laneDefault,
                            juce::NormalisableRange<double> range)
{
    mode = laneMode;
    cellColour = juce::Colour (0xffc0c0c0);
    thumbColourOff = cellColour.withAlpha ((juce::uint8) 178);
    // Kept for the reset in randomize; bindSlider gives each bar the same value for a double
    // click.
    defaultValue = (double) laneDefault;

    for (int i = 0; i < numCells; ++i)
    {
        auto& bar = cells[(size_t) i];
        bar.setColour (juce::Slider::thumbColourId, thumbColourOff);
        bar.thumbColour = cellColour;
        binder->bindSlider (tree, prefix + juce::String (10 + i), laneDefault, range, bar);
    }
}

void Mslider::setLastStep (int step)
{
    lastStep = steprow::setLastStep (cells, step);
}

void Mslider::setBipolar (bool typeOne, bool typeTwo)
{
    for (auto& bar : cells)
    {
        setFlag (bar, kelprops::biflag, 1);

        if (typeOne)
            setFlag (bar, kelprops::bitype, 1);

        // Checked last, so type 2 wins when both arguments are true.
        if (typeTwo)
            setFlag (bar, kelprops::bitype, 2);

        bar.repaint();
    }
}

void Mslider::setHighlightedStep (int step)
{
    // Refused before any indexing; the bar lit so far stays lit.
    if (step < -1 || step >= numCells)
        return;

    if (highlightedStep != -1)
        cells[(size_t) highlightedStep].setHighlighted (false);

    highlightedStep = step;

    if (step >= 0)
        cells[(size_t) step].setHighlighted (true);
}

void Mslider::randomize (bool reset, float density, const juce::Range<double>& range, const bool* locked)
{
    if (reset)
    {
        steprow::resetUnlocked (cells, lastStep, locked,
                                [this] (MsliderSlider& bar) { bar.setValue (defaultValue, juce::sendNotificationSync); });
        return;
    }

    random.setSeedRandomly();

    // Lane 0 draws from the lower two thirds of the range only.
    const auto span = range.getLength() * (mode == 0 ? 0.6667 : 1.0);

    // As an example of the span, a range of -50 to 50 has length 100, so lane 0 draws from -50 to
    // about 16.7.
    for (int i = 0; i <= lastStep; ++i)
    {
        const auto r = random.nextFloat();

        // At density 0.25 about one unlocked step in four gets a new value. The second random
        // number is drawn only for a step that passes.
        if (r <= density && ! steprow::isLocked (locked, i))
            cells[(size_t) i].setValue (range.getStart() + random.nextDouble() * span, juce::sendNotificationSync);
    }
}

juce::String Mslider::getTooltip()
{
    return currentCell != nullptr ? rowTooltip : juce::String();
}

//==============================================================================
void Mslider::resized()
{
    const auto hit = steprow::layOut (cells, cellPitch, getHeight(), cellRects);
    hitY = hit.y;
    hitLeft = hit.left;
    hitRight = hit.right;
}

juce::Point<float> Mslider::clampedToRow (const juce::MouseEvent& e) const
{
    // Any y becomes hitY and an x beyond either end becomes that end, so a drag that leaves the
    // row keeps acting on it. The bars themselves receive the unclamped event, so their values
    // still follow the pointer's real height.
    return { juce::jlimit ((float) hitLeft, (float) hitRight, e.position.x), (float) hitY };
}

MsliderSlider* Mslider::findCellAt (juce::Point<float> position, const juce::MouseEvent& e)
{
    MsliderSlider* found = nullptr;

    for (size_t i = 0; i < cellRects.size(); ++i)
    {
        if (cellRects[i].toFloat().contains (position))
        {
            found = &cells[i];
            break;
        }
    }

    // A miss returns before any flag changes, so the current bar keeps its hover.
    if (found == nullptr)
        return nullptr;

    if (currentCell != nullptr)
    {
        // Cleared even if the same bar was found again; a visible bar gets the flag back below.
        setFlag (*currentCell, kelprops::mouseover, 0);

        if (found != currentCell)
        {
            setFlag (*currentCell, kelprops::mousedown, 0);
            currentCell->mouseExit (e.getEventRelativeTo (currentCell));
            currentCell->repaint();
        }
    }

    if (! found->isVisible())
        return nullptr;

    setFlag (*found, kelprops::mouseover, 1);
    found->mouseEnter (e.getEventRelativeTo (found));
    return found;
}

void Mslider::mouseMove (const juce::MouseEvent& e)
{
    auto* bar = findCellAt (clampedToRow (e), e);

    if (bar != currentCell)
    {
        if (currentCell != nullptr)
            currentCell->mouseExit (e.getEventRelativeTo (currentCell));

        currentCell = bar;
    }

    if (bar != nullptr)
        bar->mouseEnter (e.getEventRelativeTo (bar));
}

void Mslider::mouseEnter (const juce::MouseEvent& e)
{
    // currentCell stays as it was; the next move or press sets it.
    if (auto* bar = findCellAt (e.position, e))
        bar->mouseEnter (e.getEventRelativeTo (bar));
}

void Mslider::mouseDown (const juce::MouseEvent& e)
{
    // Ends any press the previous bar may still hold before a new one begins.
    if (currentCell != nullptr)
        currentCell->mouseUp (e.getEventRelativeTo (currentCell));

    currentCell = findCellAt (e.position, e);

    if (currentCell != nullptr && ! e.mods.isRightButtonDown())
        currentCell->mouseDown (e.getEventRelativeTo (currentCell));
}

void Mslider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    auto* bar = findCellAt (clampedToRow (e), e);

    // currentCell is kept here, so a drag that comes back to the same bar goes on with its press.
    if (bar == nullptr)
        return;

    if (bar == currentCell)
    {
        bar->mouseDrag (e.getEventRelativeTo (bar));
        return;
    }

    // Moving onto another bar starts a new press there, so the drag sets each
    // bar it crosses to the pointer's height; bars skipped between two mouse
    // events keep their values.
    if (currentCell != nullptr)
    {
        setFlag (*currentCell, kelprops::mousedown, 0);
        currentCell->mouseUp (e.getEventRelativeTo (currentCell));
    }

    bar->mouseDown (e.getEventRelativeTo (bar));
    currentCell = bar;
}

void Mslider::mouseUp (const juce::MouseEvent& e)
{
    if (currentCell == nullptr)
        return;

    setFlag (*currentCell, kelprops::mousedown, 0);
    currentCell->mouseUp (e.getEventRelativeTo (currentCell));

    // After a release inside the row the bar stays hovered; outside it the hover ends too.
    if (! getLocalBounds().toFloat().contains (e.position))
    {
        setFlag (*currentCell, kelprops::mouseover, 0);
        currentCell->mouseExit (e.getEventRelativeTo (currentCell));
    }

    currentCell->repaint();
    currentCell = nullptr;
}

void Mslider::mouseExit (const juce::MouseEvent& e)
{
    if (currentCell != nullptr)
    {
        setFlag (*currentCell, kelprops::mouseover, 0);
        setFlag (*currentCell, kelprops::mousedown, 0);
        currentCell->mouseExit (e.getEventRelativeTo (currentCell));
        currentCell = nullptr;
    }

    // mouseEnter can mark a bar without making it current, so the flags of all bars are cleared,
    // not just those of currentCell.
    for (auto& bar : cells)
    {
        setFlag (bar, kelprops::mouseover, 0);
        setFlag (bar, kelprops::mousedown, 0);
        bar.mouseUp (e.getEventRelativeTo (&bar));
        bar.mouseExit (e.getEventRelativeTo (&bar));
    }
}

void Mslider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // JUCE sends the double click after the mouseUp that cleared currentCell, so the bar is looked
    // up again.
    currentCell = findCellAt (e.position, e);

    // Also on a disabled bar: the lane default is always reachable.
    if (currentCell != nullptr)
        currentCell->setValue (currentCell->getDoubleClickReturnValue(), juce::sendNotificationSync);
}

void Mslider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;

    // A bar that does not use the wheel hands it back up to the row.
    if (forwardingWheel)
        return;

    currentCell = findCellAt (e.position, e);

    if (currentCell != nullptr && currentCell->isEnabled())
    {
        // The bar's parent is this row, so an unused wheel event arrives here a second time. The
        // flag makes that nested call return instead of forwarding without end, and the setter
        // restores it on leaving the block.
        const juce::ScopedValueSetter<bool> forwarding (forwardingWheel, true);
        currentCell->mouseWheelMove (e.getEventRelativeTo (currentCell), wheel);
    }
}
