#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/master/MasterChainBinding.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelConstrainers.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MasterData;

// The rules of the master EQ's display: the three bands' response as the
// display draws it (at a fixed 44.1 kHz, whatever the engine runs at) and
// the mapping between the bands' knob values and their handles.
namespace mastereq
{
constexpr int numBands = 3;              // low shelf, peak, high shelf
constexpr int numPoints = 80;            // response points, 20 Hz to about 18.3 kHz
constexpr int handleSize = 16;
constexpr double displaySampleRate = 44100.0;

// A band's knob values (0..1 each).
struct BandValues
{
    std::array<float, numBands> gains { 0.5f, 0.5f, 0.5f };
    std::array<float, numBands> frequencies { 0.25f, 0.5f, 0.75f };
};

// 20 × 1000^v Hz.
double bandFrequency (float value) noexcept;
// -9 dB at 0 to +9 dB at 1.
double bandGainDb (float value) noexcept;
// The frequency of response point i (0..79).
double pointFrequency (int point) noexcept;

// The summed response of the three bands in dB at the 80 points (floored
// at -100 dB).
std::array<float, numPoints> responseDb (const BandValues& values);

// Where a band's handle goes (its top-left corner) in a W × H display for
// the band's frequency (x) and gain (y) values, each held to 0..1.
juce::Point<int> handlePosition (float frequencyValue, float gainValue, int width, int height) noexcept;

// The frequency and gain values of a handle whose top-left corner is at
// `position`; nothing when the display leaves a handle no room to move.
std::optional<juce::Point<float>> valuesForHandle (juce::Point<int> position, int width, int height) noexcept;
} // namespace mastereq

//==============================================================================
// One draggable band handle of the EQ display, lettered "L", "M" or "H": a
// ring that fills while the mouse is over it.
class MasterEqPosComp : public juce::Component
{
public:
    explicit MasterEqPosComp (int band);

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void updateLook();
    void setHandleColour (juce::Colour);

    int getBand() const noexcept { return band; }

    MyConstrainer2 constrainer;

private:
    const int band;
    juce::DrawablePath ring, letter;
    juce::Path letterOutline;
    juce::Colour colour { 0xffd0d0d0 };
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterEqPosComp)
};

// The EQ's response curve on a logarithmic grid, with a handle per band.
// Dragging a handle reports the band's new frequency and gain values through
// onHandleMoved (10 ms after the move, so a fast drag reports once per
// burst); setValues and setHandlePosition show the knobs' values.
class MasterEqDispPanel : public juce::Component,
                          private juce::Timer
{
public:
    MasterEqDispPanel();
    ~MasterEqDispPanel() override;

    // The bands' knob values: redraws the curve when they changed.
    void setValues (const mastereq::BandValues& values);

    // Moves a band's handle to its knob values (not while a handle is being
    // dragged; non-numbers are ignored).
    void setHandlePosition (juce::Point<float> values, int band);

    void resized() override;
    void enablementChanged() override;

    // The handles hand their mouse to the display.
    void beginHandleDrag (MasterEqPosComp& handle, const juce::MouseEvent& e);
    void dragHandle (const juce::MouseEvent& e);
    void endHandleDrag();

    std::function<void (int band, float frequencyValue, float gainValue)> onHandleMoved;

    MasterEqPosComp& getHandle (int band) noexcept;
    const juce::DrawablePath& getCurveDrawable() const noexcept { return curve; }
    const std::array<float, mastereq::numPoints>& getResponse() const noexcept { return response; }
    bool isDraggingHandle() const noexcept { return draggedHandle != nullptr; }

    // What the drag timer does: reports the last pressed handle's values.
    void reportHandleValues();

private:
    void timerCallback() override;
    void buildGrid();
    void rebuildCurve();
    void placeHandles();

    std::array<juce::DrawablePath, 4> grid;   // level lines, minor and decade frequency lines, 0 dB line
    juce::DrawablePath curve;
    std::array<std::unique_ptr<MasterEqPosComp>, mastereq::numBands> handles;

    mastereq::BandValues values;
    bool hasValues = false;
    std::array<float, mastereq::numPoints> response {};
    std::array<juce::Point<float>, mastereq::numBands> handleValues;

    juce::ComponentDragger dragger;
    MasterEqPosComp* draggedHandle = nullptr;
    int handleIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterEqDispPanel)
};

// The EQ section of the master effects page: "EQ" with its power switch,
// the display, and a gain and a frequency value box per band ("I_A_…" host
// parameters; the grid chain's "H_A_…", see MasterChainBinding).
class MasterEqPanel : public KelGuiBase,
                      private juce::Timer
{
public:
    // stepMode false: the grid chain's section, as the model-only form.
    MasterEqPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode);
    // The grid chain's section.
    explicit MasterEqPanel (MasterData& model);
    ~MasterEqPanel() override;

    // The grid chain's keys in a (new) model root; nothing for the step chain.
    void setTree (juce::ValueTree modelRoot);

    // The value boxes and the display are usable exactly while the EQ is on.
    void updateEnablement();

    // Shows the knobs' values in the display: curve and handles.
    void updateDisplay();

    void resized() override;

    mastereq::BandValues getKnobValues() const;

    juce::Label title;
    AniButton power;
    std::array<AniSlider, mastereq::numBands> gainKnobs, frequencyKnobs;
    MasterEqDispPanel display;
    juce::DrawablePath boxes, names;

private:
    MasterEqPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData& model);

    void timerCallback() override;
    void setBandFromHandle (int band, float frequencyValue, float gainValue);

    juce::SharedResourcePointer<KelCLAF_VerticalLabel2> titleLook;
    juce::SharedResourcePointer<KelCLAF_FlatButton> powerLook;
    juce::SharedResourcePointer<KelCLAF_Numbox> numboxLook;

    MasterChainBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterEqPanel)
};
