#pragma once

#include "gui/look/KelCLAF_BankButton.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/SnapButtonBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// A row of radio buttons whose choice is one host parameter: the bank ("W_k",
// four buttons "A" to "D") or the pattern within the bank ("W_l", eight
// buttons "1" to "8"). The choice lives in a slider that is never shown and
// is attached to the parameter; a click moves the slider (one parameter
// write, wrapped in a gesture), and a change from anywhere else (automation,
// a restored state, a pattern chosen by MIDI) moves the lit button one
// message later, on the message thread.
class PatternSelectorRow : public KelGuiBase,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::Value::Listener,
                           public juce::AsyncUpdater
{
public:
    ~PatternSelectorRow() override;

    // Attaches the hidden slider to `parameterId` (replacing an earlier
    // attachment) and lights the stored choice at once.
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    int getNumButtons() const noexcept { return (int) buttons.size(); }
    AniButton& getButton (int index) { return *buttons[(size_t) juce::jlimit (0, getNumButtons() - 1, index)]; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::Slider& getChoiceSlider() noexcept { return choiceSlider; }

protected:
    // widthShare: each button's share of the row's inner width.
    explicit PatternSelectorRow (float widthShare);

    using SetupStep = void (*) (juce::Component& owner, juce::LookAndFeel& look, const KelGuiPalette&,
                                juce::TextButton& button, const juce::String& text);

    // Takes over a button the subclass made and sets it up as one of the row.
    void addButton (std::unique_ptr<AniButton> button, const juce::String& text, SetupStep setup);

private:
    void lightOnly (int index);

    // The look goes first, so that the buttons drawing with it go before it.
    juce::SharedResourcePointer<KelCLAF_BankButton> bankLook;
    const float widthShare;
    int currentIndex = 0;
    std::vector<std::unique_ptr<AniButton>> buttons;
    juce::Slider choiceSlider { "Bank" };
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternSelectorRow)
};

// The four bank buttons "A" to "D".
class PatternBankButton : public PatternSelectorRow
{
public:
    static constexpr int numBanks = 4;

    PatternBankButton();
};

// The eight pattern buttons "1" to "8" of the selected bank; a right-click
// opens the pattern edit menu (copy, paste, clear) of that pattern.
class PatternButton : public PatternSelectorRow
{
public:
    static constexpr int numPatterns = 8;

    PatternButton();

    SnapButtonBase& getSlotButton (int index) { return static_cast<SnapButtonBase&> (getButton (index)); }
};
