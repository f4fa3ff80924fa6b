#pragma once

#include "core/SyncRateTable.h"
#include "gui/grid/DdItem.h"
#include "gui/grid/ModSourceDisplays.h"
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>
#include <memory>
#include <vector>

class MasterData;

// The clock type of a modulation source ("N", "T", "D"), kept in a state-tree
// property rather than a host parameter.
class GridClockTypeButton : public ClockTypeButton
{
public:
    GridClockTypeButton() = default;

    void setTree (juce::ValueTree tree, const juce::String& property) { bindToTree (tree, *binder, property); }
};

// A waveform selector: buttons in two columns whose chosen index lives in a
// hidden slider bound to the state. A stored index outside the buttons lights
// none; -1 leaves the buttons as they are.
class ModWaveformSelector : public KelGuiBase,
                            public juce::Slider::Listener,
                            public juce::Button::Listener,
                            public juce::Value::Listener,
                            public juce::AsyncUpdater
{
public:
    ~ModWaveformSelector() override;

    void setTree (juce::ValueTree tree, const juce::String& property);

    int getIndex() const noexcept { return index; }
    int getNumButtons() const noexcept { return (int) buttons.size(); }
    juce::TextButton& getButton (int i) { return *buttons[(size_t) juce::jlimit (0, getNumButtons() - 1, i)]; }
    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { triggerAsyncUpdate(); }
    void valueChanged (juce::Value&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

protected:
    ModWaveformSelector (const std::vector<const char*>& texts, float rowShare);

private:
    juce::SharedResourcePointer<KelCLAF_ConnectButton> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int index = 0;
    const float rowShare;
    std::vector<std::unique_ptr<AniButton>> buttons;
    juce::Slider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModWaveformSelector)
};

// "Sin", "Tri", "Up", "RectUp", "UpDown", "ExpLog", "UpC1", "Rnd": the LFO
// engine's waveforms 0..7.
class LFO_WaveformButton : public ModWaveformSelector
{
public:
    LFO_WaveformButton();
};

// "2d1" .. "2d6": the 2D LFO's six paths.
class TwoDLFO_WaveformButton : public ModWaveformSelector
{
public:
    TwoDLFO_WaveformButton();
};

//==============================================================================
// One modulation-source unit (source 1 or 2 of its kind): power switch, name,
// drag handle(s), rate section, option switches, knobs and an animated
// display. The four kinds differ in their controls and proportions.
class ModUnitPanelBase : public KelGuiBase
{
public:
    enum class Kind { lfo, lfo2d, sampleHold, envelope };

    ~ModUnitPanelBase() override;

    // Binds every control to the unit's keys ("G_<track>_<source>_<item>")
    // in the track's "modtree<n>" (missing keys written with their defaults).
    void setModelTree (juce::ValueTree root);

    // Follows the power switch: the name's colour, every control and the
    // display enabled only while on, the drag handles shown only while on.
    void enableUnit();
    // The free rate knob without sync, the synced rate and the clock type with it.
    void applySyncMode();
    // Redraws the display shortly.
    void scheduleRedraw();

    void resized() override;
    void handleCommandMessage (int commandId) override;

    // Where the unit's parts go in a w × h unit.
    struct Layout
    {
        juce::Rectangle<float> power, name, display, waveform, sync, clockType;
        std::array<juce::Rectangle<float>, 2> handles;
        std::array<juce::Rectangle<float>, 4> options;
        std::array<juce::Rectangle<float>, 5> sliderSlots;
    };
    static Layout layoutFor (Kind, float width, float height);

    Kind getKind() const noexcept { return kind; }
    int getTrack() const noexcept { return track; }
    int getUnit() const noexcept { return unit; }
    int getNumSliders() const noexcept { return numSliders; }
    int getNumOptions() const noexcept { return numOptions; }
    int getNumHandles() const noexcept { return numHandles; }

    AniButton& getPowerSwitch() noexcept { return power; }
    AniButton& getSyncSwitch() noexcept { return sync; }
    AniButton& getOption (int i) { return options[(size_t) juce::jlimit (0, 3, i)]; }
    AniSlider& getSlider (int i) { return sliders[(size_t) juce::jlimit (0, 5, i)]; }
    DdItem& getHandle (int i) { return handles[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Label& getNameLabel() noexcept { return name; }
    ModDisplayBase& getDisplay() noexcept { return *display; }
    ModWaveformSelector* getWaveformSelector() noexcept { return waveform.get(); }

protected:
    ModUnitPanelBase (Kind, int track, int unit, MasterData& model);

    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;
    juce::SharedResourcePointer<KelCLAF_ConnectButton> switchLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob2> knobLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<SyncRateTable> rates;

    const Kind kind;
    const int track, unit;
    MasterData& model;
    int numSliders = 0, numOptions = 0, numHandles = 1;

    juce::Label name;
    AniButton power, sync;
    GridClockTypeButton clockType;
    std::unique_ptr<ModDisplayBase> display;
    std::unique_ptr<ModWaveformSelector> waveform;
    std::array<AniButton, 4> options;
    std::array<AniSlider, 6> sliders;
    std::array<DdItem, 2> handles;
    juce::ValueTree unitTree;

private:
    void refreshSyncedRateText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModUnitPanelBase)
};

// An LFO: sliders 0 free rate, 1 synced rate, 2 phase, 3 offset, 4 slew,
// 5 depth; options bipolar, invert, square, shape; eight waveforms.
class LfoUnitPanel : public ModUnitPanelBase
{
public:
    LfoUnitPanel (int track, int unit, MasterData& model);

    // What the display draws: the option switches, phase, offset, depth and
    // the chosen waveform.
    LfoDisplaySettings getDisplaySettings();
};

// A 2D LFO: sliders 0 free rate, 1 synced rate, 2 offset amount, 3 depth;
// six paths; handles for its X and its Y output.
class TwoDLfoUnitPanel : public ModUnitPanelBase
{
public:
    TwoDLfoUnitPanel (int track, int unit, MasterData& model);
};

// A sample-and-hold: sliders 0 free rate, 1 synced rate, 2 slew, 3 depth;
// options bipolar and glide.
class SahUnitPanel : public ModUnitPanelBase
{
public:
    SahUnitPanel (int track, int unit, MasterData& model);
};

// An envelope: sliders 0 attack, 1 hold, 2 decay; its display follows the
// knobs through timer 0.
class EnvUnitPanel : public ModUnitPanelBase,
                     public juce::MultiTimer
{
public:
    EnvUnitPanel (int track, int unit, MasterData& model);
    ~EnvUnitPanel() override;

    void timerCallback (int timerId) override;
};

//==============================================================================
// Two units of a kind side by side with a dashed divider between them.
class ModSourcePairPanel : public KelGuiBase
{
public:
    void setModelTree (juce::ValueTree root);
    void resized() override;

    ModUnitPanelBase& getUnit (int i) { return *units[(size_t) juce::jlimit (0, 1, i)]; }
    const juce::DrawablePath& getDivider() const noexcept { return divider; }

protected:
    ModSourcePairPanel (std::unique_ptr<ModUnitPanelBase> first, std::unique_ptr<ModUnitPanelBase> second);

private:
    std::array<std::unique_ptr<ModUnitPanelBase>, 2> units;
    juce::DrawablePath divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSourcePairPanel)
};

class LfoPanel : public ModSourcePairPanel
{
public:
    LfoPanel (int track, MasterData& model);
};

class TwoDLfoPanel : public ModSourcePairPanel
{
public:
    TwoDLfoPanel (int track, MasterData& model);
};

class SahPanel : public ModSourcePairPanel
{
public:
    SahPanel (int track, MasterData& model);
};

class EnvelopePanel : public ModSourcePairPanel
{
public:
    EnvelopePanel (int track, MasterData& model);
};
