/*
 * Lays out the grid mode's children and relays changes between them. The block grid, for one,
 * finds this panel above it and calls it after saving; the call is passed on directly to the track
 * column, master section and modulation area, while the sampler panels get posted command numbers,
 * handled later by the message loop. setModelTree hands the state to the children and keeps it for
 * createStepEditor. resized turns one float layout into child bounds and gives the same cell
 * rectangles to the background, the lights and the block grid.
 */
#include "gui/grid/GridMainPanel.h"

#include "gui/grid/GridStepKeys.h"
#include "model/MasterData.h"

GridMainPanel::GridMainPanel (MasterData& m, GridUnitThumbnails thumbnails)
    : model (m),
      ledLayer (m.gridSeqData.playPositions),
      trackColumn (thumbnails)
{
    addAndMakeVisible (patternArea);
    addAndMakeVisible (trackColumn);

    // The lights sit over the blocks but take no clicks, so the block grid
    // receives every click.
    addAndMakeVisible (gridBackground);
    addAndMakeVisible (blockGrid);
    addAndMakeVisible (ledLayer);

    trackTabs.setOutline (0);
    trackTabs.setTabBarDepth (0);
    // The last argument makes the tab container own the sampler panels, so nothing here deletes
    // them.
    for (int t = 0; t < numTracks; ++t)
        trackTabs.addTab (gridstep::defaultTrackName (t), juce::Colours::transparentBlack, new SamplerPanel (t, model), true);
    addAndMakeVisible (trackTabs);

    addAndMakeVisible (masterSection);
    addChildComponent (modulationArea);
}

GridMainPanel::~GridMainPanel()
{
    // The shadower is attached to the editor as its owner component, so it goes first;
    // createStepEditor keeps the same order when it replaces an editor.
    shadower.reset();
    stepEditor.reset();
}

void GridMainPanel::setModelTree (juce::ValueTree root)
{
    modelTree = root;
    blockGrid.setPatternTree (root.getChildWithName ("gridtree").getChildWithName ("gridptrnmaintree"));
    trackColumn.setModelTree (root);
    masterSection.setTree (root);
    modulationArea.setModelTree (root);

    for (int t = 0; t < numTracks; ++t)
        if (auto* sampler = dynamic_cast<SamplerPanel*> (getTrackPanel (t)))
            sampler->setModelTree (root);

    // A state without these children yields invalid trees, whose property falls back to 0, so
    // track 0 gets the focus. A stored number outside 0..15 leaves the focus as it was.
    const int focus = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree").getProperty ("focustrk", 0);
    refreshForPattern();

    if (juce::isPositiveAndBelow (focus, numTracks))
        setFocusTrack (focus);
}

int GridMainPanel::currentPatternIndex() const
{
    const auto& sequencer = model.gridSeqData;
    const int bank = sequencer.bank;
    // Only the slot lookup clamps the bank; patternIndex receives the bank as it stands.
    return gridstep::patternIndex (bank, sequencer.bankSlots[(size_t) juce::jlimit (0, 3, bank)]);
}

juce::Component* GridMainPanel::getTrackPanel (int track) const
{
    return juce::isPositiveAndBelow (track, trackTabs.getNumTabs()) ? trackTabs.getTabContentComponent (track) : nullptr;
}

// Right-aligned with a gap of four pixels, two below the anchor: width 1200 gives x 180 and width
// 1016, width 800 gives x 0 and width 796. Taking at most w away keeps the width from going
// negative.
juce::Rectangle<int> GridMainPanel::stepEditorBounds (int width, juce::Rectangle<int> anchor)
{
    const int w = juce::jmin (width, 1020);
    return { width - w, anchor.getBottom() + 2, w - juce::jmin (w, 4), 222 };
}

void GridMainPanel::createStepEditor (int track, juce::Rectangle<int> anchor)
{
    shadower.reset();
    stepEditor = std::make_unique<GridStepEditPanel> (track, currentPatternIndex(), modelTree);
    addAndMakeVisible (*stepEditor);
    stepEditor->setBounds (stepEditorBounds (getWidth(), anchor));

    shadower = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colour (0xcc000000), 6, { 0, 4 }));
    shadower->setOwner (stepEditor.get());
}

// Only detaches the editor. The object lives on until createStepEditor replaces it or the panel is
// destroyed, so getStepEditor stays non-null and refreshForPattern still updates it.
void GridMainPanel::closeStepEditor()
{
    if (stepEditor != nullptr)
        removeChildComponent (stepEditor.get());
}

void GridMainPanel::refreshForPattern()
{
    blockGrid.loadBlocks();

    if (stepEditor != nullptr)
        stepEditor->showPattern (currentPatternIndex());

    trackColumn.rebindAll();

    for (int t = 0; t < numTracks; ++t)
        refreshTrackPanel (t);
}

// The lighter form of setFocusTrack: it moves the track column and the tab but leaves the master
// strip and the modulation page alone.
void GridMainPanel::showTrackTab (int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    trackColumn.setFocusTrack (track);

    if (track < trackTabs.getNumTabs())
        trackTabs.setCurrentTabIndex (track);
}

void GridMainPanel::setFocusTrack (int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    showTrackTab (track);
    masterSection.selectTrackStrip (track);
    modulationArea.showTrack (track);
}

void GridMainPanel::showModulationArea (bool show, int trackTab, int sourcePage)
{
    modulationArea.setVisible (show);
    // The track comes before the source page, because showSourcePage posts to whichever track page
    // is current at that moment.
    modulationArea.showTrack (trackTab);
    modulationArea.showSourcePage (sourcePage);

    // This 1001 goes to the sampler panel in front. The same number posted to a modulation page
    // selects source page 1, so the receiver decides its meaning.
    if (show)
        if (auto* shown = trackTabs.getCurrentContentComponent())
            shown->postCommandMessage (modulationAreaOpened);

    masterSection.setVisible (! show);
}

void GridMainPanel::applyTrackName (const juce::String& name, int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    masterSection.showTrackName (track, name);

    if (auto* panel = getTrackPanel (track))
    {
        // The posted command carries nothing but a number, so the name has to be in the panel's
        // properties before it is sent.
        panel->getProperties().set ("trkname", name);
        panel->postCommandMessage (trackNameChanged);
    }
}

void GridMainPanel::notifyOtherTracks (int sourceTrack, int value)
{
    // The sampler panels share their page, 0 or 1.
    if (value != 0 && value != 1)
        return;

    // Page 1 is sent as 3001. A source track outside 0..15 matches no panel, so then all of them
    // are told.
    for (int t = 0; t < numTracks; ++t)
        if (t != sourceTrack)
            if (auto* panel = getTrackPanel (t))
                panel->postCommandMessage (showPageBase + value);
}

void GridMainPanel::refreshTrackPanel (int track)
{
    if (auto* panel = getTrackPanel (track))
        panel->postCommandMessage (laneSwitchesChanged);
}

// Cuts the bottom strip (about 21.7 % of H) off first, then takes the track tabs from the bottom
// of what remains, the pattern strip from its top, and splits the middle into track column and
// grid. With H = 1000 the strip is 217.3 high, the margin m 7.8 and the inner height Hi 767.1. The
// jmin and jmax calls give gaps at least a pixel where there is room and keep sizes from going
// negative in a tiny or still unsized panel.
GridMainPanel::Layout GridMainPanel::layoutFor (float W, float H)
{
    Layout l;

    const auto h1 = 0.217283f * H;
    const auto m = juce::jmax (0.5f, 0.01f * (H - h1));
    const auto Wi = juce::jmax (0.0f, W - 2.0f * m);
    const auto Hi = juce::jmax (0.0f, H - h1 - 2.0f * m);

    const auto h2 = 0.199f * Hi;
    const auto hb = juce::jmax (0.0f, h2 - 2.0f);
    const auto b1 = juce::jmin (hb, juce::jmax (1.0f, 0.005f * hb));
    const auto t1 = juce::jmin (hb - b1, 1.0f);
    l.trackTabs = { m + 0.007f * Wi, m + Hi - h2 + 1.0f + t1, juce::jmax (0.0f, Wi - 0.014f * Wi), hb - b1 - t1 };

    const auto R = Hi - h2;
    const auto h3 = 0.043f * R;
    l.patternPanel = { m, m, Wi, h3 };

    const auto R1 = R - h3;
    const auto g1 = juce::jmin (R1, juce::jmax (1.0f, 0.008f * R1));
    const auto R2 = R1 - g1;
    const auto g2 = juce::jmin (R2, juce::jmax (1.0f, 0.018f * R2));
    const auto w1 = 0.22f * Wi;
    const auto P = m + w1 + 1.0f, E = m + h3 + g1 + 1.0f;
    const auto K = juce::jmax (0.0f, Wi - w1 - 2.0f), G = juce::jmax (0.0f, R2 - g2 - 2.0f);
    l.grid = { P, E, K, G };
    l.trackColumn = { m, E, w1 - juce::jmin (w1, juce::jmax (1.0f, 0.012f * w1)), G };

    const auto ad = juce::jmin (h1, juce::jmax (1.0f, 0.025f * h1));
    const auto rest = h1 - ad;
    const auto pad = juce::jmax (1.0f, 0.01f * rest);
    const auto y0 = H - h1 + ad + pad;
    const auto hs = juce::jmax (0.0f, rest - 2.0f * pad);
    l.masterSection = { 1.0f, y0, juce::jmax (0.0f, W - 2.0f), hs };

    // Both bottom panels share top and height, since they take turns in the same strip; only the
    // left inset differs.
    const auto mx = 1.0f + juce::jmax (1.0f, 0.013f * rest);
    l.modulationArea = { mx, y0, juce::jmax (0.0f, W - 1.0f - mx), hs };
    return l;
}

void GridMainPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    if (trackTabs.getTabBarDepth() != 0)
        trackTabs.setTabBarDepth (0);
    trackTabs.setBounds (l.trackTabs.toNearestInt());
    patternArea.setBounds (l.patternPanel.toNearestInt());
    trackColumn.setBounds (l.trackColumn.toNearestInt());

    cellRows = gridcells::cellsOf (l.grid);
    const auto gridBounds = l.grid.toNearestInt();

    gridBackground.setBounds (gridBounds);
    gridBackground.setGrid (l.grid, cellRows);
    ledLayer.setBounds (gridBounds);
    ledLayer.setCells (l.grid.getPosition(), cellRows);
    // Handed over before the bounds are set, because GridPanel::resized converts whatever rows it
    // holds at that time.
    blockGrid.setCellRows (cellRows);

    // The block grid makes the rows its own in its layout, which a move or a
    // layout at the same size would not run.
    const bool sameSize = blockGrid.getWidth() == gridBounds.getWidth() && blockGrid.getHeight() == gridBounds.getHeight();
    blockGrid.setBounds (gridBounds);
    if (sameSize)
        blockGrid.resized();

    masterSection.setBounds (l.masterSection.toNearestInt());
    modulationArea.setBounds (l.modulationArea.toNearestInt());
}
