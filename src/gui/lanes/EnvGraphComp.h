#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The amp envelope of a step track (attack, hold, decay) as a filled outline,
// under the quick panel's AMP knobs. The owner writes the three knob values;
// the outline is rebuilt at once on the message thread, and again whenever
// the graph is resized. Draws through one child path only.
class EnvGraphComp : public juce::Component
{
public:
    static constexpr juce::uint32 lineColour = 0xffd0d0d0;
    static constexpr float lineThickness = 1.3f;

    EnvGraphComp();

    // Values 0..1 (the curve holds anything outside to that range).
    void setEnvelope (float attack, float hold, float decay);

    void resized() override;

    float getAttack() const noexcept { return attack; }
    float getHold() const noexcept { return hold; }
    float getDecay() const noexcept { return decay; }

    // The plot area the outline spans; top and bottom are its y range.
    juce::Rectangle<float> getGraphArea() const noexcept { return graph; }

    // The outline as last built, before it is filled and stroked.
    const juce::Path& getOutline() const noexcept { return outline; }
    int getNumRebuilds() const noexcept { return rebuilds; }

    // The plot area of a width × height graph.
    static juce::Rectangle<float> graphAreaFor (float width, float height) noexcept;

private:
    void rebuildPath();

    float attack = 0.0f, hold = 1.0f, decay = 0.5f;
    juce::Rectangle<float> graph;
    juce::Path outline;
    int rebuilds = 0;
    juce::DrawablePath shape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraphComp)
};
