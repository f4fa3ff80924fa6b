#pragma once

#include "gui/widgets/KelTreeBinder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// Binds the controls of a master-chain section (EQ, compressor, clipper,
// limiter) to where its chain keeps its values, by the control's key suffix
// ("_A_b", "_B_a", ...).
//
// The step chain's values are host parameters, "I" + suffix: a control is
// attached to its parameter at once. The grid chain has no host parameters:
// its values are the properties "H" + suffix of the model's "gridtree", which
// the data model routes into the grid chain; they are bound when setTree
// gives the model, with the range, default and value text of their step
// twins (the two chains share one layout). A grid key changed from elsewhere
// runs the slider's onValueChange, as a parameter change does for the step
// chain (a slider bound to a tree hears such a change without notification).
class MasterChainBinding : private juce::Value::Listener
{
public:
    // parameters null: the grid chain.
    explicit MasterChainBinding (juce::AudioProcessorValueTreeState* stepParameters);
    ~MasterChainBinding() override;

    bool isGridChain() const noexcept { return parameters == nullptr; }

    void bind (juce::Slider& control, const juce::String& suffix);
    void bind (juce::Button& control, const juce::String& suffix);

    // A section's power switch, whose `apply` runs on every click and, for
    // the grid chain, on every change of its key from elsewhere (a restored
    // or edited state), which a bound tree property reports as a state change
    // of the button rather than a click.
    void bindPowerSwitch (juce::Button& power, const juce::String& suffix, std::function<void()> apply);

    // Binds the grid chain's controls to the "gridtree" of a (new) model
    // root (a root without one binds nothing); the step chain ignores it.
    void setTree (juce::ValueTree modelRoot);

    // Lets go of every control; the owner calls it before its controls go.
    void release();

    // The grid chain's key of a suffix.
    static juce::Identifier gridKey (const juce::String& suffix) { return "H" + suffix; }

private:
    void valueChanged (juce::Value& value) override;

    struct GridControl
    {
        juce::Slider* slider;
        juce::Button* button;
        juce::String suffix;
    };

    juce::AudioProcessorValueTreeState* const parameters;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<GridControl> gridControls;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterChainBinding)
};
