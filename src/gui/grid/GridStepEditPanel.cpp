/*
 * Runs the step editor of one track: a lane selector, a stack of lane panels in a tab component
 * without visible tabs, and the pattern node they all edit. The selector and lane panels must be
 * bound to that node before a lane is shown, because the shown lane and the power switches are
 * read back from the selector's controls. A click on a lane button stores the lane in the hidden
 * slider and then has the editor change tabs. A click on a power switch updates the visible panel
 * first and then selects its lane.
 */
#include "gui/grid/GridStepEditPanel.h"

#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridPanelSetup.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"

namespace
{
// JUCE applies a radio group only among buttons with the same parent, so two selectors using this
// id do not switch each other's lanes off.
constexpr int stepEditLaneRadioGroup = 1000;
} // namespace

//==============================================================================
StepCtrlButtonPanel::StepCtrlButtonPanel()
{
    for (auto* b : { &dice, &erase, &next, &previous })
    {
        const juce::String name = b == &dice ? "dice" : b == &erase ? "erase" : b == &next ? ">" : "<";
        setupTextButtonInGroup (*b, name, false, 0.7f, 4.0f, 0, juce::Colour (0xff101010), juce::Colour (0xffd0d0d0),
                                juce::Colour (0xff383838), juce::Colour (0xff909090), *this);
        b->getProperties().set (kelprops::svgname, name);
        b->getProperties().set (kelprops::scale, b == &next || b == &previous ? 0.85 : 0.99);
        b->setLookAndFeel (&flatButtonLook.get());
    }
}

StepCtrlButtonPanel::~StepCtrlButtonPanel()
{
    // The look's shared pointer is declared after the buttons and is released before them, so they
    // must let go of the look here.
    for (auto* b : { &dice, &erase, &next, &previous })
        b->setLookAndFeel (nullptr);
}

// The icons share the height left after a 5% inset at both ends and a further 30% kept free at the
// bottom. At 40 by 200 the inset is 10, the band 180 and each half 63; trimming 9 from both ends
// of a half gives dice y 19 and erase y 82, both 45 high and 26 wide. The arrow buttons get no
// bounds and keep their empty size.
void StepCtrlButtonPanel::resized()
{
    const int h = getHeight(), w = getWidth();
    const int c = (int) (0.05 * h);
    const int band = juce::jmax (0, h - 2 * c);
    const int rest = band - juce::jmin (band, (int) (0.3 * band));
    const int upper = juce::jmin (rest, (int) (0.5 * rest));
    const int lower = rest - upper;
    const int margin = juce::jmax (1, (int) (0.035 * h));
    const int width = juce::jmax (0, w - 2 * margin);

    const auto shrunk = [] (int top, int height)
    {
        const int s = (int) (0.15 * height);
        return juce::Range<int> (top + s, top + juce::jmax (s, height - s));
    };

    const auto a = shrunk (c, upper);
    const auto b = shrunk (c + upper, lower);
    dice.setBounds (margin, a.getStart(), width, a.getLength());
    erase.setBounds (margin, b.getStart(), width, b.getLength());
}

//==============================================================================
StepParamSelButton::StepParamSelButton()
{
    for (int k = 0; k < gridstep::numLanes; ++k)
    {
        auto& lane = laneButtons[(size_t) k];
        setupTextButtonInGroup (lane, gridstep::lane (k).selectorText, true, 0.85f, 4.0f, stepEditLaneRadioGroup,
                                juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a), juce::Colour (0xff121212),
                                juce::Colour (0xff909090), *this);
        lane.setLookAndFeel (&laneLook.get());
        setHoverColours (lane, juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a), 0.2f, 0.09f);
        lane.getProperties().set ("index", k);
        lane.getProperties().set (kelprops::outlinecolor, "ff404040");
        lane.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        lane.addListener (this);

        auto& power = powerButtons[(size_t) k];
        setupTextButtonInGroup (power, "pwr", true, 0.7f, 4.0f, 0, juce::Colour (0xff606060), juce::Colour (0xff606060),
                                juce::Colour (0xffe5e5e5), juce::Colour (0xff353535), *this);
        setHoverColours (power, juce::Colour (0xff686868), juce::Colour (0xff686868), 0.09f, 0.09f);
        power.getProperties().set (kelprops::svgname, "pwr");
        power.getProperties().set (kelprops::scale, 0.9);
        power.setLookAndFeel (&flatButtonLook.get());
        power.setTooltip ("Switches the " + juce::String (gridstep::lane (k).selectorText) + " lane on or off");
        power.onClick = [this, k] { powerClicked (k); };
    }

    laneSlider.setName ("ClockType");
    laneSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    laneSlider.addListener (this);
    laneSlider.getValueObject().addListener (this);
}

StepParamSelButton::~StepParamSelButton()
{
    stopTimer (laneTimer);
    laneSlider.removeListener (this);
    laneSlider.getValueObject().removeListener (this);

    for (size_t k = 0; k < laneButtons.size(); ++k)
    {
        laneButtons[k].removeListener (this);
        laneButtons[k].setLookAndFeel (nullptr);
        powerButtons[k].setLookAndFeel (nullptr);
    }
}

void StepParamSelButton::attach (juce::ValueTree patternTree, const juce::Identifier& key, int track)
{
    // The slider must be bound before its value is read as the current lane. The button is then
    // lit without a notification, so buttonClicked does not run and nothing is written back while
    // a pattern is being attached.
    binder->bindSlider (patternTree, key, 0.0f, { 0.0, 10.0 }, laneSlider);
    currentLane = juce::jlimit (0, gridstep::numLanes - 1, (int) laneSlider.getValue());
    laneButtons[(size_t) currentLane].setToggleState (true, juce::dontSendNotification);
    bindLaneFlags (patternTree, track);
}

void StepParamSelButton::bindLaneFlags (juce::ValueTree patternTree, int track)
{
    for (int k = 0; k < gridstep::numLanes; ++k)
        binder->bindButton (patternTree, gridstep::laneSwitchKey (track, k), false, powerButtons[(size_t) k]);
}

bool StepParamSelButton::isLaneOn (int lane) const
{
    return juce::isPositiveAndBelow (lane, gridstep::numLanes) && powerButtons[(size_t) lane].getToggleState();
}

void StepParamSelButton::resized()
{
    const int w = getWidth();

    for (int k = 0; k < gridstep::numLanes; ++k)
    {
        // Rows have a fixed 17 pixel pitch and do not stretch: lane 0 starts at y 1 and lane 10 at
        // 171, so the column needs a height of 187 to show them all.
        const int y = juce::jmin (getHeight(), 1) + 17 * k;
        powerButtons[(size_t) k].setBounds (0, y, 18, 16);
        laneButtons[(size_t) k].setBounds (22, y, juce::jmax (0, w - juce::jmin (w, 1) - 22), 16);
    }
}

void StepParamSelButton::powerClicked (int lane)
{
    // The switch has already toggled when this runs. The update is needed even though a click
    // follows: if this lane is already the current one, buttonClicked returns early and would not
    // show or hide its panel.
    if (auto* editor = findParentComponentOfClass<GridStepEditPanel>())
        editor->updateLaneVisibility();

    // Switching a lane on or off also selects it.
    laneButtons[(size_t) lane].triggerClick();
}

void StepParamSelButton::buttonClicked (juce::Button* button)
{
    // The radio group also reports a click for the button it switches off; only the one that is
    // now on names the new lane.
    if (button == nullptr || ! button->getToggleState())
        return;

    const int lane = (int) button->getProperties()["index"];

    if (lane == currentLane || ! juce::isPositiveAndBelow (lane, gridstep::numLanes))
        return;

    currentLane = lane;
    // This starts the lane timer through the listeners, but currentLane already matches by the
    // time it fires, so the callback changes nothing.
    laneSlider.setValue (lane, juce::sendNotificationSync);

    if (auto* editor = findParentComponentOfClass<GridStepEditPanel>())
        editor->selectLane (lane);
}

// Both listeners restart the same timer, so one change reported twice, or several within 100 ms,
// lead to a single callback that reads the latest value.
void StepParamSelButton::sliderValueChanged (juce::Slider*)
{
    startTimer (laneTimer, laneDelayMs);
}

void StepParamSelButton::valueChanged (juce::Value&)
{
    startTimer (laneTimer, laneDelayMs);
}

void StepParamSelButton::timerCallback (int timerId)
{
    if (timerId != laneTimer)
        return;

    stopTimer (laneTimer);
    const int lane = (int) laneSlider.getValue();

    if (lane != currentLane && juce::isPositiveAndBelow (lane, gridstep::numLanes))
    {
        currentLane = lane;
        // Lighting the button silently makes the radio group clear the old one without passing
        // through buttonClicked, which would set the slider again.
        laneButtons[(size_t) lane].setToggleState (true, juce::dontSendNotification);
    }
}

//==============================================================================
GridStepEditPanel::GridStepEditPanel (int t, int p, juce::ValueTree root)
    : track (juce::jlimit (0, gridstep::numTracks - 1, t)),
      pattern (juce::jlimit (0, gridstep::numPatterns - 1, p)),
      modelRoot (root)
{
    for (int k = 0; k < gridstep::numLanes; ++k)
        lanes[(size_t) k] = std::make_unique<StepPanel> (track, k);

    addAndMakeVisible (background);
    addAndMakeVisible (outline);
    addAndMakeVisible (selector);
    addAndMakeVisible (buttonColumn);

    // One tree for the pattern, made before anything binds, so every control
    // edits the same node of the state.
    patternTree = gridstep::patternTree (modelRoot, track, pattern);
    selector.attach (patternTree, gridstep::shownLaneKey, track);

    for (auto& lane : lanes)
        lane->bindPattern (patternTree, pattern);

    laneTabs.setOutline (0);
    laneTabs.setTabBarDepth (0);
    // The final false leaves ownership with the lanes array; the tab component must not delete
    // these panels.
    for (int k = 0; k < gridstep::numLanes; ++k)
        laneTabs.addTab (gridstep::lane (k).tabName, juce::Colour (0x00000000), lanes[(size_t) k].get(), false);
    addAndMakeVisible (laneTabs);
    showLaneEditor (selector.getCurrentLane());

    setupTextButtonInGroup (closeButton, closeText, false, 0.68f, 4.0f, 0, juce::Colour (0xffd0d0d0), juce::Colour (0xff282828),
                            juce::Colour (0xff202020), juce::Colour (0xff959595), *this);
    closeButton.setLookAndFeel (&closeLook.get());
    closeButton.setTooltip ("Closes the step editor");
    closeButton.onClick = [this]
    {
        if (auto* main = findParentComponentOfClass<GridMainPanel>())
            main->closeStepEditor();
    };

    setupLabel (trackLabel, gridstep::trackName (modelRoot, track), juce::Colour (0xffc0c0c0), 0.86f, "Medium",
                juce::Justification::centred, *this);
    trackLabel.setLookAndFeel (&baseLook.get());

    // During construction the editor has no parent yet, so the main panel cannot be found; the
    // delayed call can reach it once the editor has been added. The safe pointer turns null if the
    // editor is deleted within those 300 ms.
    juce::Timer::callAfterDelay (laneVisibilityDelayMs, [safe = juce::Component::SafePointer<GridStepEditPanel> (this)]
    {
        if (safe != nullptr)
            safe->updateLaneVisibility();
    });
}

GridStepEditPanel::~GridStepEditPanel()
{
    // The lane panels are declared after the tab component and so are destroyed first; the tabs
    // have to drop them beforehand.
    laneTabs.clearTabs();
    closeButton.setLookAndFeel (nullptr);
    trackLabel.setLookAndFeel (nullptr);
}

void GridStepEditPanel::showLaneEditor (int lane)
{
    // Changing tabs makes the new panel visible whatever its power switch says, so the visibility
    // loop has to come after this call.
    laneTabs.setCurrentTabIndex (lane);

    // Only the shown lane may be visible (the lanes share one place), and
    // only while its power switch is on.
    for (int k = 0; k < gridstep::numLanes; ++k)
        lanes[(size_t) k]->setVisible (k == laneTabs.getCurrentTabIndex() && selector.isLaneOn (k));
}

void GridStepEditPanel::updateLaneVisibility()
{
    for (int k = 0; k < gridstep::numLanes; ++k)
        lanes[(size_t) k]->setVisible (k == laneTabs.getCurrentTabIndex() && selector.isLaneOn (k));

    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->refreshTrackPanel (track);
}

void GridStepEditPanel::selectLane (int lane)
{
    if (juce::isPositiveAndBelow (lane, gridstep::numLanes))
        showLaneEditor (lane);
}

// Keeps the existing controls and binds them to the other pattern's node, which is created if
// absent. The selector goes first, since its lane and switches decide which panel the last step
// shows.
void GridStepEditPanel::showPattern (int newPattern)
{
    pattern = juce::jlimit (0, gridstep::numPatterns - 1, newPattern);
    patternTree = gridstep::patternTree (modelRoot, track, pattern);

    selector.attach (patternTree, gridstep::shownLaneKey, track);

    for (auto& lane : lanes)
        lane->bindPattern (patternTree, pattern);

    showLaneEditor (selector.getCurrentLane());
}

// Works out a left column of at most 210 pixels and gives the lane panels the rest; the limits
// keep sizes from going negative in a tiny window. At 800 by 400 the close button is 31 square at
// (4, 4), the selector is 160 by 353 at (10, 41), and the icon column is 29 by 317 at (175, 58).
// The label runs from x 45 to 139, stopping one close button's width short of the selector's right
// edge, and the lane panels are 584 by 392 at (210, 0).
GridStepEditPanel::Layout GridStepEditPanel::layoutFor (int W, int H)
{
    Layout layout;

    const int cw = juce::jmin (W, 210);
    const int Wl = juce::jmax (0, cw - 8);
    const int Hl = juce::jmax (0, H - 8);
    const int Hc = Hl - juce::jmin (Hl, 2);

    const int e = juce::jmin (Hc, (int) (0.08 * Hc));
    layout.closeButton = { 4, 4, e, e };

    const int gap = juce::jmin (Hc - e, 6);
    const int y1 = 4 + e + gap;
    const int H2 = juce::jmax (0, Hc - e - gap);

    const int x = 4 + juce::jmin (Wl, 2) + juce::jmin (juce::jmax (0, Wl - 4), 4);
    const int Wr = juce::jmax (0, Wl - 4) - juce::jmin (juce::jmax (0, Wl - 4), 4);
    const int o = juce::jmin (Wr, (int) (0.18 * Wr));
    layout.selector = { x, y1, Wr - o, H2 };

    const int r = juce::jmin (o, (int) (0.15 * o));
    const int v = (int) (0.05 * (H2 - 2));
    layout.buttonColumn = { x + Wr - o + r, y1 + v, juce::jmax (0, o - r), juce::jmax (0, H2 - 2 - 2 * v) };

    const int xr = x + (Wr - o) - e;
    const int xl = juce::jmin (xr, 4 + Wl - juce::jmin (Wl, (int) (0.8 * Wl)));
    layout.label = { xl, 4, xr - xl, e };

    layout.laneTabs = { cw, 0, (W - cw) - juce::jmin (W - cw, 6), juce::jmax (0, H - 8) };
    return layout;
}

void GridStepEditPanel::resized()
{
    const int W = getWidth(), H = getHeight();

    juce::Path box;
    box.addRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 4.0f);
    background.setPath (box);
    background.setFill (juce::Colour (0xff515254));

    juce::Path stroked;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, box);
    outline.setPath (stroked);
    outline.setFill (juce::Colour (0x00858585));

    const auto layout = layoutFor (W, H);
    closeButton.setBounds (layout.closeButton);
    selector.setBounds (layout.selector);
    buttonColumn.setBounds (layout.buttonColumn);
    trackLabel.setBounds (layout.label);

    if (laneTabs.getTabBarDepth() != 0)
        laneTabs.setTabBarDepth (0);
    laneTabs.setBounds (layout.laneTabs);
}
