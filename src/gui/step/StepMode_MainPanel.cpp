/*
 * Arranges the step-mode surface, keeps its children on one model tree and decides which track is
 * being edited. setModelTree hands the root to the children and, on its first call, also fills the
 * tabs: index 0 holds the step-effect panel and index n + 1 the lanes of track n. selectEditTrack
 * then switches the tab, posts commands to the contents and, if asked, writes the edit flags.
 * Until the tabs exist getFxPanel and getLaneArea return null, so calls that go through them do
 * nothing.
 */
#include "gui/step/StepMode_MainPanel.h"

namespace
{
constexpr int mainPanelMargin = 6;
constexpr int mainPanelPatternHeight = 24;
constexpr int mainPanelStepNumberHeight = 24;
constexpr int mainPanelRowsHeight = 250;
constexpr int mainPanelClockHeight = 48;
constexpr int mainPanelLockHeight = 30;
constexpr float mainPanelMixerShare = 0.24f;

// Indexed by track number in selectEditTrack, so the order must stay A to E with one key for each
// of the numTracks tracks.
const char* const editFlagKeys[] = { "B_H_A_w", "B_H_B_w", "B_H_C_w", "B_H_D_w", "B_H_E_w" };
} // namespace

int editTrackFor (int track) noexcept
{
    // Tested before the clamp, which would otherwise turn -1 into 0 and show track A instead of
    // the step-effect panel.
    if (track == -1)
        return -1;

    return juce::jlimit (0, StepMode_MainPanel::numTracks - 1, track);
}

StepMode_MainPanel::StepMode_MainPanel (juce::AudioProcessorValueTreeState& parameters,
                                        std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& dataModel)
    : patternPanel (dataModel, 1),
      sliceLane (parameters, thumbnails, dataModel),
      onOffEtcLane (dataModel),
      ctrlPanel (parameters, dataModel),
      ledPanel (dataModel),
      mixer (parameters, dataModel),
      model (dataModel)
{
    // Back to front.
    for (auto* child : std::initializer_list<juce::Component*> { &patternPanel, &sliceLane, &onOffEtcLane, &ledPanel,
                                                                 &mixer, &ctrlPanel, &tabs })
        addAndMakeVisible (child);

    // The contents fill the tabbed area exactly, so their step grids line up
    // with the step numbers above.
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);

    patternPanel.attachParameters (parameters);
}

StepMode_MainPanel::~StepMode_MainPanel()
{
    modelTree = {};
}

void StepMode_MainPanel::resized()
{
    const int W = getWidth();
    const int contentWidth = juce::jmax (0, W - 2 * mainPanelMargin);
    auto area = getLocalBounds();

    // Each cut shrinks `area`, so the order of the cuts is the layout. At a height of 900, 864
    // remain below the pattern strip; the mixer takes 207 (24 %), and after the numbers, rows,
    // clock, lock lane and gaps the tabs get the last 291. When the panel is too low the tabs run
    // out of room first.
    area.removeFromTop (mainPanelMargin);
    patternPanel.setBounds (mainPanelMargin, area.getY(), contentWidth, juce::jmin (mainPanelPatternHeight, area.getHeight()));
    area.removeFromTop (mainPanelPatternHeight);
    area.removeFromTop (mainPanelMargin);

    const int mixerHeight = juce::jmin (area.getHeight(), (int) ((float) area.getHeight() * mainPanelMixerShare));
    const auto mixerArea = area.removeFromBottom (mixerHeight);
    mixer.setBounds (mainPanelMargin, mixerArea.getY() + 2, contentWidth, juce::jmax (0, mixerHeight - 4));

    // The sixteen 58 px step columns of the rows and lanes end at the content
    // column's right edge.
    const auto numbers = area.removeFromTop (mainPanelStepNumberHeight);
    const int numbersWidth = juce::jmin (StepMode_LedPanel::numSteps * StepMode_LedPanel::cellWidth, contentWidth);
    ledPanel.setBounds (mainPanelMargin + contentWidth - numbersWidth, numbers.getY(), numbersWidth, numbers.getHeight());

    const auto rows = area.removeFromTop (mainPanelRowsHeight);
    // The lane starts 3 px left of the margin because each row insets its contents by 3 px. At a
    // width of 1000 the step area of a row begins at 3 + 63 = 66, which is also where the step
    // numbers begin (6 + 988 - 928).
    sliceLane.setBounds (3, rows.getY(), juce::jmax (0, W - 6), rows.getHeight());

    area.removeFromBottom (4);
    const auto clock = area.removeFromBottom (mainPanelClockHeight);
    ctrlPanel.setBounds (mainPanelMargin, clock.getY(), contentWidth, clock.getHeight());

    const auto lock = area.removeFromTop (mainPanelLockHeight);
    onOffEtcLane.setBounds (mainPanelMargin, lock.getY(), contentWidth, lock.getHeight());

    area.removeFromTop (mainPanelMargin);
    area.removeFromBottom (4);

    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);

    tabs.setBounds (mainPanelMargin, area.getY(), contentWidth, area.getHeight());
}

void StepMode_MainPanel::setModelTree (juce::ValueTree root)
{
    modelTree = root;

    const auto transparent = juce::Colours::transparentBlack;

    if (tabs.getNumTabs() == 0)
        tabs.addTab ("1", transparent, new FxPanel (model), true);

    if (auto* fx = getFxPanel())
        fx->setTree (root);

    for (int track = 0; track < numTracks; ++track)
    {
        // On the first call the count grows by one per pass, from 1 to 6, which puts track n at
        // index n + 1. Later calls find six tabs and add none.
        if (tabs.getNumTabs() < numTabs)
            tabs.addTab (juce::String (tabs.getNumTabs() + 1), transparent, new StepMode_StepPrmLane (track, model), true);

        if (auto* lanes = getLaneArea (track))
            lanes->setTree (root);
    }

    // The rows come after the tabs: a row whose edit button is on selects its track while it
    // binds, and every row posts its step count to its lane area. Both need the tab to exist.
    for (int track = 0; track < numTracks; ++track)
        sliceLane.getRow (track).setModelTree (root);

    onOffEtcLane.setModelTree (root);
    mixer.setTree (root);
    patternPanel.setModelTree (root);
    ctrlPanel.setModelTree (root);

    // Any stored value but 0 is the repeat preview, as the settings page's
    // switch shows it; a damaged value must not hide both preview buttons.
    const auto previewMode = root.getChildWithName ("stepmodetree").getProperty ("Z_w", 0);
    sliceLane.setStepPreviewMode (previewMode.isVoid() || ! (bool) previewMode ? 0 : 1);
}

FxPanel* StepMode_MainPanel::getFxPanel() const
{
    return dynamic_cast<FxPanel*> (tabs.getTabContentComponent (0));
}

StepMode_StepPrmLane* StepMode_MainPanel::getLaneArea (int track) const
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return nullptr;

    return dynamic_cast<StepMode_StepPrmLane*> (tabs.getTabContentComponent (track + 1));
}

void StepMode_MainPanel::postToTab (int tabIndex, int commandId)
{
    // Posted, so the content acts after this selection has finished; one that
    // is deleted before the message arrives never hears it.
    if (auto* content = tabs.getTabContentComponent (tabIndex))
        content->postCommandMessage (commandId);
}

void StepMode_MainPanel::selectEditTrack (int requestedTrack, bool store)
{
    const int track = editTrackFor (requestedTrack);

    if (track == -1)
    {
        tabs.setCurrentTabIndex (0);

        // Switched off silently, since a notified change would run the button's click handler and
        // lead back into this method.
        for (int t = 0; t < numTracks; ++t)
            sliceLane.getRow (t).editButton.setToggleState (false, juce::dontSendNotification);

        for (int tab = 0; tab < numTabs; ++tab)
            postToTab (tab, stepFxTabCommand);
    }
    else
    {
        tabs.setCurrentTabIndex (track + 1);
        postToTab (track + 1, laneRefreshCommand);
        postToTab (track + 1, laneTabCommand);
    }

    // All five flags are written, so at most one is true: track 2 sets only "B_H_C_w", and -1
    // matches no track and clears them all. The null undo manager keeps the change out of any undo
    // history.
    if (auto stepTree = modelTree.getChildWithName ("stepmodetree"); store && stepTree.isValid())
        for (int t = 0; t < numTracks; ++t)
            stepTree.setProperty (editFlagKeys[t], t == track, nullptr);

    ctrlPanel.showStepFxMidiBlock (track == -1);
}

void StepMode_MainPanel::refreshAllStepSamples()
{
    for (int track = 0; track < numTracks; ++track)
    {
        auto& row = sliceLane.getRow (track);
        row.refreshStepSamples();
        row.updateStepCount();
    }

    postToTab (tabs.getCurrentTabIndex(), refreshCommand);
}

void StepMode_MainPanel::refreshTrackStepSamples (int track)
{
    // Checked here because getRow clamps: a track of 7 would refresh row E instead of being
    // ignored.
    if (juce::isPositiveAndBelow (track, numTracks))
        sliceLane.getRow (track).refreshStepSamples();
}

void StepMode_MainPanel::forwardStepFxTriggerNotes (const std::array<int, 4>& notes)
{
    // Notes that arrive before the panel exists are dropped, not kept for later.
    if (auto* fx = getFxPanel())
        fx->setTriggerNotes (notes);
}

void StepMode_MainPanel::setStepFxMidiMode (bool on)
{
    if (auto* fx = getFxPanel())
        fx->setStepFxMidiMode (on);
}
