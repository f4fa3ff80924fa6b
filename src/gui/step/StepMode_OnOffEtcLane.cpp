/*
 * Shows the sixteen step locks as one lane and ties them to the step tree of the current model.
 * StepMode_OnOffEtcLane only places and binds; LockLane draws the tab and label, holds the
 * switches and answers the lane menu by shifting or clearing them. The lane keeps no copy of the
 * locks: the switches are attached to the tree, and setModelTree must run again whenever the root
 * changes.
 */
#include "gui/step/StepMode_OnOffEtcLane.h"

#include "gui/look/KelControlProps.h"

namespace
{
const juce::Colour lockLabelColour { 0xffc0c0c0 };
// The track rows read the locks under the same prefix when they clear a track, so both constants
// must change together.
const juce::String lockKeyPrefix { "B_G_a" };
constexpr int lockLaneMaxHeight = 28;
} // namespace

LockLane::LockLane (MasterData& dataModel) : LanePanelBase (dataModel)
{
    backgroundPath1.setFill ((*palette)[30]);
    tabPath.setFill ((*palette)[30].brighter (0.1f));
    backgroundPath2.setFill (lockLabelColour);

    for (auto* path : { &backgroundPath1, &tabPath, &backgroundPath2 })
    {
        // The drawn shapes let presses through to the components beneath them.
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    addAndMakeVisible (lockCells);
    for (int i = 0; i < Mbutton::numCells; ++i)
        lockCells.getCell (i).getProperties().set (kelprops::svgname, "lock");

    lockCells.setTooltip ("Locked step will ignore randomize/clear actions");

    setupDiceButton();
    diceButton.getProperties().set (kelprops::svgname, "menu3");
    diceButton.getProperties().set (kelprops::scale, 0.8);
    diceButton.setColour (juce::TextButton::textColourOffId, (*palette)[25].brighter (0.1f));
}

LockLane::~LockLane() = default;

void LockLane::applyLaneOperation (int op)
{
    if (op == 2 || op == 3)
        lockCells.shiftSteps (op == 3);
}

void LockLane::clearLane()
{
    lockCells.clearSteps();
}

void LockLane::resized()
{
    const int W = getWidth(), H = getHeight();
    const int stepW = juce::jmin (W, stepAreaWidth);
    lockCells.setBounds (W - stepW, 0, stepW, H);

    const int L = juce::jmax (0, W - stepW);
    const int gap = juce::jmin (L, 2);
    // Each width is taken from what the one before left, so none turns negative in a narrow lane.
    // At a width of 988, L is 60: a gap of 2, a tab of 18 and a label area of 40, which ends 2 px
    // before the first lock.
    const int tabW = juce::jmin (L - gap, 18);
    const int labelW = L - gap - tabW;
    const int h2 = juce::jmax (0, H - 2);

    tabPath.setPath (laneTabShape ({ 0.0f, 1.0f, (float) tabW, (float) h2 }));

    juce::Path background;
    if (labelW > 0 && h2 > 0)
        background.addRectangle ((float) tabW, 1.0f, (float) labelW, (float) h2);
    backgroundPath1.setPath (background);

    const int D = juce::jmax (0, labelW - 8);
    const int m = juce::jmin (D, 2);
    // With a label area of 40, D is 32 and m is 2, so the box starts at 24 and is 15 wide.
    labelBox = { tabW + m + 4, 3, (int) ((D - m) * 0.5), juce::jmax (0, h2 - 4) };

    juce::Path label;
    if (! labelBox.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("Medium", 12.0f, juce::Font::plain).withPointHeight (12.0f), "Lock",
                              (float) labelBox.getX(), (float) labelBox.getY(), (float) labelBox.getWidth(),
                              (float) labelBox.getHeight(), juce::Justification::centredLeft, 1, 0.95f);
        glyphs.createPath (label);
    }
    // Set even when the path is empty, so that a label drawn at a larger size disappears once its
    // box has no room.
    backgroundPath2.setPath (label);

    diceButton.setBounds (0, 1, tabW, h2);
}

//==============================================================================
StepMode_OnOffEtcLane::StepMode_OnOffEtcLane (MasterData& model) : lockLane (model)
{
    addAndMakeVisible (lockLane);
}

StepMode_OnOffEtcLane::~StepMode_OnOffEtcLane() = default;

void StepMode_OnOffEtcLane::setModelTree (juce::ValueTree model)
{
    // A menu opened for the state before must not shift the new one.
    lockLane.dismissLanePopup();

    const auto stepTree = model.getChildWithName ("stepmodetree");

    if (stepTree.isValid())
    {
        lockLane.lockCells.attachToTree (stepTree, lockKeyPrefix, 0, false);
        return;
    }

    // Without a step tree the locks belong to no state: left bound to the old
    // one, a click would change a state that is no longer shown.
    for (int i = 0; i < Mbutton::numCells; ++i)
        lockLane.lockCells.getCell (i).getToggleStateValue().referTo (juce::Value (juce::var (false)));
}

void StepMode_OnOffEtcLane::resized()
{
    const int H = getHeight();
    const int m = juce::jmin (H, 2);
    // A height of 30 puts the lane at y = 3 with a height of 26; a taller holder does not make it
    // any higher.
    lockLane.setBounds (0, m + 1, getWidth(), juce::jmax (0, juce::jmin (H - m, lockLaneMaxHeight) - 2));
}
