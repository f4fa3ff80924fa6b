#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

class MasterData;
class LanePanelBase;

// The label tab at a strip's left end: a rectangle whose two left corners are
// rounded by up to 2 px (less where the tab is narrower or lower than 4 px).
juce::Path laneTabShape (juce::Rectangle<float> area);

// The compact lane menu a strip's Dice button opens: "<" and ">" shift the
// strip's steps, "Clear" clears them and closes the menu. It lives in a
// call-out box that may outlive its strip (the editor can close under it), so
// it holds the strip weakly and does nothing once the strip is gone.
class LanePopupMenuPanel : public KelGuiBase
{
public:
    explicit LanePopupMenuPanel (LanePanelBase& owner);
    ~LanePopupMenuPanel() override;

    void resized() override;

    AniButton shiftLeftButton, shiftRightButton, clearButton;

private:
    void clearAndClose();

    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    juce::Component::SafePointer<LanePanelBase> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePopupMenuPanel)
};

// Base of the strips on the sixteen-step grid (the track rows, the lock lane):
// a Dice button at the strip's left end that opens the lane menu, three
// background paths and a third button that derived strips shape and use.
class LanePanelBase : public KelGuiBase,
                      public juce::MultiTimer
{
public:
    enum TimerId
    {
        diceReleaseTimer = 0,   // the Dice button goes off after its menu closed
        editFrameTimer = 1      // background path 3 follows the third button
    };

    static constexpr int diceReleaseDelayMs = 200;

    explicit LanePanelBase (MasterData& model);
    ~LanePanelBase() override;

    // What the lane menu asks of the strip: op 2 shifts its steps left, op 3
    // right; Clear clears them.
    virtual void applyLaneOperation (int op);
    virtual void clearLane();

    // Opens the lane menu over the editor above this strip; outside an editor
    // nothing opens.
    void openLanePopup();

    // Closes the lane menu if it is open. Strips call it when they are bound
    // to another state, so the menu never acts on a tree it was not opened for.
    void dismissLanePopup();

    juce::CallOutBox* getOpenLanePopup() const noexcept { return openPopup.getComponent(); }

    // The lane menu's end: 200 ms later the Dice button switches off.
    void lanePopupClosed();

    void timerCallback (int timerId) override;

    juce::DrawablePath backgroundPath1, backgroundPath2, backgroundPath3;
    AniButton diceButton;
    // The track rows use it as their edit-track button; background path 3
    // (their edit frame) shows while it is on.
    AniButton editButton;

protected:
    // Sets up the Dice button; derived strips call it once their own children
    // are added, so the button lies on top of them.
    void setupDiceButton();

    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    MasterData& model;

private:
    bool alive = false;
    juce::Component::SafePointer<juce::CallOutBox> openPopup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePanelBase)
};
