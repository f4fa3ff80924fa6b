#pragma once

#include "gui/grid/GridTrkUnitSamplePanel.h"
#include "gui/grid/TrkFocusButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelCLAF_SmallMenu.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelTreeBinder.h"

class GridTrkUnitPanel;

// The track menu of a grid track unit: "Randomize", "Reset", "<" and ">",
// each running that row operation on the track's row of the block grid over
// the track's steps. It stays open after a click.
class GridTrkPopupMenuPanel : public KelGuiBase
{
public:
    GridTrkPopupMenuPanel (int track, GridTrkUnitPanel& owner);
    ~GridTrkPopupMenuPanel() override;

    // Runs row operation `op` (0..3) for the owner's track.
    void runOperation (int op);

    AniButton& getButton (int op) { return buttons[(size_t) juce::jlimit (0, 3, op)]; }

    void resized() override;

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    const int track;
    std::array<AniButton, 4> buttons;
    juce::Component::SafePointer<GridTrkUnitPanel> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkPopupMenuPanel)
};

// One grid track's unit beside its row of the block grid: focus and name
// button, sample slot, the track's last step and running direction, mute,
// solo, the step editor button and the track menu. The four settings are
// kept per grid pattern in "gridtree" / "gridsteptree" / "trktree<t + 1>" /
// "dirsizetree<P + 1>" as "A_<X>_a" (last step, 0..31, default 15),
// "A_<X>_b" (direction, 0..5, default 0), "A_<X>_c" (mute) and "A_<X>_d" (solo).
class GridTrkUnitPanel : public KelGuiBase,
                         public juce::MultiTimer
{
public:
    static constexpr int menuTimer = 0;
    static constexpr int menuOffDelayMs = 200;

    GridTrkUnitPanel (int track, GridUnitThumbnails thumbnails);
    ~GridTrkUnitPanel() override;

    void setModelTree (juce::ValueTree root);

    // Binds the four settings to the current grid pattern's node, made when
    // it is missing.
    void bindToPattern();

    // Stores the track's name ("TRK n" for an empty one), shows it and
    // focuses the track.
    void setTrackName (const juce::String& name);
    void focusTrack();
    void openMenu();
    void openStepEditor();

    int getTrack() const noexcept { return track; }
    bool isAlive() const noexcept { return alive; }
    TrkFocusButton& getFocusButton() noexcept { return focusButton; }
    GridTrkUnitSamplePanel& getSampleSlot() noexcept { return sampleSlot; }
    AniSlider& getSizeSlider() noexcept { return sizeSlider; }
    AniSlider& getDirectionSlider() noexcept { return directionSlider; }
    AniButton& getMuteButton() noexcept { return muteButton; }
    AniButton& getSoloButton() noexcept { return soloButton; }
    AniButton& getStepEditButton() noexcept { return stepEditButton; }
    AniButton& getMenuButton() noexcept { return menuButton; }

    void resized() override;
    void timerCallback (int timerId) override;

    // The unit's layout at a size (floats, rounded when placed).
    struct Layout
    {
        juce::Rectangle<float> focus, sample, size, direction;
        std::array<juce::Rectangle<float>, 4> buttons;
    };
    static Layout layoutFor (float width, float height);

    // The running directions of key b, 0..5.
    static juce::String directionText (double value);

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton> flatButtonLook;
    juce::SharedResourcePointer<KelCLAF_SizeBox> sizeBoxLook;
    juce::SharedResourcePointer<KelCLAF_SmallMenu> smallMenuLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    const int track;
    bool alive = true;
    TrkFocusButton focusButton;
    GridTrkUnitSamplePanel sampleSlot;
    AniSlider sizeSlider, directionSlider;
    AniButton muteButton, soloButton, stepEditButton, menuButton;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkUnitPanel)
};

// The column of the sixteen grid track units, one beside each row of the
// block grid.
class GridTrkSettingPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 16;

    explicit GridTrkSettingPanel (GridUnitThumbnails thumbnails);

    void setModelTree (juce::ValueTree root);

    // Lights the track's focus button (the others off, without notification)
    // and stores it as "focustrk".
    void setFocusTrack (int track);
    void rebindAll();

    GridTrkUnitPanel& getUnit (int track) { return *units[juce::jlimit (0, numTracks - 1, track)]; }

    void resized() override;

private:
    juce::OwnedArray<GridTrkUnitPanel> units;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkSettingPanel)
};
