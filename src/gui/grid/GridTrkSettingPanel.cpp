/*
 * Builds the column of sixteen track units beside the block grid and links their controls to the
 * state tree. The panel hands the root to each unit, which binds direction, size, mute and solo to
 * a node chosen by track and by the pattern current in the enclosing GridMainPanel. That pattern
 * is read at binding time, so a pattern change needs rebindAll(). Focus, row operations and the
 * step editor are reached through GridMainPanel and do nothing outside one. The track menu lives
 * in a call-out box, and its destructor starts the timer that turns the unit's menu button off.
 */
#include "gui/grid/GridTrkSettingPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelControlProps.h"

#include <cmath>

namespace
{
const char* const trackUnitDirections[] = { ">", "<", "><1", "><2", "?1", "?2" };

// The buttons of the track menu: the menu's look, text, the menu's colours.
void setupTrackMenuButton (juce::Component& owner, juce::LookAndFeel& look, AniButton& button, const juce::String& text)
{
    owner.addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&look);
    button.getProperties().set (kelprops::fontsize, 0.78);
    button.getProperties().set (kelprops::fontface, "Medium");
    button.getProperties().set (kelprops::corner, 2.0);

    const juce::Colour face (0xff5a5b5c), textColour (0xffc0c0c0);
    button.setColour (juce::TextButton::buttonOnColourId, face);
    button.setColour (juce::TextButton::buttonColourId, face);
    button.setColour (juce::TextButton::textColourOnId, textColour);
    button.setColour (juce::TextButton::textColourOffId, textColour);
    setHoverColours (button, face, face, 0.0f, 0.15f);
}

void setupTrackUnitButton (AniButton& button, juce::Component& owner, juce::LookAndFeel& look, const juce::String& text,
                           const juce::String& icon, bool toggles, const juce::String& tooltip)
{
    setupTextButtonInGroup (button, text, toggles, 0.62f, 2.0f, 0, juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a),
                            juce::Colour (0xff121212), juce::Colour (0xff909090), owner);
    setHoverColours (button, juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a), 0.2f, 0.09f);
    button.setLookAndFeel (&look);
    button.setTooltip (tooltip);

    if (icon.isNotEmpty())
    {
        button.getProperties().set (kelprops::svgname, icon);
        button.getProperties().set (kelprops::scale, 0.8);
    }
}

void setupTrackUnitBox (AniSlider& slider, juce::Component& owner, juce::LookAndFeel& look, const juce::String& tooltip)
{
    owner.addAndMakeVisible (slider);
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    slider.getProperties().set (kelprops::fontsize, 0.72);
    slider.setTooltip (tooltip);
}
} // namespace

//==============================================================================
GridTrkPopupMenuPanel::GridTrkPopupMenuPanel (int t, GridTrkUnitPanel& o) : track (t), owner (&o)
{
    const char* const names[] = { "Randomize", "Reset", "<", ">" };

    for (int i = 0; i < 4; ++i)
    {
        setupTrackMenuButton (*this, *look, buttons[(size_t) i], names[i]);
        buttons[(size_t) i].onClick = [this, i] { runOperation (i); };
    }
}

GridTrkPopupMenuPanel::~GridTrkPopupMenuPanel()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);

    // Closing the menu destroys it, and the button stays lit for another 200 ms. A click on the
    // button in that time turns it off and so does not open a new menu. The pointer can still be
    // set while the unit is being destroyed, which is what isAlive() tells.
    if (owner != nullptr && owner->isAlive())
        owner->startTimer (GridTrkUnitPanel::menuTimer, GridTrkUnitPanel::menuOffDelayMs);
}

void GridTrkPopupMenuPanel::runOperation (int op)
{
    if (owner == nullptr)
        return;

    // The slider holds the index of the last step, so 15 stands for a row of sixteen steps.
    if (auto* main = owner->findParentComponentOfClass<GridMainPanel>())
        main->getBlockGrid().rowOperation (op, (int) owner->getSizeSlider().getValue(), track);
}

// At 108 x 68 the inner area is 100 x 60 and a third of its height is cut to 19. The first two
// buttons are 15 high, at y 6 and 25. The bottom row starts at 44 and is 18 high, as it gets the
// pixels lost in rounding.
void GridTrkPopupMenuPanel::resized()
{
    const int w = juce::jmax (getWidth() - 8, 0), h = juce::jmax (getHeight() - 8, 0);
    const int m = juce::jmin (h, (int) (h * 0.3333));
    const int m2 = juce::jmin (h - m, m);
    const int half = w / 2;
    const int rowY = m + m2 + 6, rowH = juce::jmax (h - m - m2 - 4, 0);

    buttons[0].setBounds (4, 6, w, juce::jmax (m - 4, 0));
    buttons[1].setBounds (4, m + 6, w, juce::jmax (m2 - 4, 0));
    buttons[2].setBounds (4, rowY, juce::jmax (half - 1, 0), rowH);
    buttons[3].setBounds (half + 5, rowY, juce::jmax (w - half - 1, 0), rowH);
}

//==============================================================================
GridTrkUnitPanel::GridTrkUnitPanel (int t, GridUnitThumbnails thumbnails)
    : track (juce::jlimit (0, gridstep::numTracks - 1, t)),
      focusButton (track),
      sampleSlot (track, thumbnails)
{
    addAndMakeVisible (focusButton);
    addAndMakeVisible (sampleSlot);
    focusButton.showName (gridstep::defaultTrackName (track));

    setupTrackUnitBox (sizeSlider, *this, *sizeBoxLook, "Step Size");
    // The value counts steps from 0 and the text from 1, so the default 15 reads "16".
    sizeSlider.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v) + 1); };
    setupTrackUnitBox (directionSlider, *this, *sizeBoxLook, "Sets the sequencer direction");
    directionSlider.textFromValueFunction = directionText;

    setupTrackUnitButton (muteButton, *this, *flatButtonLook, "M", {}, true, "Mutes this track");
    setupTrackUnitButton (soloButton, *this, *flatButtonLook, "S", {}, true, "Plays this track alone");
    setupTrackUnitButton (stepEditButton, *this, *flatButtonLook, "stepedit", "stepedit", false, "Opens the step editor of this track");
    setupTrackUnitButton (menuButton, *this, *flatButtonLook, "menu", "menu", true, "Opens the track menu");

    stepEditButton.onClick = [this] { openStepEditor(); };
    menuButton.onClick = [this]
    {
        // The button toggles before onClick runs, so a click that turns it off opens nothing.
        if (menuButton.getToggleState())
            openMenu();
    };
}

GridTrkUnitPanel::~GridTrkUnitPanel()
{
    // Cleared first, because a menu that is still open asks for it before starting the timer.
    alive = false;
    stopTimer (menuTimer);

    for (auto* s : { &sizeSlider, &directionSlider })
        s->setLookAndFeel (nullptr);
    for (auto* b : { &muteButton, &soloButton, &stepEditButton, &menuButton })
        b->setLookAndFeel (nullptr);
}

juce::String GridTrkUnitPanel::directionText (double value)
{
    // Non-finite values are caught before rounding, which has no defined result for them, and give
    // ">". Others are rounded and clamped: 2.6 gives "><2" and 9 gives "?2".
    const int i = std::isfinite (value) ? juce::jlimit (0, 5, juce::roundToInt (value)) : 0;
    return trackUnitDirections[i];
}

void GridTrkUnitPanel::setModelTree (juce::ValueTree newRoot)
{
    root = newRoot;
    sampleSlot.setModelTree (root);
    focusButton.showName (gridstep::trackName (root, track));
    bindToPattern();
}

void GridTrkUnitPanel::bindToPattern()
{
    auto* main = findParentComponentOfClass<GridMainPanel>();
    const int pattern = main != nullptr ? main->currentPatternIndex() : 0;

    // A child of an invalid tree is invalid too, so the one check below covers the whole chain.
    // For track 2 and pattern 4 the path ends in "trktree3" and "dirsizetree5", with keys from
    // "A_C_a" to "A_C_d".
    auto trackTree = root.getChildWithName ("gridtree")
                         .getChildWithName ("gridsteptree")
                         .getChildWithName ("trktree" + juce::String (track + 1));

    if (! trackTree.isValid())
        return;

    // Only this last node is created, without undo; a missing track node leaves the controls as
    // they were bound.
    auto node = trackTree.getOrCreateChildWithName ("dirsizetree" + juce::String (pattern + 1), nullptr);
    const auto stem = "A_" + gridstep::trackLetter (track) + "_";

    binder->bindSlider (node, stem + "b", 0.0f, { 0.0, 5.0, 1.0 }, directionSlider);
    binder->bindSlider (node, stem + "a", 15.0f, { 0.0, 31.0, 1.0 }, sizeSlider);
    binder->bindButton (node, stem + "c", false, muteButton);
    binder->bindButton (node, stem + "d", false, soloButton);
}

void GridTrkUnitPanel::setTrackName (const juce::String& name)
{
    // An empty name is stored as the default text. The focus button and the main panel get the
    // same text even when there is no settings node to keep it.
    const auto stored = name.isEmpty() ? gridstep::defaultTrackName (track) : name;

    if (auto node = gridstep::trackSettingsNode (root, track); node.isValid())
        node.setProperty ("trkname", stored, nullptr);

    focusButton.showName (stored);

    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->applyTrackName (stored, track);

    focusTrack();
}

void GridTrkUnitPanel::focusTrack()
{
    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->setFocusTrack (track);
}

void GridTrkUnitPanel::openMenu()
{
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr)
    {
        // The click has already lit the button, and with no menu to close nothing else would turn
        // it off.
        menuButton.setToggleState (false, juce::dontSendNotification);
        return;
    }

    auto menu = std::make_unique<GridTrkPopupMenuPanel> (track, *this);
    menu->setSize ((int) (0.08 * editor->getWidth()), (int) (0.075 * editor->getHeight()));

    // The call returns at once; the box owns the menu and deletes it when dismissed. The area is
    // converted to the editor's coordinates because the editor is the box's parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), editor->getLocalArea (this, menuButton.getBounds()), editor);
    box.setColour (0x1000af0, juce::Colour (0xff404143));
    box.setColour (0x1000af1, juce::Colour (0x00757575));
}

void GridTrkUnitPanel::openStepEditor()
{
    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->createStepEditor (track, main->getPatternArea().getBounds());
}

void GridTrkUnitPanel::timerCallback (int timerId)
{
    if (timerId != menuTimer || ! alive)
        return;

    // Stopped first so that it fires once per closed menu. No notification is sent, so onClick
    // does not run.
    stopTimer (menuTimer);
    menuButton.setToggleState (false, juce::dontSendNotification);
}

// Parts are taken from the left and r is what remains. At 402 x 32, H is 30: the focus button
// takes 45, a gap 7.1, the sample slot 114.81 with its padding and the two boxes 31.5 each, which
// leaves 170.09 for the buttons. Each part is held to the remainder, so a narrow unit gives zero
// widths rather than negative ones.
GridTrkUnitPanel::Layout GridTrkUnitPanel::layoutFor (float width, float height)
{
    Layout l;
    const auto W = juce::jmax (width - 2.0f, 0.0f), H = juce::jmax (height - 2.0f, 0.0f);

    const auto fw = juce::jmin (W, 1.5f * H);
    l.focus = { 1.0f, 2.0f, juce::jmax (fw, 0.0f), juce::jmax (H - 2.0f, 0.0f) };
    auto r = W - fw;

    const auto g = juce::jmin (r, juce::jmax (1.0f, 0.02f * r));
    auto x = fw + 1.0f + g;
    r -= g;

    const auto s = juce::jmin (r, 0.33f * r);
    const auto pad = juce::jmin (s, juce::jmax (1.0f, 0.05f * s));
    l.sample = { x, 1.0f, s - pad, H };
    x += s;
    r -= s;

    const auto a1 = juce::jmin (r, 1.05f * H);
    const auto a2 = juce::jmin (r - a1, a1);
    const auto inset = juce::jmax (1.0f, 0.15f * H);
    const auto boxY = 1.0f + inset, boxH = juce::jmax (H - 2.0f * inset, 0.0f);
    l.size = { x, boxY, a1 - juce::jmin (a1, 0.18f * a1), boxH };
    l.direction = { x + a1, boxY, a2 - juce::jmin (a2, 0.18f * a2), boxH };
    r = r - a1 - a2;

    const auto bw = 0.232f * r, gap = 0.023f * r;
    // Four buttons and three gaps use 4 x 0.232 + 3 x 0.023 = 0.997 of the remainder; the rest is
    // split between both ends.
    const auto first = x + a1 + a2 + (r - 4.0f * bw - 3.0f * gap) / 2.0f;
    const auto bInset = juce::jmax (1.0f, 0.14f * H);

    for (int i = 0; i < 4; ++i)
    {
        const auto bx = first + (float) i * (bw + gap);
        l.buttons[(size_t) i] = i < 2 ? juce::Rectangle<float> (bx, 1.0f + bInset, bw, juce::jmax (H - 2.0f * bInset, 0.0f))
                                      : juce::Rectangle<float> (bx, 1.0f, bw, H);
    }

    return l;
}

void GridTrkUnitPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());
    focusButton.setBounds (l.focus.toNearestInt());
    sampleSlot.setBounds (l.sample.toNearestInt());
    sizeSlider.setBounds (l.size.toNearestInt());
    directionSlider.setBounds (l.direction.toNearestInt());

    AniButton* buttons[] = { &muteButton, &soloButton, &stepEditButton, &menuButton };
    for (size_t i = 0; i < 4; ++i)
        buttons[i]->setBounds (l.buttons[i].toNearestInt());
}

//==============================================================================
GridTrkSettingPanel::GridTrkSettingPanel (GridUnitThumbnails thumbnails)
{
    // Added in track order, so that a unit's index is its track; setFocusTrack() and resized()
    // rely on it.
    for (int t = 0; t < numTracks; ++t)
        addAndMakeVisible (units.add (new GridTrkUnitPanel (t, thumbnails)));
}

void GridTrkSettingPanel::setModelTree (juce::ValueTree newRoot)
{
    root = newRoot;
    for (auto* unit : units)
        unit->setModelTree (root);
}

void GridTrkSettingPanel::rebindAll()
{
    for (auto* unit : units)
        unit->bindToPattern();
}

void GridTrkSettingPanel::setFocusTrack (int track)
{
    // An out-of-range track leaves both the lit button and the stored focus as they are.
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    for (int i = 0; i < units.size(); ++i)
        units[i]->getFocusButton().getButton().setToggleState (i == track, juce::dontSendNotification);

    if (auto settings = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree"); settings.isValid())
        settings.setProperty ("focustrk", track, nullptr);
}

void GridTrkSettingPanel::resized()
{
    // Kept as a fraction, so that rounding does not add up down the column. At a height of 500 a
    // row is 31.25 and the unit at index 3 starts at 94.75, placed at 95 with a height of 29.
    const auto c = (float) getHeight() / 16.0f;
    const auto offset = ((float) getHeight() - 16.0f * c) / 2.0f;

    for (int i = 0; i < units.size(); ++i)
        units[i]->setBounds (juce::Rectangle<float> (1.0f, offset + (float) i * c + 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                                     juce::jmax (c - 2.0f, 0.0f))
                                 .toNearestInt());
}
