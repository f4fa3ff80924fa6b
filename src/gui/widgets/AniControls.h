#pragma once

#include "gui/widgets/KelGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The soft hover light of the editor's controls: entering a control fades a
// value from 0 to 1 in ten timer ticks, leaving fades it back. The value goes
// into the control property "fade" (read by the looks), into brightened
// colours, or both. A control runs its timer only while a fade runs.
struct HoverFade
{
    static constexpr float step = 0.1f;
    // The top of a fade stays just below 1, so a look that scales by the fade
    // never sees a fully saturated hover.
    static constexpr float top = 0.9999999f;

    // Restarts from the first step in the given direction: a quick exit after
    // an entry fades out from 0.9, however far the entry had come.
    void start (bool out) noexcept
    {
        fadeOut = out ? 1 : 0;
        progress = 0.0f;
    }

    // One tick: the new fade value, or nothing once the fade has ended (the
    // tick after the tenth value), when the caller stops its timer.
    std::optional<float> tick() noexcept;

    int fadeOut = 0;          // 0 fading in (mouse entered), 1 fading out
    float progress = 0.0f;    // raw position, accumulated in single precision
};

// Starts the fade timer at the palette's frame rate, or stops it when the rate
// gives no usable period (below one frame a second: the control never fades).
void startFadeTimer (juce::Timer&, const KelGuiPalette&);

// The control property "bgc": ARGB as lowercase hexadecimal without leading
// zeros.
juce::String colourPropertyText (juce::Colour);
void setBgcProperty (juce::Component&, juce::Colour);

//==============================================================================
// The timer half that every animated control shares: it runs the fade one
// tick a frame and hands each value to the control, and stops itself once the
// fade has ended. The control decides when a fade starts and what it lights.
class HoverFadeTimer : public juce::Timer
{
public:
    ~HoverFadeTimer() override;

    void timerCallback() final;

    HoverFade fade;

protected:
    // Restarts the fade in the given direction at the palette's frame rate.
    void runFade (bool out);

    // One fade value, 0..1, while the fade runs.
    virtual void showFade (float value) = 0;
    // The tick after the last value, once the timer has stopped.
    virtual void fadeEnded() {}

    juce::SharedResourcePointer<KelGuiPalette> palette;
};

//==============================================================================
// A text button whose on and off colours brighten while the mouse is over it.
// The owner sets the base colours and amounts after construction.
class AniButton : public juce::TextButton,
                  public HoverFadeTimer
{
public:
    AniButton();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Colour onColour, offColour;
    float onAmount = 0.0f, offAmount = 0.0f;

protected:
    void showFade (float value) override;
    void fadeEnded() override;

private:
    void startHoverFade (bool out);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniButton)
};

// The lane panels' Dice buttons: an AniButton under its own name.
class RndButton : public AniButton
{
public:
    RndButton() = default;
};

//==============================================================================
// A slider whose "fade" follows the hover; its look draws the light.
class AniSlider : public juce::Slider,
                  public HoverFadeTimer
{
public:
    AniSlider();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

protected:
    void showFade (float value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniSlider)
};

//==============================================================================
// A combo box whose background brightens while the mouse is over it.
class AniCombo : public juce::ComboBox,
                 public HoverFadeTimer
{
public:
    AniCombo();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Colour baseColour;
    float amount = 0.0f;

protected:
    void showFade (float value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniCombo)
};

//==============================================================================
// One step switch of a step row. The row forwards entry and exit to its cells
// itself while the mouse paints across it, so the same cell can be entered
// twice in a row; `hovered` keeps that from restarting the fade.
class AniStepButton : public juce::TextButton,
                      public HoverFadeTimer
{
public:
    AniStepButton();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Colour baseColour { 0xff27282c };
    float amount = 0.045f;
    bool hovered = false;

protected:
    void showFade (float value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepButton)
};

//==============================================================================
// One step-value cell. Besides the hover it can be the highlighted (playing)
// step, which shows the full light and holds it while the mouse comes and
// goes; clearing the highlight fades the cell out unless the mouse is on it.
class AniStepSlider : public juce::Slider,
                      public HoverFadeTimer
{
public:
    AniStepSlider();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    void setHighlighted (bool on);

    static constexpr float hoverAmount = 0.045f;
    static constexpr float highlightAmount = 0.133f;
    static constexpr float afterHighlightAmount = 0.048f;

    juce::Colour baseColour;
    juce::Colour thumbColour;
    float amount = hoverAmount;
    bool hovered = false;
    bool highlighted = false;

protected:
    void showFade (float value) override;

private:
    void showFullLight();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepSlider)
};
