#pragma once

#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// The geometry the two send pages share.
namespace sendpage
{
// The page's two halves: the effect section (left) and the send levels
// (right), each inset by 2 % of the height.
juce::Rectangle<int> sectionBounds (int pageWidth, int pageHeight);
juce::Rectangle<int> sendLevelBounds (int pageWidth, int pageHeight);

// The effect section's knobs: two rows of five cells over the width K from
// x1, in a section of inner height H2 whose rows start at y 1.5.
struct KnobGrid
{
    float x1 = 0.0f, width = 0.0f, cellWidth = 0.0f, rowHeight = 0.0f;
    float topY = 1.5f, bottomY = 1.5f;

    static KnobGrid make (float x1, float width, float innerHeight) noexcept;

    // The knob of a cell (row 0 top, 1 bottom; column 0..4).
    juce::Rectangle<int> knobBounds (int row, int column) const noexcept;
    // The value box under a knob: 0.8 of a cell wide, a quarter row high.
    int textBoxWidth() const noexcept { return (int) (0.8f * cellWidth); }
    int textBoxHeight() const noexcept { return (int) (0.25f * rowHeight); }
    // The two boxes behind the bottom row's column pairs 0-1 and 3-4.
    juce::Path pairBoxes() const;
};

// The title strip's width of a section: 16 % of its height, at most its width.
float titleWidth (float width, float height) noexcept;
} // namespace sendpage

// The right half of the send delay and send reverb pages: "SEND LEVELS" and
// one knob per step track for how much of the track reaches that page's send
// effect. The levels live in the model's step-mode tree ("B_C_<T>_J_h" for
// the delay, "B_C_<T>_K_h" for the reverb), the keys the quick panel's send
// knobs edit too.
//
// The grid form has a knob for each of the sixteen grid tracks, bound to the
// track's sends in its prmtree: "X_<T>_E_a" (delay) or "X_<T>_E_b" (reverb).
class SendFxCtrlPanel : public KelGuiBase
{
public:
    enum class Tracks { step, grid };

    static constexpr int numStepTracks = 5;
    static constexpr int numGridTracks = 16;

    explicit SendFxCtrlPanel (bool isDelay, Tracks tracks = Tracks::step);
    ~SendFxCtrlPanel() override;

    // 5 knobs in the step form, 16 in the grid form.
    int getNumKnobs() const noexcept { return numKnobs; }

    // Binds the knobs to a (new) model root and names them after the tracks.
    void setTree (juce::ValueTree modelRoot);

    // Names the knobs after the stored track names ("TRK <n>" without one).
    void updateTrackNames();

    void resized() override;

    // The text a send level shows: the level in hundredths, rounded down.
    static juce::String levelText (double value);

    // The key of a track's level on this page (the track held to the form's
    // tracks).
    juce::Identifier keyFor (int track) const;

    juce::Label title;
    // The step form uses the first five.
    std::array<AniSlider, numGridTracks> knobs;

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatKnob2> knobLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    const bool isDelay;
    const Tracks tracks;
    const int numKnobs;
    juce::ValueTree modelRoot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SendFxCtrlPanel)
};
