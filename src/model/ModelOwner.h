#pragma once

#include <juce_core/juce_core.h>

// What the data model and the pattern operations need of the object that owns
// them: the host parameters by position, whether a restore is still settling,
// deferred work on the message thread and commands to the editor. The model
// knows nothing else of its owner.
class ModelOwner
{
public:
    // Work the owner runs later on the message thread.
    enum class Request
    {
        patternSwitch,    // store the pattern left, load the current one (about 5 ms later)
        gridCopyNotice    // tell the editor a grid pattern was pasted (about 50 ms later)
    };

    virtual ~ModelOwner() = default;

    // Host parameters by position, in plain values. Any thread.
    virtual float getParameterValue (int index) const = 0;
    virtual void setParameterValue (int index, float plainValue) = 0;
    virtual int numParameters() const noexcept = 0;
    virtual const juce::String& parameterId (int index) const = 0;

    // While a restore settles, bank and pattern changes schedule no switch.
    virtual bool isRestorePhase() const noexcept = 0;

    // Any thread, the audio thread included: only raises a flag that the
    // owner turns into the deferred work. A burst of requests gives one run.
    virtual void request (Request what) noexcept = 0;

    // Message thread: a numbered command for the editor, if one is open.
    virtual void postEditorCommand (int commandId) = 0;
};
