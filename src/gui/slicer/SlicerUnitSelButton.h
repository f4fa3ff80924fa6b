#pragma once

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/slicer/SlicerUnits.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The row of eight unit buttons in the editor's header. It is bound to the
// host parameter of the selected unit ("Z_a") through a hidden slider: a
// click writes the parameter and shows that unit's display; a change from
// the host (automation, a restored state) only lights the matching button
// and leaves the shown display to the editor. A button marks whether its
// unit holds a sample.
class SlicerUnitSelButton : public KelGuiBase,
                            private juce::Button::Listener,
                            private juce::Value::Listener,
                            private juce::AsyncUpdater
{
public:
    SlicerUnitSelButton();
    ~SlicerUnitSelButton() override;

    // Binds the row to a parameter (0..7) and lights its current unit.
    void attachToParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

    int getSelectedUnit() const noexcept { return selectedUnit; }

    // Asks the editor's main panel which units hold a sample and marks them.
    void updateLoadedMarks();
    // The marks themselves: button i shows unit i as loaded or empty.
    void setLoadedMarks (const std::array<bool, slicerunits::numUnits>& loaded);

    void resized() override;

    // Delivers a pending parameter change now (the row otherwise follows it
    // on the next message).
    void flushPendingUpdate() { handleUpdateNowIfNeeded(); }

    std::array<AniButton, slicerunits::numUnits> buttons;
    juce::Slider unitSlider { "Waveform" };

private:
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void lightButton (int unit);

    int selectedUnit = 0;
    juce::Colour backgroundColour;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::SharedResourcePointer<KelCLAF_SlicerUnitSelButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerUnitSelButton)
};
