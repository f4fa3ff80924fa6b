#pragma once

#include "gui/grid/KelModulatableKnob.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>
#include <functional>
#include <vector>

class MasterData;

// The layout vocabulary the grid track's sampler pages share: sections are
// rounded boxes side by side, one gap apart, each with a header column for
// its title at its left.
namespace samplerlayout
{
// w and h: the component's size less one pixel (not below 0).
struct Frame
{
    float w = 0.0f, h = 0.0f, gap = 1.0f;

    static Frame of (float width, float height) noexcept;

    // The header column's width.
    float column() const noexcept { return 0.16f * h; }
};

// A section from x (its gap taken out of its own width when `withGap`).
juce::Rectangle<float> section (const Frame&, float x, float width, bool withGap) noexcept;

// The title label in a section's header column.
juce::Rectangle<float> titleIn (const Frame&, juce::Rectangle<float> section) noexcept;

// The section's content: from its column edge + 1 to its end - 1, y 2, h - 2.
juce::Rectangle<float> contentOf (const Frame&, juce::Rectangle<float> section) noexcept;

// The frame paths of a set of sections: the boxes (1), their outlines (2).
juce::Path boxes (const std::vector<juce::Rectangle<float>>& sections);
juce::Path outlines (const juce::Path& boxes);

// A caption above a control: the label takes the top `labelShare` of the
// cell, the control the rest.
struct LabelledCell
{
    juce::Rectangle<float> label, control;
};
LabelledCell labelOver (juce::Rectangle<float> cell, float labelShare) noexcept;
} // namespace samplerlayout

// Draws the frames and section titles behind a sampler page: three paths
// (boxes 0xff0c0c0c, outlines 0xff909090, separators 0xff313131) and its
// title labels.
class SamplerBgPanel : public KelGuiBase
{
public:
    SamplerBgPanel();
    ~SamplerBgPanel() override;

    // Each path k with its colour k; earlier paths are removed first.
    void setPaths (const std::array<juce::Path, 3>& paths, const std::array<juce::Colour, 3>& colours);
    void setPaths (const juce::Path& boxes, const juce::Path& separators);

    // Label k gets rectangle k.
    void layoutLabels (const std::array<juce::Rectangle<float>, 3>& areas);
    void setTitles (const std::array<juce::String, 3>& titles);

    juce::Label& getLabel (int i) { return labels[(size_t) juce::jlimit (0, 2, i)]; }
    const juce::DrawablePath& getPath (int i) const { return paths[(size_t) juce::jlimit (0, 2, i)]; }

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel> labelLook;
    std::array<juce::DrawablePath, 3> paths;
    std::array<juce::Label, 3> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerBgPanel)
};

// The main page's background: the same three paths and three titles.
class SamplerBgPanel2 : public SamplerBgPanel
{
public:
    SamplerBgPanel2() = default;
};

// The effects page's background: six titles and the on switches of the tilt
// EQ, compressor, lofi and ring modulator in their header columns.
class SamplerBgPanel3 : public KelGuiBase
{
public:
    static constexpr int numHeaders = 6, numSwitches = 4;

    SamplerBgPanel3();
    ~SamplerBgPanel3() override;

    void setPaths (const juce::Path& boxes, const juce::Path& separators);

    // In each rectangle: the switch (headers 0..3) at its top, the title below.
    void layoutHeaders (const std::array<juce::Rectangle<float>, numHeaders>& areas);

    // Binds the four switches to "X_<letter>_A_a" .. "X_<letter>_D_a".
    void setModelTree (juce::ValueTree prmTree, const juce::String& trackLetter);

    AniButton& getSwitch (int i) { return switches[(size_t) juce::jlimit (0, numSwitches - 1, i)]; }
    juce::Label& getTitle (int i) { return titles[(size_t) juce::jlimit (0, numHeaders - 1, i)]; }

    // Called with the section whose switch was clicked.
    std::function<void (int)> onSwitch;

private:
    juce::SharedResourcePointer<KelCLAF_VerticalLabel> labelLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    std::array<juce::DrawablePath, 3> paths;
    std::array<juce::Label, numHeaders> titles;
    std::array<AniButton, numSwitches> switches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerBgPanel3)
};

//==============================================================================
// What every section of the sampler pages shares: its track, the data model,
// the track's parameter node and the set-up of its captions and knobs.
class SamplerSectionBase : public KelGuiBase
{
public:
    int getTrack() const noexcept { return track; }

protected:
    SamplerSectionBase (int track, MasterData& model);
    ~SamplerSectionBase() override;

    // The track's "gridtree" / "gridtrksettingtree" / "prmtree<n>".
    static juce::ValueTree parameterNode (const juce::ValueTree& root, int track);
    juce::String voiceKey (char item) const;                 // "A_<letter>_<item>"
    juce::String effectKey (char effect, char item) const;   // "X_<letter>_<effect>_<item>"

    // The track's lane switches in the current grid pattern.
    std::array<bool, 11> currentLanes() const;

    void setupCaption (juce::Label&, const juce::String& text);
    void setupKnob (KelModulatableKnob&, const juce::String& tooltip);
    void setupBox (AniSlider&, const juce::String& tooltip);

    // These looks belong to the base, so they outlive every control of a
    // derived section: no control needs its look taken back.
    juce::SharedResourcePointer<KelCLAF_Base> baseLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    const int track;
    MasterData& model;
    juce::ValueTree prmTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerSectionBase)
};
