/*
 * Ties a section's controls to one of two stores, chosen by the constructor's pointer. With host
 * parameters, bind makes a JUCE attachment on the spot; without them it only records the control,
 * and setTree later walks the records and binds each to the model tree. Controls therefore have to
 * be bound before setTree runs. The records hold raw pointers, so release has to run while the
 * controls still exist.
 */
#include "gui/master/MasterChainBinding.h"

#include "core/ParamTable.h"

MasterChainBinding::MasterChainBinding (juce::AudioProcessorValueTreeState* stepParameters) : parameters (stepParameters)
{
}

MasterChainBinding::~MasterChainBinding()
{
    release();
}

void MasterChainBinding::bind (juce::Slider& control, const juce::String& suffix)
{
    if (parameters != nullptr)
        sliderAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (*parameters, "I" + suffix, control));
    else
    {
        gridControls.push_back ({ &control, nullptr, suffix });
        // A juce::Value keeps its listeners when it is referred to another source, so registering
        // once here is enough however many trees follow.
        control.getValueObject().addListener (this);
    }
}

void MasterChainBinding::bind (juce::Button& control, const juce::String& suffix)
{
    if (parameters != nullptr)
        buttonAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (*parameters, "I" + suffix, control));
    else
        gridControls.push_back ({ nullptr, &control, suffix });
}

void MasterChainBinding::bindPowerSwitch (juce::Button& power, const juce::String& suffix, std::function<void()> apply)
{
    // Copied before the move below empties apply. JUCE also reports hover and press as state
    // changes, so apply must bear repeated runs.
    if (parameters == nullptr)
        power.onStateChange = apply;

    power.onClick = std::move (apply);
    bind (power, suffix);
}

void MasterChainBinding::setTree (juce::ValueTree modelRoot)
{
    auto gridTree = modelRoot.getChildWithName ("gridtree");

    if (parameters != nullptr || ! gridTree.isValid())
        return;

    const juce::SharedResourcePointer<ParamTable> table;

    for (const auto& c : gridControls)
    {
        // For example, "_C_c" takes its range from "I_C_c" and is stored under "H_C_c".
        const int twin = table->ids.indexOf ("I" + c.suffix);

        // Every suffix a section binds has a step twin; one without binds
        // nothing rather than guess a range.
        if (twin < 0)
        {
            jassertfalse;
            continue;
        }

        const auto range = table->getRange (twin);
        const auto defaultValue = table->getDefault (twin);

        if (c.button != nullptr)
        {
            binder->bindButton (gridTree, gridKey (c.suffix), defaultValue >= 0.5f, *c.button);
            continue;
        }

        binder->bindSlider (gridTree, gridKey (c.suffix), defaultValue,
                            { (double) range.start, (double) range.end, (double) range.interval }, *c.slider);
        c.slider->textFromValueFunction = [text = table->getValueToText (twin)] (double value)
        {
            return text ((float) value, 0);
        };
        c.slider->updateText();
    }
}

void MasterChainBinding::valueChanged (juce::Value& value)
{
    // JUCE passes listeners a copy of the Value, so the slider is found by shared source, not by
    // address.
    for (const auto& c : gridControls)
        if (c.slider != nullptr && c.slider->onValueChange != nullptr && c.slider->getValueObject().refersToSameSourceAs (value))
            c.slider->onValueChange();
}

void MasterChainBinding::release()
{
    // The destructor calls this again after an owner has; the emptied lists leave the second run
    // nothing to do.
    sliderAttachments.clear();
    buttonAttachments.clear();

    for (const auto& c : gridControls)
        if (c.slider != nullptr)
            c.slider->getValueObject().removeListener (this);

    gridControls.clear();
}
