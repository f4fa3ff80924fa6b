/*
 * Holds the EQ, compressor, clip and limiter sections side by side, passes a new model root on to
 * them and tells its owner when it is destroyed.
 */
#include "gui/master/MasterFxPanel.h"

MasterFxPanel::MasterFxPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model,
                              juce::Component* ownerComponent, bool stepMode)
    : eq (parameters, model, stepMode),
      comp (parameters, model, stepMode),
      clip (parameters, model, stepMode),
      limit (parameters, model, stepMode),
      owner (ownerComponent)
{
    // The list names the base pointer type because the four sections are of different classes.
    for (auto* section : std::initializer_list<juce::Component*> { &eq, &comp, &clip, &limit })
        addAndMakeVisible (section);
}

MasterFxPanel::MasterFxPanel (MasterData& model) : eq (model), comp (model), clip (model), limit (model)
{
    for (auto* section : std::initializer_list<juce::Component*> { &eq, &comp, &clip, &limit })
        addAndMakeVisible (section);
}

void MasterFxPanel::setTree (juce::ValueTree modelRoot)
{
    eq.setTree (modelRoot);
    comp.setTree (modelRoot);
    clip.setTree (modelRoot);
    limit.setTree (modelRoot);
}

MasterFxPanel::~MasterFxPanel()
{
    // The command is posted rather than called, so the owner handles it from the message loop,
    // after this destructor has returned.
    if (auto* o = owner.getComponent())
        o->postCommandMessage (closedCommand);
}

void MasterFxPanel::resized()
{
    auto area = getLocalBounds();
    // The limiter takes everything right of limiterX. EQ and comp have a fixed width, and clip
    // gets what remains before the limiter.
    auto left = area.removeFromLeft (limiterX);
    limit.setBounds (area);

    left.removeFromLeft (margin);
    eq.setBounds (left.removeFromLeft (columnWidth));
    left.removeFromLeft (columnGap);
    comp.setBounds (left.removeFromLeft (columnWidth));
    left.removeFromLeft (columnGap);
    clip.setBounds (left);
}
