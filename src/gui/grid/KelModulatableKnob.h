#pragma once

#include "dsp/CurveTables.h"
#include "gui/grid/ModSourceNames.h"
#include "gui/look/KelCLAF_ModKnob2.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

class MasterData;
class TembrixAudioProcessor;

// The main knob of a modulatable knob: a slider that may snap to its centre
// and repaints when one of its slots' amounts changes.
class FxKnob : public AniSlider,
               public juce::Value::Listener
{
public:
    FxKnob();
    ~FxKnob() override;

    double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    using AniSlider::valueChanged;
    void valueChanged (juce::Value&) override;

    bool snapToCentre = false;
    double snapTarget = 0.5, snapLow = 0.49, snapHigh = 0.51;
    std::array<juce::Value, 3> modAmount;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};

// One modulation slot of a modulatable knob: a source (0 none, 1..14) and a
// signed amount (-1..1), both kept in the state tree beside the knob's value.
// A source is chosen from the slot's right-click menu or by dropping a
// source's drag handle on it; while the pointer rests on the handle of the
// slot's source, the slot blinks.
//
// The slot lives inside a KelModulatableKnob, which it tells its amount and
// colour; inside the editor it also reaches the processor (the polarity of
// the track sources, the hovered source) and the grid's track records.
class FxModKnob : public KelGuiBase,
                  public juce::DragAndDropTarget,
                  public juce::MultiTimer,
                  public juce::Value::Listener
{
public:
    enum TimerId
    {
        settleTimer = 0,
        blinkTimer = 1,
        linkTimer = 2,
        firstRefreshTimer = 3,
        refreshTimer = 4,
        repaintTimer = 5
    };

    // The slot's amount control; a right click opens the source menu.
    class PopupSlider : public AniSlider
    {
    public:
        PopupSlider() = default;

        void mouseDown (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    };

    static inline const juce::String amountTooltip { "Modulation of this parameter. Right click to assign a modulation "
                                                     "source. Left click to adjust amount." };
    static constexpr int openPanelItem = 1000;

    FxModKnob();
    ~FxModKnob() override;

    // Binds the source to sourceKey (0..14, step 1, written as 0 when
    // missing) and the amount to amountKey (-1..1, 0 when missing).
    void attachToTree (juce::ValueTree tree, const juce::String& sourceKey, const juce::String& amountKey);

    void setSource (double source);
    void setAmount (double amount);
    int getSource() const;
    double getAmount() const { return amountSlider.getValue(); }

    // The grid track whose LFO and S&H switches say whether those sources
    // swing both ways.
    void setGridTrack (int track) noexcept { gridTrack = juce::jlimit (0, 15, track); }
    int getGridTrack() const noexcept { return gridTrack; }

    void showSourceMenu();
    // Shows the source's label, colours and polarity, and tells the knob.
    void updateModSource();
    juce::PopupMenu buildSourceMenu (bool withPanelItem) const;
    // What choosing menu item r does (0 dismissed, 1 "Clear", 2..15 a source,
    // 1000 "Open Mod Panel").
    void applyMenuResult (int result);

    // The polarity (1 bipolar) of a source for a grid track: the track
    // sources by the processor's table, the LFOs and S&Hs by their switches,
    // the 2D LFOs bipolar, the envelopes unipolar; 0 for none.
    static int polarityFor (int source, const MasterData& model, int gridTrack);

    bool isBlinking() const { return isTimerRunning (blinkTimer); }

    // Follows the hovered source and the refresh value of the processor's
    // modulation sources (what the link timer does once it finds the editor).
    void linkTo (ModSourceHover& sources);

    void resized() override;
    void enablementChanged() override {}

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;

    PopupSlider amountSlider;
    juce::Slider sourceSlider;
    int slotIndex = 0;

private:
    void restoreOutline (juce::Component* source);
    void tellKnobTheAmount();
    void followHoveredSource();

    juce::SharedResourcePointer<KelCLAF_ModKnob2> look;
    juce::SharedResourcePointer<ModSourceNames> names;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    int gridTrack = 0;
    bool linked = false, attached = false, refreshedOnce = false;
    juce::Colour sourceBackground { 0xff303030 };
    juce::Value refreshValue, hoverValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};

// A rotary control for one value of the state tree with up to three
// modulation slots. A knob bound to property P keeps slot i's source in
// P + (2i + 1) and its amount in P + (2i + 2) ("X1", "X2" for slot 0, "X3",
// "X4" for slot 1, "X5", "X6" for slot 2): the keys the grid track records
// read (value, source 1, amount 1, source 2, amount 2).
//
// The main knob draws as a value box with the slots' amounts as strips in
// their sources' colours.
class KelModulatableKnob : public KelGuiBase
{
public:
    static constexpr int maxSlots = 3;

    KelModulatableKnob();
    ~KelModulatableKnob() override;

    // Binds the knob to a property of the tree (its default written once
    // when missing) and the slots in use to their keys.
    void attachToTree (juce::ValueTree tree, const juce::String& parameterId, float defaultValue,
                       juce::NormalisableRange<double> range);

    // Sets the knob's value with notification.
    void setValue (double value);

    // What the slots report: the shaped amount ("Mod" + n) and the colour
    // and polarity of their source ("mod" + n + "trkcolor", "polindex" + n).
    void setModAmount (int slot, double amount);
    void setTrackColour (int slot, juce::Colour colour, int polarity);

    // How many slots are in use (1..3); they become the knob's children.
    void setNumSlots (int count);
    int getNumSlots() const noexcept { return numSlots; }
    // The grid track whose switches decide the slots' polarity.
    void setGridTrack (int track);

    FxModKnob& getSlot (int i) { return slots[(size_t) juce::jlimit (0, maxSlots - 1, i)]; }

    void resized() override;
    void enablementChanged() override;

    // The layout of a w × h knob with the options below.
    struct Options
    {
        float slotSize = 0.25f;
        bool slotsBeside = false;
        int numSlots = 2;
        bool proportionalLayout = false;
    };

    struct Layout
    {
        juce::Rectangle<int> knob, label;
        std::array<juce::Rectangle<int>, maxSlots> slots;
        bool placesLabel = false;
    };

    static Layout layoutFor (int width, int height, const Options&);

    double velocityOffset = 0.033;
    float slotSize = 0.25f;
    bool slotsBeside = false;
    bool proportionalLayout = false;
    int hideKnobWhenDisabled = -1;   // 1 hides the knob while disabled

private:
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;
    juce::SharedResourcePointer<CurveTables> curves;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int numSlots = 2;

public:
    FxKnob mainKnob;
    juce::Label label;

private:
    std::array<FxModKnob, maxSlots> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelModulatableKnob)
};
