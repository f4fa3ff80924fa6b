#pragma once

#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/KelWidgetLooks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// Three toggle buttons of which one is on, standing for a three-way setting.
// The chosen index lives in a hidden slider (range 0..2) that is bound to the
// stored value; the buttons follow that slider 100 ms after the last outside
// change, so a burst of changes (automation, a preset) selects once.
class ChoiceButtonBase : public KelGuiBase,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public juce::Value::Listener,
                         public juce::MultiTimer
{
public:
    static constexpr int numChoices = 3;
    static constexpr int radioGroup = 1000;
    static constexpr int followTimer = 0;
    static constexpr int followDelayMs = 100;

    ~ChoiceButtonBase() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;
    void resized() override;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    AniButton& getButton (int i) { return buttons[(size_t) i]; }
    juce::Slider& getChoiceSlider() noexcept { return choiceSlider; }

protected:
    struct Style
    {
        std::array<const char*, numChoices> texts;
        std::array<const char*, numChoices> tooltips;
        float fontSize;
        float cornerFactor;
        int firstPaletteColour;   // on, off, text on and text off follow in order
        bool column;
        int sharePerMille;        // of the inner height (column) or width (row) per button
    };

    // Holds the shared look the buttons draw with, ahead of the buttons.
    struct LookHolder
    {
        virtual ~LookHolder() = default;
        virtual juce::LookAndFeel* get() = 0;
    };

    template <typename Look>
    struct SharedLook : LookHolder
    {
        juce::LookAndFeel* get() override { return &look.get(); }
        juce::SharedResourcePointer<Look> look;
    };

    ChoiceButtonBase (const Style&, std::unique_ptr<LookHolder>);

    void bindToTree (juce::ValueTree tree, KelTreeBinder& treeBinder, const juce::String& property);
    void showStoredIndex();

    // A user's choice has reached the stored value.
    virtual void choiceMade() {}

    const Style style;
    std::unique_ptr<LookHolder> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    int selectedIndex = 0;
    juce::Slider choiceSlider;
    std::array<AniButton, numChoices> buttons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtonBase)
};

// Drive mode of the track drive: "OverDrive", "Distortion", "Saturation",
// stacked in a column.
class OdDistModeButton : public ChoiceButtonBase
{
public:
    OdDistModeButton();

    void attachToTree (juce::ValueTree tree, KelTreeBinder& treeBinder, const juce::String& property);
};

// Filter type of the track filter: "LP", "BP", "HP" in a row.
class FilterTypeButton2 : public ChoiceButtonBase
{
public:
    FilterTypeButton2();

    void attachToTree (juce::ValueTree tree, const juce::String& property);
};

// Note type of the step clock: "N", "T", "D" in a row, bound to a host
// parameter. A choice tells the parent (command 1000) so it can redraw what
// depends on the clock type.
class ClockTypeButton : public ChoiceButtonBase
{
public:
    static constexpr int parentRefreshCommand = 1000;

    ClockTypeButton();
    ~ClockTypeButton() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

private:
    void choiceMade() override;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
