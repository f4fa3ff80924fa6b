#pragma once

#include "gui/look/KelCLAF_DirButton.h"
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_MixerSlider.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class MasterData;

// The name a step track shows on its mixer strip and its send-level knobs:
// the stored "trkname" of the model root's gridtree / gridtrksettingtree /
// trktree<track + 1>, or "TRK <track + 1>" when there is none.
juce::String mixerTrackName (const juce::ValueTree& modelRoot, int track);

// A grid track's parameters: the model root's gridtree / gridtrksettingtree /
// prmtree<track + 1> (invalid when the state has none).
juce::ValueTree gridTrackParameters (const juce::ValueTree& modelRoot, int track);

// One step track's strip of the mixer: pan, volume fader, mute and solo, the
// output path and the button that makes the track the edit track. Volume,
// mute and solo are host parameters; pan, the edit flag and the output path
// live in the model's step-mode tree.
//
// The grid form (forGridTrack) is the strip of one of the sixteen grid
// tracks: its fader and pan edit the grid track's level "A_<T>_p" and pan
// "A_<T>_o" in its prmtree (as the track's sampler page does), its pan is
// never stepped, and it has no mute, solo or output (a grid track's mute and
// solo belong to each pattern and sit on the track column). Its track button
// edits nothing: switched on by a click, it hands the track to
// onGridTrackChosen, which the grid mixer points at the track focus.
class MixerUnitPanel : public KelGuiBase,
                       private juce::ValueTree::Listener
{
public:
    static constexpr int numOutputs = 8;   // "Main" and "Bus 1" to "Bus 7"
    static constexpr int numGridTracks = 16;

    MixerUnitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, int track);
    ~MixerUnitPanel() override;

    // The strip of grid track 0..15 (held to that range).
    static std::unique_ptr<MixerUnitPanel> forGridTrack (int track);

    bool isGridForm() const noexcept { return gridForm; }
    std::function<void (int track)> onGridTrackChosen;

    // Binds the tree-side controls to a (new) model root and shows the
    // track's name; the pan slider follows the pan lane's step switch.
    void setTree (juce::ValueTree modelRoot);

    // Shows the pan slider unless the track's pan lane steps the pan
    // ("B_C_<T>_G_y" at 1 or more).
    void updatePanVisibility();

    // The track button's click action once the strip is bound: the track
    // (or none) becomes the edit track, and a strip switched on switches the
    // other strips off.
    void trackButtonClicked();

    void setTrackButtonState (bool on);

    void resized() override;

    int getTrack() const noexcept { return track; }

    AniSlider pan, volume;
    AniButton trackButton, mute, solo;
    AniCombo output;
    juce::DrawablePath caption;

private:
    // parameters null: the grid form.
    MixerUnitPanel (juce::AudioProcessorValueTreeState* parameters, int track);

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::SharedResourcePointer<KelCLAF_MixerTrkButton> buttonLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelCLAF_MixerSlider> faderLook;
    juce::SharedResourcePointer<KelCLAF_PanSlider> panLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<KelCLAF_Menu> menuLook;

    const bool gridForm;
    const int track;
    const juce::Identifier panStepKey;
    juce::ValueTree modelRoot, stepTree;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> volumeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment, soloAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerUnitPanel)
};

// The five strips of the step tracks side by side, with hairline separators
// between them.
class MixerPanel2 : public KelGuiBase
{
public:
    static constexpr int numStrips = 5;

    MixerPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model);

    void setTree (juce::ValueTree modelRoot);
    void resized() override;

    // Strip 0..4 (held to that range).
    MixerUnitPanel& getStrip (int track) noexcept;

private:
    juce::DrawablePath separators;
    std::array<std::unique_ptr<MixerUnitPanel>, numStrips> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel2)
};
