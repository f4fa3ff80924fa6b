#pragma once

#include "dsp/CurveTables.h"
#include "gui/widgets/ChoiceButtons.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <optional>

class MasterData;

// The magnitude response of a grid track's sampler filter over a logarithmic
// frequency grid (25 Hz to about 19.9 kHz), with a round handle at the
// track's cutoff (left-right) and resonance (up-down) that the user drags to
// set both. The owner (the filter section) feeds it the knob values and the
// type; a drag sets the owner's knobs, whose change comes back through the
// owner, so the handle always shows the state.
class FilterDispPanel : public juce::Component,
                        private juce::AsyncUpdater
{
public:
    // The section whose knobs a drag sets, found up the parent chain.
    class KnobOwner
    {
    public:
        virtual ~KnobOwner() = default;
        virtual juce::Slider* getCutoffKnob() = 0;
        virtual juce::Slider* getResonanceKnob() = 0;
    };

    struct Values
    {
        double resonance = 0.0, cutoff = 1.0;
        int type = 0;   // 0 low-pass, 1 band-pass, 2 high-pass
    };

    static constexpr int numPoints = 128;
    static constexpr double displaySampleRate = 44100.0;
    static constexpr float lowestHz = 25.0f, axisSpan = 800.0f;   // x = W × ln (f / 25) / ln 800

    FilterDispPanel (int track, MasterData& model);
    ~FilterDispPanel() override;

    void setValues (const Values&);
    // Recomputes the coefficients from the stored values and redraws.
    void updateResponse();

    void resized() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // Sets the owner's knobs from the last pressed or dragged position (what
    // a pending drag does on the message loop).
    void applyPointerToKnobs();

    //==========================================================================
    // Q of a resonance value: 0.707 at 0 up to 8.0 at 1 on the fifth curve
    // (a negative value mirrors).
    static double qFor (double resonance, const CurveTables&);
    static double cutoffHz (double cutoff);
    // b0, b1, b2, a0, a1, a2 of the bilinear second-order design at 44.1 kHz.
    static std::array<double, 6> coefficientsFor (const Values&, const CurveTables&);
    // The axis frequency of point i of numPoints.
    static double pointFrequency (int i);
    // The y of a magnitude in a response Hp high.
    static float yForMagnitude (double magnitude, float Hp);
    // {cutoff, resonance} for a pointer at p of a w × h display; nothing for
    // a display of no size.
    static std::optional<std::pair<double, double>> knobValuesFor (juce::Point<float> p, float w, float h);

    const std::array<double, 6>& getCoefficients() const noexcept { return coefficients; }
    const juce::DrawablePath& getResponse() const noexcept { return response; }
    const juce::DrawablePath& getMarker() const noexcept { return marker; }
    juce::Rectangle<float> getMarkerRect() const noexcept { return markerRect; }

private:
    void handleAsyncUpdate() override;
    void rebuildPath();
    void rebuildGrid();
    void updateMarker();

    juce::SharedResourcePointer<CurveTables> curves;
    const int track;
    MasterData& model;
    juce::Rectangle<float> markerRect;
    juce::Point<float> mousePosition;
    std::array<double, 6> coefficients {};
    Values values;
    bool hovered = false, pressed = false;
    juce::DrawablePath spare, fineGrid, boldGrid, spare2, response, marker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel)
};

// The grid sampler filter's type: "LP", "BP", "HP" stacked. A choice asks the
// filter section above to redraw its display 5 ms later.
class FilterTypeButton : public ChoiceButtonBase
{
public:
    FilterTypeButton();

    void setTree (juce::ValueTree tree, const juce::String& property) { bindToTree (tree, *binder, property); }

private:
    void choiceMade() override;
};
