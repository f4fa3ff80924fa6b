#pragma once

#include "dsp/KelOdDist.h"
#include "dsp/TiltEq.h"
#include "engine/CompressorFx.h"
#include "engine/LofiFx.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;

// The effect chain of one step track: tilt EQ, compressor, lofi and drive,
// each switched on or off and run in the order the user arranged, with the
// switches, values and order of the pattern that is playing. The step engine
// runs it on the track's pair right after the sampler.
class StepMode_UnitFx final : public juce::dsp::ProcessorBase
{
public:
    enum Stage { tiltStage = 0, compStage, lofiStage, driveStage };
    using Order = std::array<int, 4>;

    StepMode_UnitFx (int trackIndex, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    // Reads the playing pattern's settings, then runs the stages in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // The start of every process: copies the playing pattern's order,
    // switches and the values of every stage that is on.
    void updateParameters() noexcept;

    int getUnitIndex() const noexcept { return unitIndex; }
    const Order& getOrder() const noexcept { return order; }

private:
    void processStage (int stage, const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    const int unitIndex;
    Order order { { tiltStage, compStage, lofiStage, driveStage } };

    bool tiltOn = false;
    TiltEq tilt;
    bool compOn = false;
    CompressorFx comp;
    bool lofiOn = false;
    LofiFx lofi;
    bool driveOn = false;
    KelOdDist drive;

    MasterData& masterData;

    // The compressor's and the lofi stage's dry FIFO: they run one after the
    // other and each empties it again, so one block serves both.
    juce::AudioBuffer<float> workBlock;
};
