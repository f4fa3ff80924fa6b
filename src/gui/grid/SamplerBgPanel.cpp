/*
 * Computes the geometry of sampler sections, paints their backdrops and gives section panels their
 * state keys and control styling. A component size becomes a frame, the frame yields section
 * rectangles, and those are split into a title column and a content area. The same rectangles,
 * joined into one path, reach a background panel through setPaths, which derives the outline from
 * the boxes. Titles and switches are positioned separately, so a resize has to update both the
 * paths and the label or header areas. State is addressed by track: a tree node per track, and
 * keys built from the track's letter.
 */
#include "gui/grid/SamplerBgPanel.h"

#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// Both background panels take their colours from here, so a change recolours them alike.
const juce::Colour samplerBoxColour { 0xff0c0c0c };
const juce::Colour samplerOutlineColour { 0xff909090 };
const juce::Colour samplerSeparatorColour { 0xff313131 };
const juce::Colour samplerTitleColour { 0xffa0a0a0 };

// The label only points to the look and does not own it, so the panel that calls this has to clear
// it in its destructor. Clicks pass through the title to whatever lies behind.
void setupSamplerTitle (juce::Label& label, juce::LookAndFeel& look, juce::Component& parent)
{
    setupLabel (label, {}, samplerTitleColour, 0.62f, "Medium", juce::Justification::centred, parent);
    label.setLookAndFeel (&look);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

//==============================================================================
namespace samplerlayout
{
Frame Frame::of (float width, float height) noexcept
{
    Frame f;
    // One pixel is held back in each direction, which leaves half a pixel on each side for the
    // outline: a height of 101 gives h = 100, drawn from 0.5 to 100.5. The gap is then 7.5, and it
    // never falls below 1.
    f.w = juce::jmax (width - 1.0f, 0.0f);
    f.h = juce::jmax (height - 1.0f, 0.0f);
    f.gap = juce::jmax (0.075f * f.h, 1.0f);
    return f;
}

// The gap is taken from the left, so the right edge stays at x + width: x = 10, width = 50 and a
// gap of 7.5 give a box from 17.5 to 60. A section narrower than the gap shrinks to zero width
// instead of going negative.
juce::Rectangle<float> section (const Frame& f, float x, float width, bool withGap) noexcept
{
    const float g = withGap ? juce::jmin (f.gap, juce::jmax (width, 0.0f)) : 0.0f;
    return { x + g, 0.5f, juce::jmax (width - g, 0.0f), f.h };
}

juce::Rectangle<float> titleIn (const Frame& f, juce::Rectangle<float> s) noexcept
{
    const float column = juce::jmin (f.column(), s.getWidth());
    // Trims 19% off the column's left, at least one pixel but never more than the column itself. A
    // column of 20 loses 3.8 and leaves 16.2 for the title; an empty column stays empty.
    const float cut = juce::jmin (column, juce::jmax (0.19f * column, 1.0f));
    return { s.getX() + cut, s.getY(), column - cut, s.getHeight() };
}

juce::Rectangle<float> contentOf (const Frame& f, juce::Rectangle<float> s) noexcept
{
    // Starts one pixel right of the title column and ends one pixel inside the box. A section
    // narrower than its column yields zero width, so callers can get an empty area.
    const float x = s.getX() + f.column() + 1.0f;
    return { x, 2.0f, juce::jmax (s.getRight() - 1.0f - x, 0.0f), juce::jmax (f.h - 2.0f, 0.0f) };
}

juce::Path boxes (const std::vector<juce::Rectangle<float>>& sections)
{
    juce::Path p;

    for (const auto& s : sections)
        if (s.getWidth() > 0.0f && s.getHeight() > 0.0f)
            p.addRoundedRectangle (s, 1.0f);

    return p;
}

// Turns the half-pixel stroke into a closed shape, because the panels colour their paths by fill
// alone.
juce::Path outlines (const juce::Path& b)
{
    juce::Path out;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (out, b);
    return out;
}

// Splits without overlap: a cell 40 high with a share of 0.25 gives a label of 10 above a control
// of 30. The share is not clamped and is expected to lie between 0 and 1.
LabelledCell labelOver (juce::Rectangle<float> cell, float labelShare) noexcept
{
    const float lh = labelShare * cell.getHeight();
    return { cell.withHeight (lh), cell.withTrimmedTop (lh) };
}
} // namespace samplerlayout

//==============================================================================
SamplerBgPanel::SamplerBgPanel()
{
    // Children added later paint on top, so the array order is also the stacking order.
    for (auto& p : paths)
    {
        p.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (p);
    }

    for (auto& l : labels)
        setupSamplerTitle (l, labelLook.get(), *this);

    // The backdrop is purely decorative, so the mouse reaches the components behind it.
    setInterceptsMouseClicks (false, false);
}

SamplerBgPanel::~SamplerBgPanel()
{
    // Detaches the look while both sides still exist, so the order in which members are destroyed
    // does not matter.
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

void SamplerBgPanel::setPaths (const std::array<juce::Path, 3>& newPaths, const std::array<juce::Colour, 3>& colours)
{
    for (size_t k = 0; k < paths.size(); ++k)
    {
        paths[k].setFill (colours[k]);
        paths[k].setPath (newPaths[k]);
        paths[k].setVisible (true);
    }
}

void SamplerBgPanel::setPaths (const juce::Path& boxes, const juce::Path& separators)
{
    // The order matters: outlines cover the box edges, and separators lie over both.
    setPaths ({ boxes, samplerlayout::outlines (boxes), separators }, { samplerBoxColour, samplerOutlineColour, samplerSeparatorColour });
}

void SamplerBgPanel::layoutLabels (const std::array<juce::Rectangle<float>, 3>& areas)
{
    for (size_t k = 0; k < labels.size(); ++k)
        labels[k].setBounds (areas[k].toNearestInt());
}

void SamplerBgPanel::setTitles (const std::array<juce::String, 3>& titles)
{
    for (size_t k = 0; k < labels.size(); ++k)
        labels[k].setText (titles[k], juce::dontSendNotification);
}

//==============================================================================
SamplerBgPanel3::SamplerBgPanel3()
{
    for (auto& p : paths)
    {
        p.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (p);
    }

    const char* const titleTexts[numHeaders] = { "TILT", "COMP", "LOFI", "RING", "SEND", "" };

    for (int i = 0; i < numHeaders; ++i)
    {
        setupSamplerTitle (titles[(size_t) i], labelLook.get(), *this);
        titles[(size_t) i].setText (titleTexts[i], juce::dontSendNotification);
    }

    const char* const tips[numSwitches] = { "Turns the tilt EQ on", "Turns the compressor on", "Turns the lofi on",
                                            "Turns the ring modulator on" };

    for (int i = 0; i < numSwitches; ++i)
    {
        auto& b = switches[(size_t) i];
        setupTextButton (b, {}, true, 0.6f, 2.0f, juce::Colour (0xffe0e0e0), juce::Colour (0xff303132),
                         juce::Colour (0xffe0e0e0), juce::Colour (0xff707070), *this);
        b.setLookAndFeel (&buttonLook.get());
        b.getProperties().set (kelprops::svgname, "pwr");
        b.getProperties().set (kelprops::scale, 0.8);
        b.setTooltip (tips[i]);
        // The callback is looked up at click time, so it may be assigned after construction or
        // left empty.
        b.onClick = [this, i]
        {
            if (onSwitch)
                onSwitch (i);
        };
    }
}

SamplerBgPanel3::~SamplerBgPanel3()
{
    for (auto& t : titles)
        t.setLookAndFeel (nullptr);
    for (auto& b : switches)
        b.setLookAndFeel (nullptr);
}

void SamplerBgPanel3::setPaths (const juce::Path& boxes, const juce::Path& separators)
{
    const std::array<juce::Colour, 3> colours { samplerBoxColour, samplerOutlineColour, samplerSeparatorColour };
    const std::array<juce::Path, 3> newPaths { boxes, samplerlayout::outlines (boxes), separators };

    for (size_t k = 0; k < paths.size(); ++k)
    {
        paths[k].setFill (colours[k]);
        paths[k].setPath (newPaths[k]);
    }
}

void SamplerBgPanel3::layoutHeaders (const std::array<juce::Rectangle<float>, numHeaders>& areas)
{
    for (int i = 0; i < numHeaders; ++i)
    {
        const auto& a = areas[(size_t) i];
        const float cw = a.getWidth(), ch = a.getHeight();
        // The switch is as tall as it is wide unless the header is too low. The title gives up q
        // twice, once for the switch and once below, which keeps it centred in the header. With cw
        // = 20 and ch = 100, q is 18.4 and the title runs from 23.4 to 76.6, around the middle at
        // 50. In a low header its height drops to zero.
        const float q = juce::jmin (0.9f * ch, 0.92f * cw);

        if (i < numSwitches)
        {
            switches[(size_t) i].setBounds (juce::Rectangle<float> (a.getX(), a.getY() + 0.05f * ch, 0.92f * cw, q).toNearestInt());
            titles[(size_t) i].setBounds (juce::Rectangle<float> (a.getX(), a.getY() + 0.05f * ch + q, 0.92f * cw,
                                                                  juce::jmax (0.9f * ch - 2.0f * q, 0.0f)).toNearestInt());
        }
        else
        {
            titles[(size_t) i].setBounds (juce::Rectangle<float> (a.getX(), a.getY() + 0.05f * ch, 0.92f * cw, 0.9f * ch).toNearestInt());
        }
    }
}

void SamplerBgPanel3::setModelTree (juce::ValueTree prmTree, const juce::String& letter)
{
    // An invalid tree leaves the existing bindings untouched.
    if (! prmTree.isValid())
        return;

    for (int i = 0; i < numSwitches; ++i)
        binder->bindButton (prmTree, "X_" + letter + "_" + juce::String::charToString ((juce::juce_wchar) ('A' + i)) + "_a",
                            false, switches[(size_t) i]);
}

//==============================================================================
SamplerSectionBase::SamplerSectionBase (int t, MasterData& m) : track (juce::jlimit (0, 15, t)), model (m)
{
}

SamplerSectionBase::~SamplerSectionBase() = default;

// Tracks count from 0 but nodes from 1, so track 0 reads "prmtree1". A missing level gives an
// invalid tree, which passes down the chain without failing, so callers check only the result.
juce::ValueTree SamplerSectionBase::parameterNode (const juce::ValueTree& root, int t)
{
    return root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
               .getChildWithName ("prmtree" + juce::String (t + 1));
}

juce::String SamplerSectionBase::voiceKey (char item) const
{
    return "A_" + gridstep::trackLetter (track) + "_" + juce::String::charToString ((juce::juce_wchar) item);
}

juce::String SamplerSectionBase::effectKey (char effect, char item) const
{
    return "X_" + gridstep::trackLetter (track) + "_" + juce::String::charToString ((juce::juce_wchar) effect) + "_"
           + juce::String::charToString ((juce::juce_wchar) item);
}

// Returns a copy of the flags for the pattern selected in the current bank. It does not follow
// later edits or a pattern change, so call it again after either.
std::array<bool, 11> SamplerSectionBase::currentLanes() const
{
    const auto& sequencer = model.gridSeqData;
    const int bank = sequencer.bank;
    const int index = gridstep::patternIndex (bank, sequencer.bankSlots[(size_t) juce::jlimit (0, 3, bank)]);
    const auto& flags = sequencer.patterns[(size_t) index].laneOn[(size_t) track];

    std::array<bool, 11> lanes {};
    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i] = flags[i];
    return lanes;
}

void SamplerSectionBase::setupCaption (juce::Label& label, const juce::String& text)
{
    setupLabel (label, text, juce::Colour (0xffc0c0c0), 0.9f, "Medium", juce::Justification::centred, *this);
    label.setLookAndFeel (&baseLook.get());
}

void SamplerSectionBase::setupKnob (KelModulatableKnob& knob, const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.mainKnob.setTooltip (tooltip);
    // Hundredths, rounded down; a default kept in single precision (0.7 reads
    // 0.69999999) still shows its whole value.
    knob.mainKnob.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
    knob.setGridTrack (track);
}

void SamplerSectionBase::setupBox (AniSlider& box, const juce::String& tooltip)
{
    setupRotaryKnob (box, {}, juce::Colour (0x30d0d0d0), juce::Colour (0xff707070), 0.62f, *this);
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    box.setLookAndFeel (&numboxLook.get());
    box.setTooltip (tooltip);
    // Affects only the displayed text, not the stored value. Rounding goes down for negatives too:
    // -0.255 shows as -26.
    box.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
}
