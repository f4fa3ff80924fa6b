/*
 * Shows the pattern chain as a row of cells, edits a cell in a pop-up and lights the cell being
 * played. Cell and pop-up hold separate controls attached to the same two parameters of a step, so
 * an edit in the pop-up travels through the parameter to the cell, which then redraws its text.
 * The light takes another path: a slow watchdog timer runs a second timer only while the panel is
 * showing, and that one polls the model's chain position.
 */
#include "gui/step/ChainerStepPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/step/StepCaptionGlyphs.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

namespace
{
constexpr int chainerBanks = 4, chainerPatternsPerBank = 8;
const char* const chainerBankLetters[] = { "A", "B", "C", "D" };

// Parameter numbers start at 10: step 0 uses "W_s10" for its pattern and "W_t10" for its repeats.
juce::String chainPatternParameterId (int step) { return "W_s" + juce::String (10 + step); }
juce::String chainRepeatParameterId (int step) { return "W_t" + juce::String (10 + step); }
} // namespace

// Item ids start at 1 because a combo box takes 0 for no selection. B-3 gets 2 + 1 * 8 + 2 = 12.
// The combo box counts items inside submenus too, in the order added, so an item's index is its id
// minus 1, which chainCellText relies on.
void fillChainPatternChoices (juce::ComboBox& box)
{
    box.clear (juce::dontSendNotification);
    box.addItem ("None", 1);

    auto* root = box.getRootMenu();

    for (int bank = 0; bank < chainerBanks; ++bank)
    {
        juce::PopupMenu bankMenu;

        for (int k = 0; k < chainerPatternsPerBank; ++k)
            bankMenu.addItem (2 + bank * chainerPatternsPerBank + k,
                              juce::String (chainerBankLetters[bank]) + "-" + juce::String (k + 1));

        root->addSubMenu ("Bank " + juce::String (chainerBankLetters[bank]), bankMenu);
    }
}

ChainCellText chainCellText (int itemPosition, int repeatValue)
{
    // Covers both index 0, which is "None", and -1, which the combo box gives when nothing is
    // selected.
    if (itemPosition < 1)
        return { "--", {} };

    // The limit keeps the bank letter's index inside its array. Item 12 is pattern 11, which reads
    // "B4" (11 / 8 = 1, 11 % 8 + 1 = 4); a repeat value of 0 reads "x1".
    const int pattern = juce::jlimit (0, chainerBanks * chainerPatternsPerBank - 1, itemPosition - 1);
    return { juce::String (chainerBankLetters[pattern / chainerPatternsPerBank]) + juce::String (pattern % chainerPatternsPerBank + 1),
             "x" + juce::String (repeatValue + 1) };
}

// A negative position lights nothing, and one past the end stays on the last cell.
int chainHighlightCell (int chainPosition) noexcept
{
    return chainPosition < 0 ? -1 : juce::jmin (chainPosition, ChainerStepPanel::numSteps - 1);
}

//==============================================================================
ChainerStepUnit::ChainerStepUnit (int chainStep) : step (juce::jlimit (0, ChainerStepPanel::numSteps - 1, chainStep))
{
    outlinePath.setFill (juce::Colour (outlineColour));
    textPath.setFill (juce::Colour (textColour));
    addAndMakeVisible (outlinePath);
    addAndMakeVisible (textPath);
}

ChainerStepUnit::~ChainerStepUnit()
{
    // The callbacks go before the attachments and the pop-up, so nothing that happens during
    // teardown can call back into this cell.
    patternChoice.onChange = nullptr;
    repeatChoice.onValueChange = nullptr;
    patternAttachment.reset();
    repeatAttachment.reset();

    if (auto* box = popupBox.getComponent())
        box->dismiss();
}

// May be called again for a new state: the old bindings are dropped first, with callbacks off so
// that refilling the list redraws nothing. A parameter the state lacks leaves its control unbound.
void ChainerStepUnit::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    patternChoice.onChange = nullptr;
    repeatChoice.onValueChange = nullptr;
    patternAttachment.reset();
    repeatAttachment.reset();

    // The items first: the attachment maps the parameter's range onto the
    // number of items there are when it selects.
    fillChainPatternChoices (patternChoice);

    if (state.getParameter (chainPatternParameterId (step)) != nullptr)
        patternAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            state, chainPatternParameterId (step), patternChoice);

    if (state.getParameter (chainRepeatParameterId (step)) != nullptr)
        repeatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, chainRepeatParameterId (step), repeatChoice);

    patternChoice.onChange = [this] { updateCellText(); };
    repeatChoice.onValueChange = [this] { updateCellText(); };
    // The attachments loaded their values before the callbacks were set, so the first text has to
    // be made by hand.
    updateCellText();
}

void ChainerStepUnit::resized()
{
    inner = { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };

    juce::Path outline, frame;
    frame.addRoundedRectangle (inner, 1.0f);
    // The stroke is turned into a shape to be filled, so hover and enablement can recolour the
    // outline with setFill alone.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, frame);
    outlinePath.setPath (outline);

    // The text is laid out from `inner`, so every change of size has to rebuild it.
    updateCellText();
}

void ChainerStepUnit::updateCellText()
{
    cellText = chainCellText (patternChoice.getSelectedItemIndex(), (int) repeatChoice.getValue());

    const float h = inner.getHeight();
    const auto area = inner.reduced (0.07f * h, 0.06f * h);
    const auto textArea = juce::Rectangle<float> (area.getX(), area.getY(), juce::jmax (0.0f, area.getWidth()),
                                                   juce::jmax (0.0f, area.getHeight()));
    const float fontHeight = 0.63f * h;

    juce::GlyphArrangement glyphs;

    // An empty step has no repeat count, so its dashes get the whole cell; otherwise pattern and
    // count share it from opposite corners.
    if (cellText.repeat.isEmpty())
    {
        addStepCaption (glyphs, cellText.pattern, stepCaptionFontOfHeight ("Medium", fontHeight).boldened(), textArea,
                        juce::Justification::centred, 1, 0.8f);
    }
    else
    {
        const auto font = stepCaptionFontOfHeight ("SemiBold", fontHeight).boldened();
        addStepCaption (glyphs, cellText.pattern, font, textArea, juce::Justification::topLeft, 1, 0.8f);
        addStepCaption (glyphs, cellText.repeat, font, textArea, juce::Justification::bottomRight, 1, 0.8f);
    }

    textPath.setPath (stepCaptionPath (glyphs));
}

void ChainerStepUnit::mouseDown (const juce::MouseEvent&)
{
    openPopup();
}

// Returns the opened box, or nullptr when the cell is disabled, has no parent, or has no editor or
// processor above it.
juce::CallOutBox* ChainerStepUnit::openPopup()
{
    auto* parent = getParentComponent();

    if (! isEnabled() || parent == nullptr || ! parent->isEnabled())
        return nullptr;

    auto* editor = findEditorAbove (*this);
    auto* processor = findProcessorAbove (*this);

    if (editor == nullptr || processor == nullptr)
        return nullptr;

    auto popup = std::make_unique<ChainerStepPopup> (*this);
    popup->attachParameters (processor->valueTreeState, step);
    // The size must be set before launching, because the box fits itself around its content. It
    // scales with the editor: 1200 by 800 gives 108 by 66.
    popup->setSize ((int) ((float) editor->getWidth() * 0.09f), (int) ((float) editor->getHeight() * 0.083f));

    // The box takes ownership of the pop-up. The editor is its parent, so the cell's bounds are
    // converted to the editor's coordinates for the box to point at.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (popup), editor->getLocalArea (this, getLocalBounds()),
                                                        editor);
    box.setColour (0x1000af0, juce::Colour (0xff101010));
    box.setColour (0x1000af1, juce::Colour (0xff757575));
    // The box deletes itself once dismissed, so it is only observed here and never deleted.
    popupBox = &box;
    return &box;
}

void ChainerStepUnit::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled())
        outlinePath.setFill (juce::Colour (hoverOutlineColour));
}

void ChainerStepUnit::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
        outlinePath.setFill (juce::Colour (outlineColour));
}

// Disabling dims the text as well as clearing the hover light; mouseEnter and mouseExit then leave
// the outline alone until the cell is enabled again.
void ChainerStepUnit::enablementChanged()
{
    const bool enabled = isEnabled();
    textPath.setFill (juce::Colour (enabled ? textColour : disabledTextColour));

    // A cell disabled under the mouse hears no exit; it must not keep the light.
    if (! enabled)
        outlinePath.setFill (juce::Colour (outlineColour));
}

//==============================================================================
ChainerStepPopup::ChainerStepPopup (ChainerStepUnit& owningCell) : owner (&owningCell)
{
    const auto& colours = *palette;

    labelPath.setFill (juce::Colour (0xff909090));
    addAndMakeVisible (labelPath);

    addAndMakeVisible (patternCombo);
    patternCombo.setTooltip ("Selects trigger pattern for this step");
    patternCombo.getProperties().set (kelprops::fontsize, 0.7);
    patternCombo.getProperties().set (kelprops::arrowsize, 0.2);
    patternCombo.setLookAndFeel (&*menuLook);
    patternCombo.setColour (juce::ComboBox::backgroundColourId, colours[23]);
    patternCombo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    patternCombo.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    // Filled here because attachParameters does not do it, and the attachment needs the full list
    // to select the right item.
    fillChainPatternChoices (patternCombo);
    patternCombo.baseColour = colours[23];
    patternCombo.amount = 0.09f;

    setupRotaryKnob (repeatKnob, "Repeat", colours[9], juce::Colour (0xff505050), 0.8f, *this);
    repeatKnob.setLookAndFeel (&*sizeBoxLook);

    setupTextButton (closeButton, "Close", false, 0.75f, 2.0f, juce::Colour (0xffbbbbbb), colours[23],
                     juce::Colour (0xff101112), colours[25].brighter (0.05f), *this);
    closeButton.getProperties().set (kelprops::fontface, "Medium");
    closeButton.setLookAndFeel (&*buttonLook);
    closeButton.onColour = colours[22];
    closeButton.offColour = colours[23];
    closeButton.onAmount = 0.2f;
    closeButton.offAmount = 0.09f;
    closeButton.onClick = [this]
    {
        // The box is looked up at the click, since it does not exist yet when the pop-up is built.
        // Its dismissal is posted, so this button is not destroyed inside its own callback.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };
}

ChainerStepPopup::~ChainerStepPopup()
{
    patternCombo.onChange = nullptr;
    repeatKnob.onValueChange = nullptr;
    patternAttachment.reset();
    repeatAttachment.reset();
    // The looks are detached while all members still exist, so no control is left pointing at a
    // look that has gone, whatever the order of destruction.
    patternCombo.setLookAndFeel (nullptr);
    repeatKnob.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
}

void ChainerStepPopup::attachParameters (juce::AudioProcessorValueTreeState& state, int chainStep)
{
    patternCombo.onChange = nullptr;
    repeatKnob.onValueChange = nullptr;
    patternAttachment.reset();
    repeatAttachment.reset();

    const int step = juce::jlimit (0, ChainerStepPanel::numSteps - 1, chainStep);

    if (state.getParameter (chainPatternParameterId (step)) != nullptr)
        patternAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            state, chainPatternParameterId (step), patternCombo);

    if (state.getParameter (chainRepeatParameterId (step)) != nullptr)
        repeatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, chainRepeatParameterId (step), repeatKnob);

    // Set after the attachments, so that loading the current values does not count as an edit. The
    // cell already shows these values and needs no redraw.
    patternCombo.onChange = [this] { ownerChanged(); };
    repeatKnob.onValueChange = [this] { ownerChanged(); };
}

// Asks the cell to redraw from its own controls, which follow the same parameters; nothing is
// copied from the pop-up. A cell that has gone is skipped.
void ChainerStepPopup::ownerChanged()
{
    if (auto* cell = owner.getComponent())
        cell->updateCellText();
}

// Cuts the area inside a margin into a bottom strip for the button and two rows above it, each
// with its label on the left. Sizes are truncated and the remainder goes to the other part, so the
// parts always add up. At 108 by 66 the margin is 3, the inside 102 by 60, the strip 16 and each
// row 22. The button then lies at y 51, 11 high, and the combo box at x 59, y 7, 46 by 14.
void ChainerStepPopup::resized()
{
    const int m = (int) ((float) getHeight() * 0.06f);
    const int iw = juce::jmax (0, getWidth() - 2 * m), ih = juce::jmax (0, getHeight() - 2 * m);

    const int e = juce::jmin (ih, (int) ((float) ih * 0.28f));
    const int g = juce::jmin (e, (int) ((float) e * 0.25f));
    const int k = e - g;
    closeButton.setBounds (m, m + ih - e + g, iw, k - juce::jmin (k, (int) ((float) k * 0.1f)));

    const int u = ih - e;
    const int r1 = juce::jmin (u, (int) ((float) u * 0.5f));
    const int r2 = u - r1;
    const int lw = juce::jmin (iw, (int) ((float) iw * 0.5f));
    const int cw = iw - lw;
    const int j = juce::jmin (cw, (int) ((float) cw * 0.1f));
    const int p = (int) ((float) r1 * 0.2f);

    const auto font = stepCaptionFontOfHeight ("Medium", (float) r1 * 0.5f).boldened();
    juce::GlyphArrangement glyphs;
    addStepCaption (glyphs, "Pattern", font, juce::Rectangle<int> (m, m, lw, r1).toFloat(), juce::Justification::centredLeft, 1, 0.8f);
    addStepCaption (glyphs, "Repeat", font, juce::Rectangle<int> (m, m + r1, lw, r2).toFloat(), juce::Justification::centredLeft, 1, 0.8f);
    labelPath.setPath (stepCaptionPath (glyphs));

    patternCombo.setBounds (m + lw + j, m + p, cw - j, juce::jmax (0, r1 - 2 * p));
    repeatKnob.setBounds (m + lw + j, m + r1 + p, cw - j, juce::jmax (0, r2 - 2 * p));
}

//==============================================================================
ChainerStepPanel::ChainerStepPanel (MasterData& dataModel) : model (dataModel)
{
    highlightPath.setFill (juce::Colour (0xffeb6f98).withAlpha ((juce::uint8) 0x4c));
    // Added before the cells, so that it lies behind their outlines and texts.
    addAndMakeVisible (highlightPath);

    for (int i = 0; i < numSteps; ++i)
    {
        cells[(size_t) i] = std::make_unique<ChainerStepUnit> (i);
        addAndMakeVisible (*cells[(size_t) i]);
    }

    // Runs as long as the panel lives; the faster work is started from its callback.
    startTimer (watchdogTimer, watchdogIntervalMs);
}

ChainerStepPanel::~ChainerStepPanel()
{
    stopTimer (updateTimer);
    stopTimer (watchdogTimer);
}

void ChainerStepPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& cell : cells)
        cell->attachParameters (state);
}

void ChainerStepPanel::resized()
{
    // The cell width is a sixteenth, cut to whole pixels: at width 810 it is 50, cell 3 starts at
    // 150, and the pixels left over stay empty at the right.
    const int c = (int) ((float) getWidth() * 0.0625f);
    cellRects.clear();

    for (int i = 0; i < numSteps; ++i)
    {
        const juce::Rectangle<int> r (i * c, 0, c, getHeight());
        cells[(size_t) i]->setBounds (r);
        cellRects.push_back (r.toFloat());
    }

    // The light follows the cell it sits on.
    drawHighlight();
}

void ChainerStepPanel::showChainPosition (int chainPosition)
{
    // Before the first layout there is no cell to light. The position is not remembered either, so
    // the next call after layout still counts as a change.
    if ((int) cellRects.size() != numSteps)
        return;

    const int cell = chainHighlightCell (chainPosition);

    // The timer calls this over and over; the path is rebuilt only when another cell is to be lit.
    if (cell == highlightedCell)
        return;

    highlightedCell = cell;
    drawHighlight();
}

void ChainerStepPanel::drawHighlight()
{
    juce::Path light;

    // With -1, or before any layout, the path stays empty, and setting it below removes the light.
    if (juce::isPositiveAndBelow (highlightedCell, (int) cellRects.size()))
    {
        const auto r = cellRects[(size_t) highlightedCell];
        light.addRoundedRectangle (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 2.0f),
                                   juce::jmax (0.0f, r.getHeight() - 2.0f), 1.0f);
    }

    highlightPath.setPath (light);
}

void ChainerStepPanel::timerCallback (int timerId)
{
    if (timerId == watchdogTimer)
    {
        if (isShowing())
        {
            // Checked so that a running timer is not restarted, which would push back its next
            // tick.
            if (! isTimerRunning (updateTimer))
                startTimer (updateTimer, updateIntervalMs);
        }
        else if (isTimerRunning (updateTimer))
        {
            stopTimer (updateTimer);
            // Forgetting the cell matters as much as clearing the path: otherwise, when the panel
            // shows again with the chain on the same cell, showChainPosition would see no change
            // and leave it dark.
            highlightedCell = -1;
            highlightPath.setPath (juce::Path());
        }

        return;
    }

    if (timerId != updateTimer)
        return;

    auto& steps = model.stepMode;

    if (! steps.chainerOn || (int) cellRects.size() != numSteps)
        return;

    // The flag is cleared but not tested, as showChainPosition itself skips a position that lights
    // the same cell.
    steps.chainerStepChanged = false;
    showChainPosition (steps.chainerCurrentStep);
}
