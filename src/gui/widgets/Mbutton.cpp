/*
 * Turns mouse gestures on a row of toggle switches into switch states, which reach the state tree
 * through the bindings made in attachToTree. The mouse handlers share currentCell, the switch
 * under the pointer: a press toggles it and stores the result in paintState, a drag copies
 * paintState to the switches it enters, and a release keeps the index for mouseExit. Shifting and
 * the dice work on steps 0 to lastStep and set states with notification, so listeners hear of them
 * as they do of a click.
 */
#include "gui/widgets/Mbutton.h"

#include "gui/look/KelControlProps.h"
#include "gui/widgets/StepRowCells.h"

#include <algorithm>

namespace
{
// Holds the switch's index from 0, so that mouseUp can tell from a cell pointer which switch it
// was.
const juce::Identifier mbuttonIndexProperty { "index" };
} // namespace

Mbutton::Mbutton()
{
    const auto base = (*palette)[30];

    for (int i = 0; i < numCells; ++i)
    {
        auto& cell = cells[(size_t) i];
        addAndMakeVisible (cell);
        cell.setInterceptsMouseClicks (false, false);
        cell.setButtonText (juce::String (i + 1));
        cell.setLookAndFeel (&look.get());
        cell.setToggleable (true);

        setBgcProperty (cell, base);
        cell.setColour (juce::TextButton::textColourOnId, base);
        cell.setColour (juce::TextButton::textColourOffId, base.darker (0.5f));
        cell.setColour (juce::TextButton::buttonOnColourId, base.darker (0.1f));
        cell.setColour (juce::TextButton::buttonColourId, base);

        cell.getProperties().set (mbuttonIndexProperty, i);
    }
}

Mbutton::~Mbutton()
{
    // The look is shared with other rows, so the switches let go of it before this row gives up
    // its reference.
    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

void Mbutton::attachToTree (juce::ValueTree tree, const juce::String& prefix, int type, bool defaultOn)
{
    laneType = type;

    for (int i = 0; i < numCells; ++i)
    {
        auto& cell = cells[(size_t) i];
        // Starting at 10 keeps every suffix two digits long: switch 0 binds to prefix + "10",
        // switch 15 to prefix + "25".
        binder->bindButton (tree, prefix + juce::String (10 + i), defaultOn, cell);
        cell.setLookAndFeel (&look.get());

        if (laneType == reverseLane)
            cell.getProperties().set (kelprops::svgname, "rev");
    }
}

void Mbutton::setLastStep (int step)
{
    // Keeps what the helper returns rather than the argument, as the loops over the steps index
    // cells up to this value.
    lastStep = steprow::setLastStep (cells, step);
}

void Mbutton::shiftSteps (bool right)
{
    std::array<bool, numCells> states {};
    const auto count = lastStep + 1;

    for (int i = 0; i < count; ++i)
        states[(size_t) i] = cells[(size_t) i].getToggleState();

    // With lastStep 3, states 0 1 0 1 shifted right become 1 0 1 0, the last one wrapping to the
    // front. With keepFirstCell the rotation starts at cell 1, and the same states give 0 1 1 0.
    const auto first = states.begin() + (keepFirstCell && count > 1 ? 1 : 0), end = states.begin() + count;
    if (end - first > 1)
        std::rotate (first, right ? end - 1 : first + 1, end);

    for (int i = 0; i <= lastStep; ++i)
        cells[(size_t) i].setToggleState (states[(size_t) i], juce::sendNotification);
}

void Mbutton::clearSteps()
{
    for (auto& cell : cells)
        cell.setToggleState (clearState, juce::sendNotification);
}

void Mbutton::randomize (bool reset, float density, const bool* locked)
{
    if (reset)
    {
        steprow::resetUnlocked (cells, lastStep, locked,
                                [] (AniStepButton& cell) { cell.setToggleState (false, juce::sendNotification); });
        return;
    }

    random.setSeedRandomly();

    // Odd steps (the off-beats, counted from 0) are on a little less often.
    for (int i = 0; i <= lastStep; ++i)
    {
        const bool odd = (i % 2) != 0;
        bool on = false;

        if (randomAll)
        {
            if (steprow::isLocked (locked, i))
                continue;

            // On for about 30 % of odd and 25 % of even steps; the density plays no part here.
            on = random.nextFloat() > (odd ? 0.7f : 0.75f);
        }
        else
        {
            const auto r = random.nextFloat();

            // Density is the chance that a step is redrawn at all: at 0.5 about half of them keep
            // their state.
            if (r > density || steprow::isLocked (locked, i))
                continue;

            // A redrawn step comes on in about 30 % of odd and 42 % of even cases, and goes off
            // otherwise.
            on = random.nextFloat() > (odd ? 0.7f : 0.58f);
        }

        cells[(size_t) i].setToggleState (on, juce::sendNotification);
    }
}

void Mbutton::setStepColour (juce::Colour c)
{
    // darker divides each channel by 1 + amount, so a channel of 180 becomes about 138 for on and
    // 40 for dim.
    const auto on = c.darker (0.3f);
    const auto dim = c.darker (3.5f);

    for (auto& cell : cells)
    {
        setBgcProperty (cell, dim);
        cell.setColour (juce::TextButton::textColourOnId, dim);
        cell.setColour (juce::TextButton::textColourOffId, dim);
        cell.setColour (juce::TextButton::buttonOnColourId, on);
        cell.setColour (juce::TextButton::buttonColourId, dim);
    }
}

//==============================================================================
void Mbutton::resized()
{
    const auto hit = steprow::layOut (cells, cellPitch, getHeight(), cellRects);
    hitY = hit.y;
    hitLeft = hit.left;
    hitRight = hit.right;
}

AniStepButton* Mbutton::findCellAt (juce::Point<float> position)
{
    // The one-pixel gaps between switches belong to none of them.
    for (auto& cell : cells)
        if (cell.getBounds().toFloat().contains (position))
            return cell.isEnabled() && cell.isVisible() ? &cell : nullptr;

    return nullptr;
}

void Mbutton::mouseDown (const juce::MouseEvent& e)
{
    currentCell = findCellAt (e.position);

    if (currentCell != nullptr && ! e.mods.isRightButtonDown())
    {
        currentCell->setToggleState (! currentCell->getToggleState(), juce::sendNotification);
        paintState = currentCell->getToggleState();
    }
}

void Mbutton::mouseDrag (const juce::MouseEvent& e)
{
    // The height is pinned to hitY, so a drag that strays above or below the row still paints;
    // past either end it finds no switch.
    auto* cell = findCellAt ({ e.position.x, (float) hitY });

    if (currentCell != nullptr && currentCell != cell)
        currentCell->mouseExit (e.getEventRelativeTo (currentCell));

    // A switch is painted once on entering it, never again while the pointer
    // stays on it.
    if (cell != nullptr && cell != currentCell)
    {
        cell->setToggleState (paintState, juce::sendNotification);
        cell->mouseEnter (e.getEventRelativeTo (cell));
    }

    currentCell = cell;
}

void Mbutton::mouseUp (const juce::MouseEvent&)
{
    // currentCell is cleared below, so the index is kept for mouseExit; the clamp keeps it valid
    // for indexing cells.
    if (currentCell != nullptr)
        lastReleased = juce::jlimit (0, numCells - 1, kelprops::readInt (*currentCell, mbuttonIndexProperty, 0));

    currentCell = nullptr;
}

void Mbutton::mouseMove (const juce::MouseEvent& e)
{
    auto* cell = findCellAt (e.position);

    if (cell == currentCell)
        return;

    if (currentCell != nullptr)
        currentCell->mouseExit (e.getEventRelativeTo (currentCell));

    if (cell != nullptr)
        cell->mouseEnter (e.getEventRelativeTo (cell));

    currentCell = cell;
}

void Mbutton::mouseEnter (const juce::MouseEvent& e)
{
    currentCell = findCellAt (e.position);

    if (currentCell != nullptr)
        currentCell->mouseEnter (e.getEventRelativeTo (currentCell));
}

void Mbutton::mouseExit (const juce::MouseEvent& e)
{
    if (currentCell != nullptr)
    {
        currentCell->mouseExit (e.getEventRelativeTo (currentCell));
        currentCell = nullptr;
        return;
    }

    // The switch last released may still be lit from the gesture that ended
    // on it.
    auto& last = cells[(size_t) lastReleased];
    last.mouseExit (e.getEventRelativeTo (&last));
}
