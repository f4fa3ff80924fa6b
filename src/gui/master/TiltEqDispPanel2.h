#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// The response of a track's tilt EQ (a low shelf and a high shelf sharing one
// corner) on a logarithmic frequency grid, with a round handle the user drags
// to set the corner (left-right) and the tilt (up-down).
//
// The owner feeds it the three tilt knob values and calls updateResponse (or
// setValues) whenever one changes. A drag does not move the handle itself: it
// sets the owner's knobs, whose change comes back through the owner's update,
// so the handle always shows the knobs. Draws through child drawables only;
// no timer. Message thread only.
class TiltEqDispPanel2 : public juce::Component,
                         private juce::AsyncUpdater
{
public:
    // The panel whose knobs a drag sets, found up the parent chain (the quick
    // panel's tilt page). Without one a drag does nothing.
    class KnobOwner
    {
    public:
        virtual ~KnobOwner() = default;

        // The knob of the shelves' corner frequency ("Sets the center
        // frequency") and of the tilt ("Controls the tilt"), both 0..1; null
        // when the owner has none.
        virtual juce::Slider* getTiltFrequencyKnob() = 0;
        virtual juce::Slider* getTiltAmountKnob() = 0;
    };

    static constexpr int numPoints = 80;
    static constexpr double displaySampleRate = 44100.0;
    static constexpr float lowBoundHz = 50.0f, highBoundHz = 12000.0f;
    static constexpr float handleSizeFactor = 0.165f;   // of the height

    // What the grid mode's twin of this display draws differently.
    struct Style
    {
        double curveStep;          // x step per analysis point, a fraction of the width
        bool extendEnd;            // one more point 0.1 W right of the last, at its height
        float curveThickness;
        juce::Colour minorGrid, majorGrid;
        bool handleInOwnArea;      // clamp the handle into (0, 0, width, height)
        bool rebuildOnEnablement;  // a change of enablement also redraws the curve

        static Style live() noexcept;
        static Style grid() noexcept;
    };

    TiltEqDispPanel2();
    ~TiltEqDispPanel2() override;

    // The three knob values, 0..1 each (a value outside is held to the range,
    // a non-finite one counts as the centre); then updateResponse.
    void setValues (float qValue, float tiltValue, float frequencyValue);

    // Recomputes the shelves, the curve and the handle from the stored values.
    void updateResponse();

    void resized() override;
    void enablementChanged() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // Sets the owner's knobs from the last pressed or dragged position (what a
    // pending drag does on the message loop); public so tests can run it.
    void applyPointerToKnobs();

    //==========================================================================
    // The rules, free of any screen.

    // The shelves' common corner: 50 Hz to 12 kHz on a log scale.
    static double cornerFrequency (float frequencyValue) noexcept;

    // The combined magnitude in dB of both shelves at f (Hz), at the display's
    // fixed rate of 44.1 kHz.
    static double responseDb (float qValue, float tiltValue, float frequencyValue, double frequencyHz);

    // The analysis frequencies, 20 Hz to 21 kHz, logarithmically spaced.
    static double analysisFrequency (int index) noexcept;

    struct Handle
    {
        float size = 0.0f;                   // s, the handle's nominal diameter
        juce::Rectangle<float> hitArea;      // unclamped: where the pointer finds it
        juce::Rectangle<float> drawn;        // clamped into the display
    };

    // The handle of a width × height display. The drawn ellipse stays inside
    // however narrow the display is: the clamp range never turns over.
    static Handle handleFor (float width, float height, float frequencyValue, float tiltValue) noexcept;
    static Handle handleFor (const Style&, float width, float height, float frequencyValue, float tiltValue) noexcept;

    // The knob values for a pointer at (x, y) of a width × height display:
    // {corner, tilt}, or nothing when the display is too small to hold its
    // handle or the position is not a number.
    struct KnobValues { double frequency, tilt; };
    static std::optional<KnobValues> knobValuesFor (juce::Point<float> position, float width, float height) noexcept;

    //==========================================================================
    float getQValue() const noexcept { return qValue; }
    float getTiltValue() const noexcept { return tiltValue; }
    float getFrequencyValue() const noexcept { return frequencyValue; }

    // Combined magnitude (linear) at analysis frequency i.
    double getMagnitude (int i) const noexcept { return magnitudes[(size_t) i]; }

    const juce::DrawablePath& getGridMinor() const noexcept { return gridMinor; }
    const juce::DrawablePath& getGridMajor() const noexcept { return gridMajor; }
    const juce::DrawablePath& getCurve() const noexcept { return curve; }
    const juce::DrawablePath& getHandle() const noexcept { return handle; }
    // The centre line of the curve before it is stroked.
    const juce::Path& getCurveLine() const noexcept { return curveLine; }
    bool isHandleHovered() const noexcept { return hovered; }
    const Style& getStyle() const noexcept { return style; }

protected:
    explicit TiltEqDispPanel2 (const Style&);

private:
    void handleAsyncUpdate() override;
    void rebuildPath();
    void buildGrid();
    void updateMarker();

    const Style style;
    float qValue = 0.5f, tiltValue = 0.5f, frequencyValue = 0.5f;
    std::array<double, numPoints> magnitudes {};
    juce::Path curveLine;
    juce::Point<float> mousePosition;
    bool hovered = false, pressed = false;

    juce::DrawablePath gridMinor, gridMajor, curve, handle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TiltEqDispPanel2)
};
