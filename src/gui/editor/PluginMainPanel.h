#pragma once

#include "gui/editor/MainModeButton.h"
#include "gui/editor/MenuPanel.h"
#include "gui/look/KelBgComp.h"
#include "gui/look/KelCLAF_MasterVolBox.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/step/StepMode_MainPanel.h"
#include "gui/slicer/SlicerMainPanel.h"
#include "gui/slicer/SlicerUnitSelButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/TooltipPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// For units 1 to 8: whether the model's slicer tree names a file for it.
std::array<bool, 8> unitsWithFile (const juce::ValueTree& model);

// The holder of the step-mode panel, the centre of the main panel.
class CenterMainPanel : public KelGuiBase
{
public:
    CenterMainPanel (juce::AudioProcessorValueTreeState& parameters, std::array<MyAudioThumbnail*, 8> thumbnails,
                     MasterData& dataModel);

    void resized() override;

    // Repaints the step-sample slots of the five track rows.
    void refreshStepSamples();

    StepMode_MainPanel stepModePanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterMainPanel)
};

// The editor's content right of the sample browser, laid out at 1050 x 980
// and scaled by the editor: a header with the slicer unit selector, the top
// bar and the master volume; the slicer band; the centre with the step-mode
// panel; and a tooltip strip with the window's resize grip at its right end.
class PluginMainPanel : public KelGuiBase
{
public:
    static constexpr int baseWidth = 1050, baseHeight = 980;

    PluginMainPanel (juce::AudioProcessorValueTreeState& parameters, std::array<MyAudioThumbnail*, 8> thumbnails,
                     MasterData& dataModel, const juce::Value& presetName);
    ~PluginMainPanel() override;

    void resized() override;

    // Binds the panel to a (new) model root.
    void setTree (juce::ValueTree model);

    // After a unit's file changed or the editor asked for a refresh.
    void refreshAll();

    // The slicer display of the selected unit comes to the front.
    void showSelectedUnitTab();

    // Shows the step mode's background band, never the other one.
    void showStepModeBackground();

    // For units 1 to 8: whether the model names a file for it.
    std::array<bool, 8> getUnitsLoaded() const;

    // The editor's requests that reach the panels inside.
    void reloadSlicePoints();
    void refreshTrackRows();
    // The step slots of one track's row re-read their samples.
    void refreshCurrentTrackSlots (int track);
    // The MIDI map's step-effect keys (-1 for none), for the trigger pads.
    void forwardStepFxTriggerNotes (const std::array<int, 4>& notes);

    int selectedUnit() const;

    juce::ValueTree getModelTree() const { return modelTree; }

private:
    void updateLoadedMarks();

    juce::AudioProcessorValueTreeState& parameters;
    juce::SharedResourcePointer<KelCLAF_MasterVolBox> volumeLook;

public:
    KelBgComp background { juce::Colour (0xff121212) };
    MainModeButton modeButton;
    SlicerUnitSelButton unitSelButton;
    SlicerMainPanel slicerMainPanel;
    CenterMainPanel centerMainPanel;
    MenuPanel menuPanel;
    TooltipPanel tooltipPanel;
    AniSlider masterVolSlider;
    juce::DrawablePath proportionalBand, stepModeBand;
    juce::DrawablePath gripIcon;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> masterVolAttachment;
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginMainPanel)
};
