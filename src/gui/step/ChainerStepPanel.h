#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class MasterData;

// The pattern chainer's editor side: sixteen chain steps, each naming a
// pattern (or none) and how many step increments it holds it. Chain step n
// (0 to 15) is the host parameters "W_s" + (10 + n) (0 none, v pattern v - 1)
// and "W_t" + (10 + n) (repeat count - 1).

// The pattern choices of a chain step: "None" (id 1), then the sub-menus
// "Bank A" to "Bank D" with "A-1" to "D-8" (ids 2 to 33). Item positions
// 0 to 32, sub-menus counted through, are the parameter's values.
void fillChainPatternChoices (juce::ComboBox& box);

// What a chain step's cell shows: "--" alone for no pattern (item position
// below 1), else the pattern ("A1" ... "D8") and the repeat count ("x1" ...).
struct ChainCellText
{
    juce::String pattern, repeat;
};
ChainCellText chainCellText (int itemPosition, int repeatValue);

// The cell the highlight sits on for a chain position written by the clock:
// none (-1) for a negative position, else the position held to 0..15.
int chainHighlightCell (int chainPosition) noexcept;

//==============================================================================
// One chain step's cell. The pattern and repeat count live in a hidden combo
// and a hidden knob attached to the step's parameters, so the cell follows
// the parameters whoever changes them; a click opens the step's popup.
class ChainerStepUnit : public KelGuiBase
{
public:
    static constexpr juce::uint32 textColour = 0xffc0c0c0, disabledTextColour = 0xff505050;
    static constexpr juce::uint32 outlineColour = 0xff484848, hoverOutlineColour = 0xffc0c0c0;

    explicit ChainerStepUnit (int chainStep);
    ~ChainerStepUnit() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;

    // Re-reads the hidden controls and redraws the text.
    void updateCellText();

    // Opens the popup in a call-out box over the editor; null (and nothing
    // shown) when the cell is disabled or outside an editor.
    juce::CallOutBox* openPopup();

    int getChainStep() const noexcept { return step; }
    const ChainCellText& getCellText() const noexcept { return cellText; }
    juce::CallOutBox* getPopupBox() const noexcept { return popupBox.getComponent(); }
    juce::ComboBox& getPatternChoice() noexcept { return patternChoice; }
    juce::Slider& getRepeatChoice() noexcept { return repeatChoice; }

    juce::DrawablePath outlinePath, textPath;

private:
    const int step;
    juce::Rectangle<float> inner;
    ChainCellText cellText { "--", {} };

    AniCombo patternChoice;
    AniSlider repeatChoice;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> repeatAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> patternAttachment;
    juce::Component::SafePointer<juce::CallOutBox> popupBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainerStepUnit)
};

//==============================================================================
// The call-out in which one chain step is edited: its pattern, its repeat
// count and "Close". The cell that opened it may be gone before the box
// closes (a new editor layout, the editor closing), so it is held weakly.
class ChainerStepPopup : public KelGuiBase
{
public:
    explicit ChainerStepPopup (ChainerStepUnit& owner);
    ~ChainerStepPopup() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int chainStep);
    void resized() override;

private:
    // Ahead of the controls that draw with them.
    juce::SharedResourcePointer<KelCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<KelCLAF_SizeBox> sizeBoxLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton2> buttonLook;

public:
    juce::DrawablePath labelPath;
    AniCombo patternCombo;
    AniSlider repeatKnob;
    AniButton closeButton;

private:
    void ownerChanged();

    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> patternAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> repeatAttachment;
    juce::Component::SafePointer<ChainerStepUnit> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainerStepPopup)
};

//==============================================================================
// The row of sixteen chain-step cells, with a light over the chain step the
// clock is playing. The light is polled: a 500 ms watchdog runs the 50 ms
// update only while the row is showing.
class ChainerStepPanel : public KelGuiBase,
                         public juce::MultiTimer
{
public:
    static constexpr int numSteps = 16;
    enum TimerId { updateTimer = 0, watchdogTimer = 1 };
    static constexpr int updateIntervalMs = 50, watchdogIntervalMs = 500;

    explicit ChainerStepPanel (MasterData& model);
    ~ChainerStepPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void timerCallback (int timerId) override;

    // Lights the cell of a chain position (none for a negative one). Needs
    // the sixteen cells laid out; before that it changes nothing.
    void showChainPosition (int chainPosition);

    int getHighlightedCell() const noexcept { return highlightedCell; }
    ChainerStepUnit& getCell (int index) { return *cells[(size_t) juce::jlimit (0, numSteps - 1, index)]; }
    const std::vector<juce::Rectangle<float>>& getCellRects() const noexcept { return cellRects; }

    juce::DrawablePath highlightPath;

private:
    void drawHighlight();

    std::vector<juce::Rectangle<float>> cellRects;
    int highlightedCell = -1;
    std::array<std::unique_ptr<ChainerStepUnit>, numSteps> cells;
    MasterData& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainerStepPanel)
};
