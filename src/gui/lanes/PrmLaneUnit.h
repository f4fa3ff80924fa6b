#pragma once

#include "gui/look/KelCLAF_MSliderLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/Mbutton.h"
#include "gui/widgets/Mslider.h"

#include <memory>

class MasterData;
class PrmStepMenuPanel;
class PrmStepPlyFxBtnPanel;

// What distinguishes the eleven step parameters of a track: their letter in
// the state keys ("B_C_A_" + letter + ...), their header name, the range and
// default of the sixteen step values ("_a10".."_a25") and of the single value
// used while step control is off ("_h").
struct PrmLaneSpec
{
    enum class ExtraRow { none, reverse, shapes, rolls };

    char letter;
    const char* name;
    const char* tooltip;
    double cellStart, cellEnd, cellInterval;
    float cellDefault;
    double singleStart, singleEnd, singleInterval;
    float singleDefault;
    ExtraRow extraRow;

    juce::NormalisableRange<double> cellRange() const { return { cellStart, cellEnd, cellInterval }; }
    juce::NormalisableRange<double> singleRange() const { return { singleStart, singleEnd, singleInterval }; }
};

namespace prmlane
{
inline constexpr int numLanes = 11;
inline constexpr int levelLane = 0, reverseLane = 2, playFxLane = 3, rollLane = 4, tuneLane = 5, panLane = 6,
                     cutoffLane = 7, holdLane = 8;

// The lane's row of the table; lanes outside 0..10 take the nearest end.
const PrmLaneSpec& spec (int lane) noexcept;

// "B_C_" + track letter + "_" + lane letter: the start of every key of a
// track's lane (track held to 0..4).
juce::String keyPrefix (int track, int lane);

// The text a step cell shows for its value.
juce::String cellText (int lane, double value);

// The filter-cutoff lane's cell text: 20 Hz at 0 to 22 kHz at 1 on an
// exponential scale.
juce::String cutoffText (double value);
} // namespace prmlane

// The per-step editor of one step parameter of one track, a page of the
// track's lane area: a header with the lane's name, dice and reset, and
// below it the sixteen step cells; the reverse, play-effect and roll lanes
// add a row of per-step choices above the cells. The cells, the extra row and
// the two buttons show only while the track's step control of this parameter
// is on; otherwise the single value (edited in the quick panel) is in use and
// the body stays empty.
class PrmLaneUnit : public KelGuiBase,
                    public juce::MultiTimer,
                    private juce::Button::Listener
{
public:
    enum TimerId
    {
        playHighlightTimer = 0,   // 45 ms, while the unit is showing
        watchdogTimer = 1         // 500 ms, starts and stops the highlight timer
    };

    enum Command
    {
        refreshCommand = 1000,
        shiftLeftCommand = 1001,
        shiftRightCommand = 1002,
        stepControlCommand = 4000,
        firstLastStepCommand = 6000   // + the track's last step, 0..15
    };

    static constexpr int playHighlightIntervalMs = 45, watchdogIntervalMs = 500;
    static constexpr int randomizeOperation = 0, resetOperation = 1;

    PrmLaneUnit (int track, int lane, MasterData& model);
    ~PrmLaneUnit() override;

    // Binds every control to the "stepmodetree" of a (new) model root; lanes
    // with an extra row get a new one, so nothing opened from the old row
    // acts on the new state.
    void setTree (juce::ValueTree root);

    // 0 randomises the unlocked steps, 1 resets them; other operations do nothing.
    void applyLaneEdit (int operation);

    // Shows the per-step editors while step control is on, the empty body
    // otherwise.
    void updateStepControlState();

    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerId) override;
    void resized() override;

    int getTrack() const noexcept { return track; }
    int getLane() const noexcept { return lane; }
    const PrmLaneSpec& getSpec() const noexcept { return spec; }

    // The extra rows; null on the lanes without one and before the first tree.
    Mbutton* getReverseRow() const noexcept { return reverseRow.get(); }
    PrmStepMenuPanel* getRollRow() const noexcept { return rollRow.get(); }
    PrmStepPlyFxBtnPanel* getShapeRow() const noexcept { return shapeRow.get(); }
    juce::Component* getExtraRow() const noexcept;

    Mslider cells;
    juce::DrawablePath headerBackground, bodyBackground;
    AniButton stepControlToggle;
    AniButton diceButton, resetButton;
    juce::DrawablePath namePath;

private:
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;
    void rebuildExtraRow (juce::ValueTree stepTree);
    void setUpLaneButton (AniButton& button, const juce::String& text, const juce::String& tooltip, int operation);
    void pollPlayingStep();

    juce::SharedResourcePointer<KelCLAF_RsButton> rsLook;
    juce::SharedResourcePointer<KelCLAF_MSlider2> levelCellLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    const int track;
    const int lane;
    const PrmLaneSpec& spec;
    int lastHandledStep = -1;
    bool shownStepControl = false;

    std::unique_ptr<Mbutton> reverseRow;
    std::unique_ptr<PrmStepMenuPanel> rollRow;
    std::unique_ptr<PrmStepPlyFxBtnPanel> shapeRow;

    // Bound to the state but never placed: binding writes their defaults, and
    // the quick panel is where the user edits them.
    AniSlider singleValueKnob;
    AniButton reverseToggle;
    std::unique_ptr<FilterTypeButton2> filterType;
    std::unique_ptr<AniSlider> detuneKnob, resonanceKnob, driveKnob, holdKnob, decayKnob;

    juce::ValueTree tree;
    MasterData& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmLaneUnit)
};
