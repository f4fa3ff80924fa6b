#pragma once

#include "gui/lanes/FxPanel.h"
#include "gui/lanes/StepMode_StepPrmLane.h"
#include "gui/master/MasterPanel2.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/step/GridPatternPanel.h"
#include "gui/step/StepMode_CtrlPanel.h"
#include "gui/step/StepMode_LedPanel.h"
#include "gui/step/StepMode_OnOffEtcLane.h"
#include "gui/step/StepMode_SliceLane.h"
#include "gui/widgets/KelTreeBinder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class MasterData;

// The tabbed area of the step-mode panel. Its own tab bar never shows: the
// centre tab rows inside the contents choose the tab.
class MyTabbedComp : public juce::TabbedComponent
{
public:
    MyTabbedComp() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}

    void paint (juce::Graphics&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyTabbedComp)
};

// The step sequencer's working surface, top to bottom: the pattern panel, the
// step numbers, the five track rows, the lock lane, the tabbed area (the
// step-effect panel or one track's parameter lanes), the clock and voice
// panel and the mixer. It owns the choice of the edit track, the track whose
// lanes fill the tabbed area: -1 for the step-effect panel, 0 to 4 for tracks
// A to E.
class StepMode_MainPanel : public KelGuiBase
{
public:
    static constexpr int numTracks = 5;
    static constexpr int numTabs = 6;

    // Command ids this panel posts to the tab contents.
    enum Command
    {
        refreshCommand = 1000,
        laneRefreshCommand = 3000,
        laneTabCommand = 3001,
        stepFxTabCommand = 5000
    };

    StepMode_MainPanel (juce::AudioProcessorValueTreeState& parameters, std::array<MyAudioThumbnail*, 8> thumbnails,
                        MasterData& model);
    ~StepMode_MainPanel() override;

    void resized() override;

    // Binds the panel and every child to a (new) model root. The tabs are
    // added by the first call only; later calls re-bind what exists.
    void setModelTree (juce::ValueTree model);
    void rebindToTree (juce::ValueTree model) override { setModelTree (model); }
    juce::ValueTree getModelTree() const { return modelTree; }

    // Shows the lanes of `track` (0 to 4; above 4 is E, below -1 is A) or,
    // for -1, the step-effect panel. With `store` the tracks' edit flags
    // "B_H_A_w" to "B_H_E_w" follow.
    void selectEditTrack (int track, bool store);

    // Every step slot re-reads its sample and every row its step count; the
    // shown tab then refreshes.
    void refreshAllStepSamples();
    // The sixteen slots of one track's row re-read their samples.
    void refreshTrackStepSamples (int track);

    // The step-effect panel's trigger pads name these MIDI notes (-1 for none).
    void forwardStepFxTriggerNotes (const std::array<int, 4>& notes);
    // Trigger pads (on) or step rows (off) in the step-effect panel.
    void setStepFxMidiMode (bool on);

    // The pattern strip re-reads the MIDI trigger notes it names.
    void refreshPatternNoteTexts() { patternPanel.refreshMidiNoteTexts(); }

    // Tab 0's step-effect panel and the lane areas of tabs 1 to 5; null
    // before the first model tree arrived.
    FxPanel* getFxPanel() const;
    StepMode_StepPrmLane* getLaneArea (int track) const;

private:
    void postToTab (int tabIndex, int commandId);

    juce::SharedResourcePointer<KelTreeBinder> binder;

public:
    GridPatternPanel patternPanel;
    StepMode_SliceLane sliceLane;
    StepMode_OnOffEtcLane onOffEtcLane;
    StepMode_CtrlPanel ctrlPanel;
    MyTabbedComp tabs;
    StepMode_LedPanel ledPanel;
    MasterPanel2 mixer;

private:
    juce::ValueTree modelTree;
    MasterData& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_MainPanel)
};

// The edit track selectEditTrack works with: -1 stays -1 (the step-effect
// panel), anything else is held to 0..4.
int editTrackFor (int track) noexcept;
