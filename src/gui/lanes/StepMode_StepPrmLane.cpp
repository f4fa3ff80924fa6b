/*
 * Keeps the tab row and the lane chooser on the left and, on the right, a tab component with its
 * bar hidden that holds the pages. A page's number is its tab index, so the order in which the
 * constructor adds the tabs decides what the page getters find. Binding a tree hands the root down
 * to the chooser, the tab row and the pages, while commands are posted on to pages or change the
 * selection in one of the tab rows. The first page is chosen by a delayed call after construction.
 */
#include "gui/lanes/StepMode_StepPrmLane.h"

#include "gui/lanes/PrmLaneUnit.h"
#include "gui/lanes/QuickPanel.h"
#include "gui/step/StepMode_MainPanel.h"

namespace
{
constexpr int laneAreaFirstShowDelayMs = 300;
} // namespace

// The chooser is built from the clamped member, not from the argument. Members initialise in
// declaration order, so track has to stay declared before chooser.
StepMode_StepPrmLane::StepMode_StepPrmLane (int trackIndex, MasterData& dataModel)
    : track (juce::jlimit (0, 4, trackIndex)),
      chooser (track, dataModel),
      pages (std::make_unique<MyTabbedComp>()),
      model (dataModel)
{
    chooserBackground.setFill ((*palette)[30]);
    chooserBackground.setInterceptsMouseClicks (false, false);

    // Only the current page shows: no tab bar, no outline.
    pages->setTabBarDepth (0);
    pages->setOutline (0);

    const auto transparent = juce::Colour();
    // The quick panel has to be added first to become page 0, with the lanes following in order.
    // The last argument makes the tab component own the page and delete it.
    pages->addTab ("1", transparent, new QuickPanel (track, model), true);

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
        pages->addTab (juce::String (lane + 2), transparent, new PrmLaneUnit (track, lane, model), true);

    addAndMakeVisible (chooserBackground);
    addAndMakeVisible (tabRow);
    addAndMakeVisible (chooser);
    addAndMakeVisible (*pages);

    // The area may be deleted before the delay is over; the safe pointer is then null and the
    // callback does nothing.
    juce::Component::SafePointer<StepMode_StepPrmLane> self (this);
    juce::Timer::callAfterDelay (laneAreaFirstShowDelayMs, [self]
    {
        if (self != nullptr)
        {
            self->firstShowPending = false;
            const int lit = self->chooser.getLitLane();
            // A negative lit lane falls back to lane 0, which is page 1 and not the quick panel.
            self->showLane (lit >= 0 ? lit : 0, true);
        }
    });
}

StepMode_StepPrmLane::~StepMode_StepPrmLane()
{
    // The pages go before the chooser and the tab row, as they were built after them.
    pages.reset();
}

void StepMode_StepPrmLane::setTree (juce::ValueTree root)
{
    tree = root;
    chooser.setTree (root);
    tabRow.setModelTree (root);

    for (int lane = 0; lane < prmlane::numLanes; ++lane)
        if (auto* unit = getLaneUnit (lane))
            unit->setTree (root);

    if (auto* quick = getQuickPanel())
        quick->setTree (root);
}

juce::Component* StepMode_StepPrmLane::getPage (int page) const
{
    if (! juce::isPositiveAndBelow (page, pages->getNumTabs()))
        return nullptr;

    return pages->getTabContentComponent (page);
}

QuickPanel* StepMode_StepPrmLane::getQuickPanel() const
{
    // The cast gives null both for a missing page and for one of another type, so callers test the
    // result.
    return dynamic_cast<QuickPanel*> (getPage (0));
}

PrmLaneUnit* StepMode_StepPrmLane::getLaneUnit (int lane) const
{
    if (! juce::isPositiveAndBelow (lane, prmlane::numLanes))
        return nullptr;

    return dynamic_cast<PrmLaneUnit*> (getPage (lane + 1));
}

int StepMode_StepPrmLane::getShownPage() const
{
    return pages->getCurrentTabIndex();
}

juce::Rectangle<int> StepMode_StepPrmLane::getPageArea() const
{
    return pages->getBounds();
}

void StepMode_StepPrmLane::showLane (int laneIndex, bool selectTab)
{
    const int page = pageForLane (laneIndex);

    // Lane 12 gives page 0 and lane 10 gives page 11. Lane 11 would give page 12, which does not
    // exist, so -1 deselects all the tabs.
    if (selectTab)
        pages->setCurrentTabIndex (juce::isPositiveAndBelow (page, numPages) ? page : -1);

    // The page index is held to 0..11 here, so the lookup stays in range even when no tab was
    // selected above.
    if (auto* content = getPage (juce::jlimit (0, numPages - 1, page)))
    {
        content->setEnabled (true);
        content->postCommandMessage (refreshCommand);
    }
}

void StepMode_StepPrmLane::postToPage (int page, int commandId) const
{
    // Posted: a page deleted before the message arrives never hears it.
    if (auto* content = getPage (page))
        content->postCommandMessage (commandId);
}

void StepMode_StepPrmLane::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case refreshCommand:
            postToPage (getShownPage(), refreshCommand);
            return;

        case shiftLeftCommand:
        case shiftRightCommand:
            // Only the play-effect shapes and the roll menus keep per-step
            // values of their own; the track row shifts everything else.
            postToPage (pageForLane (prmlane::playFxLane), commandId);
            postToPage (pageForLane (prmlane::rollLane), commandId);
            return;

        case laneRefreshCommand:
            chooser.refreshFromTree();
            return;

        case laneTabCommand:
            chooser.tabRow.setSelectedTab (track + 1);
            return;

        case stepControlCommand:
            postToPage (0, stepControlCommand);
            return;

        case stepFxTabCommand:
            tabRow.setSelectedTab (0);
            return;

        default:
            break;
    }

    // The command number carries the step: 6000 to 6015 stand for last steps 0 to 15. The number
    // goes on unchanged to the lane pages, and the quick panel on page 0 is left out.
    if (commandId >= firstLastStepCommand && commandId < firstLastStepCommand + 16)
        for (int page = 1; page < numPages; ++page)
            postToPage (page, commandId);
}

void StepMode_StepPrmLane::resized()
{
    // The pages take up to 928 px from the right and the left column gets what remains. At 1000 x
    // 200, L is 72, the tab row is 69 x 20 at y 1, and the chooser is 70 x 175 at (1, 23).
    const int w = getWidth(), h = getHeight();
    const int P = juce::jmin (pageWidth, w);
    pages->setBounds (w - P, 0, P, h);

    if (pages->getTabBarDepth() != 0)
        pages->setTabBarDepth (0);

    const int L = w - P;
    const int r = juce::jmax (h - 2, 0);
    const int R = juce::jmin (20, r);
    tabRow.setBounds (0, 1, juce::jmax (L - 3, 0), R);

    const int g = juce::jmin (1, r - R);
    const int y0 = R + 1 + g;
    const int e = r - R - g;
    chooser.setBounds (1, y0 + 1, juce::jmax (L - 2, 0), juce::jmax (e - 2, 0));

    juce::Path background;
    const float bw = (float) (L - juce::jmin (4, L));
    // Without room the path stays empty, which clears the old background. Otherwise the two bottom
    // corners are rounded, with a radius of 1 or half the side if that is less.
    if (bw > 0.0f && e > 0)
        background.addRoundedRectangle (0.0f, (float) y0, bw, (float) e, juce::jmin (bw * 0.5f, 1.0f),
                                        juce::jmin ((float) e * 0.5f, 1.0f), false, false, true, true);
    chooserBackground.setPath (background);
}
