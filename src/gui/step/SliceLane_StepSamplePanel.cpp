/*
 * Shows one step's sample on a track of the slice lane and lets the user switch, preview, move,
 * cut, copy, paste and clear it. The step tree holds the data: refreshFromTree reads it into a
 * cached view, which painting, previewing and the mouse handlers use, so paste, clear and drop
 * write the tree first and refresh afterwards. A move between two slots runs in stages: the source
 * records what it is dragging, the target writes it and posts a command back, and the source
 * clears itself on a timer if nothing has changed since. Three one-shot timers, told apart by id,
 * drive the delayed refresh, that clear and the repeating preview.
 */
#include "gui/step/SliceLane_StepSamplePanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"
#include "gui/slicer/SampleEditMainPanel.h"
#include "gui/slicer/SliceDrag.h"
#include "gui/step/StepMode_SliceLane.h"
#include "model/MasterData.h"

namespace
{
// Names compared with what slicedrag::nameOf finds in a drag's description. The first marks a
// slice, which stays where it came from; the second marks a slot's own sample, whose source may be
// cleared after the drop.
const juce::String stepSlotSliceName { "slice" };
const juce::String stepSlotMoveName { "slice2" };

const juce::Colour stepSlotOffWaveColour { 0xff404040 };

constexpr float stepSlotStripHeight = 15.0f;
constexpr float stepSlotPreviewShare = 0.35f;
constexpr float stepSlotDragImageAlpha = 0.6f;
constexpr double stepSlotShortestPart = 0.0001;   // seconds drawn for a part of no length
constexpr float stepSlotMenuWidthFactor = 0.08f, stepSlotMenuItemFactor = 0.02f;

const juce::String stepSlotTooltip { "Left drag to move the step sample,  Left drag + CTRL to duplicate,  "
                                     "Right-click to open the edit menu,  Double-click to open the start/end panel" };
} // namespace

// The indices are held to 0..4 and 0..15 before anything is derived from them. idText and keys
// read the members track and step, not the arguments, so those two must stay declared ahead of
// them in the class. No tree is bound yet: until setModelTree runs, the slot shows as empty.
SliceLane_StepSamplePanel::SliceLane_StepSamplePanel (int trackIndex, int stepIndex, slicerunits::Thumbnails unitThumbnails,
                                                      MasterData* dataModel)
    : led (stepIndex),
      track (juce::jlimit (0, 4, trackIndex)),
      step (juce::jlimit (0, 15, stepIndex)),
      idText (juce::String (10 * track + step + 10)),
      keys (track, step),
      thumbnails (unitThumbnails),
      model (dataModel)
{
    // The light and the outline are children lying over the slot; letting clicks through keeps
    // drags, double-clicks and the right-click menu reaching the slot itself.
    led.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (led);

    frame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (frame);
    showFrameFill (false);

    setupSlotButton (stepButton, {});
    stepButton.onColour = (*palette)[22];
    stepButton.offColour = (*palette)[23];
    stepButton.onAmount = 0.2f;
    stepButton.offAmount = 0.09f;
    stepButton.setTooltip ("Step on/off");
    // The waveform's colour follows the step's on state, whoever changed it;
    // hovering the switch changes its state too, which needs no new waveform.
    stepButton.onStateChange = [this]
    {
        if (stepButton.getToggleState() != waveShowsStepOn)
        {
            waveShowsStepOn = stepButton.getToggleState();
            repaint();
        }
    };

    for (auto* button : { &previewButton, &repeatButton })
    {
        // setupSlotButton installs the step button's look and colours, so the preview look and
        // colours must be set after it or they would be overwritten.
        setupSlotButton (*button, button == &previewButton ? "prev" : "prev2");
        button->setLookAndFeel (&previewLook.get());
        button->setColour (juce::TextButton::buttonOnColourId, (*palette)[22].darker (1.0f));
        button->setColour (juce::TextButton::buttonColourId, (*palette)[22].brighter (0.1f));
    }

    previewButton.setTooltip ("Previews the assigned sample( Oneshot )");
    // Undoes the toggling that setupSlotButton switches on: this button fires once per click,
    // while the repeat button keeps its on state.
    previewButton.setClickingTogglesState (false);
    previewButton.onClick = [this] { previewStep(); };

    repeatButton.setTooltip ("Previews the assigned sample( Repeat )");
    repeatButton.setVisible (false);
    repeatButton.onClick = [this]
    {
        previewStep();

        // One step repeats at a time.
        if (repeatButton.getToggleState())
            if (auto* lane = findParentComponentOfClass<StepMode_SliceLane>())
                lane->stopOtherRepeatPreviews (*this);
    };

    setTooltip (stepSlotTooltip);
    refreshFromTree();
}

SliceLane_StepSamplePanel::~SliceLane_StepSamplePanel()
{
    // The timers stop before the members their callbacks use are destroyed, and the buttons let go
    // of the shared looks, which must not be deleted while a component still points at them.
    stopTimer (refreshTimer);
    stopTimer (moveClearTimer);
    stopTimer (repeatPreviewTimer);

    for (auto* button : std::initializer_list<juce::TextButton*> { &stepButton, &previewButton, &repeatButton })
        button->setLookAndFeel (nullptr);
}

// Common setup for the three buttons. It makes each one visible and toggling, so the constructor
// hides the repeat button and stops the preview button toggling only after this call.
void SliceLane_StepSamplePanel::setupSlotButton (juce::TextButton& button, const juce::String& text)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&stepButtonLook.get());
    button.setClickingTogglesState (true);
    button.getProperties().set (kelprops::fontsize, 1.05);
    button.getProperties().set (kelprops::fontface, "Medium");
    button.getProperties().set (kelprops::corner, 2.0);
    button.setColour (juce::TextButton::buttonOnColourId, (*palette)[22]);
    button.setColour (juce::TextButton::buttonColourId, (*palette)[23]);
    button.setColour (juce::TextButton::textColourOnId, (*palette)[24]);
    button.setColour (juce::TextButton::textColourOffId, (*palette)[25]);
}

juce::ValueTree SliceLane_StepSamplePanel::getStepTree() const
{
    return modelTree.getChildWithName ("stepmodetree");
}

// Packs both pattern numbers into one int so that a move can compare them in one go. Shown pattern
// 3 with live pattern 2 gives 194, and 195 once the live tree has caught up. The two stay
// distinguishable as long as the live number is below 64. Without a model the result is a constant
// -1, so the comparison then always matches.
int SliceLane_StepSamplePanel::shownPattern() const noexcept
{
    if (model == nullptr)
        return -1;

    // Both: the pattern shown, and the one whose values the live tree holds
    // (they differ for the few milliseconds a pattern switch takes).
    return model->stepMode.currentPattern() * 64 + model->stepMode.livePattern.load();
}

void SliceLane_StepSamplePanel::setModelTree (juce::ValueTree root)
{
    // A move under way ends as it would have: its clear checks that the
    // step is still in the state it was dragged from.
    modelTree = root;

    // Without a step tree the switch is pointed at a fresh value of its own, set to on. This cuts
    // its link to the former tree, so later clicks cannot write there.
    if (auto stepTree = getStepTree(); stepTree.isValid())
        binder->bindButton (stepTree, keys.stepOn, true, stepButton);
    else
        stepButton.getToggleStateValue().referTo (juce::Value (juce::var (true)));

    refreshFromTree();
}

// Rebuilds the cached view from the tree, falling back to a default view when there is no step
// tree. It must run after a change to the step's sample, because paint, previewStep and the drag
// handlers look at the view and not at the tree.
void SliceLane_StepSamplePanel::refreshFromTree()
{
    const auto stepTree = getStepTree();
    view = stepTree.isValid() ? viewOfStepSample (readStepSample (stepTree, keys)) : StepSampleView {};

    previewButton.setEnabled (view.assigned);
    repeatButton.setEnabled (view.assigned);
    repaint();
}

//==============================================================================
void SliceLane_StepSamplePanel::previewStep()
{
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr || ! view.assigned)
        return;

    const double from = view.from(), to = view.to();
    const auto* thumbnail = slicerunits::thumbnailOf (thumbnails, view.unit);
    const double seconds = thumbnail != nullptr ? thumbnail->getTotalLength() : 0.0;
    const bool repeating = repeatButton.isVisible() && repeatButton.getToggleState();

    if (! repeatButton.isVisible() || repeating)
        editor->startSlicePreview (view.unit, (float) from, (float) to);

    // The period comes from the part's bounds and the unit's length, which counts as 0 seconds if
    // there is no thumbnail. The timer is armed for a single round; its callback calls previewStep
    // again, which arms the next.
    if (repeating)
        startTimer (repeatPreviewTimer, repeatPreviewPeriodMs (from, to, seconds));
}

void SliceLane_StepSamplePanel::openStartEndEditor()
{
    SampleEditMainPanel::openFor (*this, track, step, modelTree, thumbnails);
}

void SliceLane_StepSamplePanel::setStepLedLit (bool lit)
{
    led.setLit (lit);
}

//==============================================================================
void SliceLane_StepSamplePanel::copyToClipboard()
{
    auto* lane = findParentComponentOfClass<StepMode_SliceLane>();
    const auto stepTree = getStepTree();

    // The clipboard belongs to the lane, so a sample copied in one slot can be pasted into another
    // slot of the same lane.
    if (lane != nullptr && stepTree.isValid())
        lane->clipboard = readStepSample (stepTree, keys);
}

void SliceLane_StepSamplePanel::pasteFromRecord (const StepSampleClipboard& record)
{
    writeStepSample (getStepTree(), keys, record);
    refreshFromTree();
}

void SliceLane_StepSamplePanel::clearStepSample()
{
    const auto stepTree = getStepTree();

    if (! stepTree.isValid())
        return;

    writeStepSample (stepTree, keys, StepSampleClipboard::empty());
    refreshFromTree();
}

// Builds a record from the drop and writes it only if it describes an assigned sample and a step
// tree exists. The result tells dropItem whether the source may be cleared, so it must stay false
// whenever nothing was written. The refresh, the outline reset and the edit track change happen
// either way.
bool SliceLane_StepSamplePanel::assignFromDrop (const SourceDetails& details, bool fromStep)
{
    std::optional<StepSampleClipboard> record;
    auto* source = details.sourceComponent.get();

    if (fromStep)
    {
        if (dynamic_cast<SliceLane_StepSamplePanel*> (source) != nullptr && source != this
            && slicedrag::isFromSameEditor (details, *this))
            record = stepSampleFromDragDescription (details.description);
    }
    else if (const auto slice = slicedrag::acceptSlice (details, *this))
    {
        // A new slice always plays whole.
        record = StepSampleClipboard { slice->unit, 1.0, 0.0, slice->end, slice->start };
    }

    auto stepTree = getStepTree();
    const bool assigned = record.has_value() && viewOfStepSample (*record).assigned && stepTree.isValid();

    if (assigned)
        writeStepSample (stepTree, keys, *record);

    refreshFromTree();
    showFrameFill (false);
    followEditTrack();
    return assigned;
}

// Takes the modifiers as an argument, so the decision between move and duplicate rests on the
// caller's reading of the keys. Only a successful drop from another slot without Ctrl asks the
// source to clear itself; a dropped slice never does.
void SliceLane_StepSamplePanel::dropItem (const SourceDetails& details, juce::ModifierKeys modifiers)
{
    showFrameFill (false);

    if (! isInterestedInDragSource (details))
        return;

    const bool fromStep = slicedrag::nameOf (details.description) == stepSlotMoveName;

    // Posted, so the source clears itself after this drop has finished; a
    // source that has gone by then never hears it.
    if (assignFromDrop (details, fromStep) && fromStep && ! modifiers.isCtrlDown())
        if (auto* source = details.sourceComponent.get())
            source->postCommandMessage (clearMovedCommand);
}

// Remembers the record, the tree and the pattern as they are when the drag starts; timerCallback
// later compares all three before clearing. A drag that ends without a move leaves moveSource set
// until the next drag overwrites it.
juce::var SliceLane_StepSamplePanel::beginMoveDrag()
{
    const auto stepTree = getStepTree();
    const auto record = readStepSample (stepTree, keys);
    moveSource = MoveSource { record, stepTree, shownPattern() };
    return stepSampleDragDescription (idText, record);
}

void SliceLane_StepSamplePanel::followEditTrack()
{
    if (auto* lane = findParentComponentOfClass<StepMode_SliceLane>())
        lane->followEditTrack (track);
}

//==============================================================================
juce::PopupMenu SliceLane_StepSamplePanel::createEditMenu()
{
    juce::PopupMenu menu;
    menu.addItem (cutItem, "Cut");
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (clearItem, "Clear");
    menu.addItem (editStartEndItem, "Edit Start/End");
    return menu;
}

void SliceLane_StepSamplePanel::showEditMenu()
{
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr)
        return;

    auto menu = createEditMenu();

    // The menu scales with the editor: at 1000 by 600 px it is at least 80 px wide with items 12
    // px high. With the editor as parent it is drawn inside the editor instead of in a window of
    // its own.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) ((float) editor->getWidth() * stepSlotMenuWidthFactor))
                             .withStandardItemHeight ((int) ((float) editor->getHeight() * stepSlotMenuItemFactor))
                             .withMaximumNumColumns (16)
                             .withParentComponent (editor)
                             .withTargetComponent (this);

    // The call returns at once and the result arrives later, when the slot may already be gone,
    // hence the weak pointer.
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<SliceLane_StepSamplePanel> (this)] (int result)
    {
        if (safe != nullptr)
            safe->handleEditMenuResult (result);
    });
}

// Cut must copy before it clears, since the copy reads the step tree that the clear overwrites. A
// menu dismissed without a choice reports 0, which ends in the default case.
void SliceLane_StepSamplePanel::handleEditMenuResult (int itemId)
{
    switch (itemId)
    {
        case cutItem:
            copyToClipboard();
            clearStepSample();
            break;

        case copyItem:
            copyToClipboard();
            break;

        case pasteItem:
            if (auto* lane = findParentComponentOfClass<StepMode_SliceLane>())
            {
                pasteFromRecord (lane->clipboard);
                lane->followEditTrack (track);
            }
            break;

        case clearItem:
            clearStepSample();
            break;

        case editStartEndItem:
            openStartEndEditor();
            break;

        default:
            break;
    }
}

//==============================================================================
void SliceLane_StepSamplePanel::paint (juce::Graphics& g)
{
    const auto area = sampleArea.toNearestInt();
    const bool enabled = isEnabled();

    if (! view.assigned)
    {
        g.setColour ((*palette)[3].brighter (0.25f).withAlpha ((juce::uint8) (enabled ? 255 : 102)));
        g.setFont (keldraw::pointSizedFont ("SemiBold", "Bold", 10.0f));
        g.drawFittedText ("Empty", area, juce::Justification::centred, 1, 1.0f);
        return;
    }

    auto* thumbnail = slicerunits::thumbnailOf (thumbnails, view.unit);
    if (thumbnail == nullptr || area.isEmpty())
        return;

    const double seconds = thumbnail->getTotalLength();
    // Written as a negated comparison so that a length that is not a number is turned away along
    // with zero and negative ones.
    if (! (seconds > 0.0))
        return;

    const auto colour = stepButton.getToggleState()
                            ? (*palette)[KelGuiPalette::firstUnitColour + view.unit].brighter (0.3f)
                            : stepSlotOffWaveColour;
    g.setColour (colour.withAlpha ((juce::uint8) (enabled ? 255 : 64)));

    // The view holds the part as fractions of the unit's length: 0.25 to 0.5 of a 2 second unit
    // draws 0.5 s to 1 s. The lower bound on the end keeps the drawn range from being empty or
    // reversed.
    const double from = view.from() * seconds;
    const double to = juce::jmax (view.to() * seconds, from + stepSlotShortestPart);
    thumbnail->drawChannelAlternateColumns (g, area, from, to, 1.0f);
}

// A slot of 60 by 50 px gets a sample area 56 wide and 33 high at (2, 2). Below it the light takes
// y 36 to 38, and the buttons start at y 38, 12 px high: the switch is 37 wide, the preview
// buttons 16 wide from x 42. The minimum calls shrink the parts in a tiny slot instead of letting
// sizes go negative.
void SliceLane_StepSamplePanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float top = juce::jmin (H, 2.0f);
    const float rest = H - top;
    const float strip = juce::jmin (rest, stepSlotStripHeight);
    sampleArea = { 2.0f, top, juce::jmax (W - 4.0f, 0.0f), rest - strip };

    // The strip under the sample area: the play light along its top, then
    // the on/off switch and the preview buttons 3 px to its right.
    const int y0 = juce::roundToInt (sampleArea.getBottom());
    const int s = juce::roundToInt (strip);
    const int k = juce::jmin (s, 3);
    const int aw = juce::roundToInt (sampleArea.getWidth());
    led.setBounds (2, y0 + juce::jmin (1, k), aw, k - juce::jmin (1, k));

    const int y1 = y0 + k;
    const int A = juce::jmin (aw, (int) ((float) aw * stepSlotPreviewShare));
    const int gap = juce::jmin (A, 3);
    stepButton.setBounds (2, y1, aw - A, s - k);
    previewButton.setBounds (2 + aw - A + gap, y1, A - gap, s - k);
    // Both preview buttons share one place. The repeat button was added later and so lies on top
    // when it is visible.
    repeatButton.setBounds (previewButton.getBounds());

    // The outline: square at the bottom, where the strip joins it.
    juce::Path outline;
    const auto box = sampleArea.reduced (0.5f);
    if (! box.isEmpty())
    {
        juce::Path shape;
        shape.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                   juce::jmin (2.0f, box.getWidth() / 2.0f), juce::jmin (2.0f, box.getHeight() / 2.0f),
                                   true, true, false, false);
        // The stroke is turned into a shape of its own, so the fill that showFrameFill sets
        // colours the line and leaves the inside of the slot open.
        juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (outline, shape);
    }
    frame.setPath (outline);
}

void SliceLane_StepSamplePanel::enablementChanged()
{
    repaint();

    // Disabled slots stay visible but faded: the buttons' off colour drops to alpha 64 of 255, and
    // showFrameFill picks the matching outline for the new state.
    const auto previewColour = (*palette)[22].brighter (0.1f).withAlpha ((juce::uint8) (isEnabled() ? 255 : 64));
    previewButton.setColour (juce::TextButton::buttonColourId, previewColour);
    repeatButton.setColour (juce::TextButton::buttonColourId, previewColour);
    showFrameFill (false);
}

void SliceLane_StepSamplePanel::showFrameFill (bool dragOver)
{
    frame.setFill (dragOver ? juce::Colours::white : (*palette)[30].withAlpha (isEnabled() ? 1.0f : 0.35f));
}

// Both commands only start a timer. Starting one that is already running restarts its countdown,
// so a burst of refresh commands ends in a single refresh after the last of them.
void SliceLane_StepSamplePanel::handleCommandMessage (int commandId)
{
    if (commandId == refreshCommand)
        startTimer (refreshTimer, refreshDelayMs);
    else if (commandId == clearMovedCommand)
        startTimer (moveClearTimer, moveClearDelayMs);
}

void SliceLane_StepSamplePanel::timerCallback (int timerId)
{
    // Makes each timer fire once. It has to come before the switch: previewStep restarts the
    // repeat timer, and stopping it afterwards would end the repeating after one round.
    stopTimer (timerId);

    switch (timerId)
    {
        case refreshTimer:
            refreshFromTree();
            break;

        case moveClearTimer:
        {
            // The step is cleared only while it holds what was dragged out of
            // it: a pattern switch, a restore or an edit since the drag began
            // put something else here, which the move must not take.
            const auto stepTree = getStepTree();
            // Comparing trees asks whether both refer to the same underlying node, not whether
            // their contents match. The record check then covers edits made within that node, and
            // the pattern check covers a switch that reuses it.
            if (moveSource.has_value() && stepTree.isValid() && moveSource->stepTree == stepTree
                && moveSource->pattern == shownPattern() && readStepSample (stepTree, keys) == moveSource->record)
                clearStepSample();

            // Dropped whether or not the step was cleared, so one drag can clear its source once
            // at most.
            moveSource.reset();
            break;
        }

        case repeatPreviewTimer:
            // A repeat button switched off meanwhile ends the repeating here.
            if (repeatButton.isVisible() && repeatButton.getToggleState())
                previewStep();
            break;

        default:
            break;
    }
}

//==============================================================================
void SliceLane_StepSamplePanel::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (view.assigned ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void SliceLane_StepSamplePanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showEditMenu();
    else if (view.assigned)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void SliceLane_StepSamplePanel::mouseDrag (const juce::MouseEvent&)
{
    if (! view.assigned)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Mouse drag events keep coming while the button is held. Returning early during a running
    // drag stops beginMoveDrag from replacing the remembered source with a later state of the
    // step.
    if (container == nullptr || container->isDragAndDropActive()
        || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown())
        return;

    const auto description = beginMoveDrag();

    const auto imageArea = sampleArea.toNearestInt().reduced (2).getIntersection (getLocalBounds());
    // An area with no pixels gives no usable snapshot, so a single transparent pixel stands in for
    // it. The conversion to ARGB matters because fading the image needs an alpha channel, which a
    // snapshot may lack.
    auto image = imageArea.isEmpty() ? juce::Image (juce::Image::ARGB, 1, 1, true)
                                     : createComponentSnapshot (imageArea, true, 1.0f)
                                           .convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (stepSlotDragImageAlpha);

    container->startDragging (description, this, juce::ScaledImage (image, 1.0), true);
}

void SliceLane_StepSamplePanel::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void SliceLane_StepSamplePanel::mouseDoubleClick (const juce::MouseEvent&)
{
    openStartEndEditor();
}

//==============================================================================
bool SliceLane_StepSamplePanel::isInterestedInDragSource (const SourceDetails& details)
{
    // A step beyond the track's step count (a disabled slot) takes drops by
    // the same rules: only slices and step samples from this editor, and
    // never from itself.
    if (details.sourceComponent.get() == this)
        return false;

    const auto name = slicedrag::nameOf (details.description);

    if (name == stepSlotSliceName)
        return slicedrag::acceptSlice (details, *this).has_value();

    if (name == stepSlotMoveName)
        return dynamic_cast<SliceLane_StepSamplePanel*> (details.sourceComponent.get()) != nullptr
               && slicedrag::isFromSameEditor (details, *this);

    return false;
}

void SliceLane_StepSamplePanel::itemDragEnter (const SourceDetails&)
{
    showFrameFill (true);
}

void SliceLane_StepSamplePanel::itemDragExit (const SourceDetails&)
{
    showFrameFill (false);
}

void SliceLane_StepSamplePanel::itemDropped (const SourceDetails& details)
{
    // The drop details carry no modifier keys, so Ctrl is read at the moment of release: pressing
    // it during the drag is enough to duplicate, and letting go of it early turns the drag back
    // into a move.
    dropItem (details, juce::ModifierKeys::getCurrentModifiersRealtime());
}
