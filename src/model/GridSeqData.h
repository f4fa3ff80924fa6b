#pragma once

#include "model/GridPlayPositions.h"
#include "model/KelDataModelBase.h"
#include "model/Relaxed.h"

#include <juce_events/juce_events.h>

#include <array>
#include <vector>

// A block of a grid track's timeline, in steps, end never before start.
struct GridBlock
{
    int start = 0;
    int end = 0;

    bool operator== (const GridBlock& other) const noexcept { return start == other.start && end == other.end; }
};

// One grid pattern: sixteen tracks of blocks, eleven step lanes (plus the
// roll and offset lanes) of 32 steps, and per-track direction, size and mute.
struct GridPatternRecord
{
    static constexpr int numTracks = 16;
    static constexpr int numSteps = 32;
    static constexpr int numLanes = 11;    // "M".."W"

    template <typename T>
    using TrackSteps = std::array<std::array<Relaxed<T>, numSteps>, numTracks>;

    GridPatternRecord() noexcept;

    // Block lists are edited on the message thread only.
    std::array<std::vector<GridBlock>, numTracks> blocks;
    std::array<std::array<Relaxed<bool>, numLanes>, numTracks> laneOn {};
    TrackSteps<float> laneM, laneN, laneO;
    TrackSteps<int> laneY, laneP, laneX;        // laneX holds the stored value - 1
    TrackSteps<float> laneQ, laneR, laneS, laneT, laneU, laneV, laneW;
    std::array<Relaxed<int>, numTracks> dirSizeA {}, dirSizeB {};
    std::array<Relaxed<bool>, numTracks> trackMute {};
    Relaxed<int> soloTrack { -1 };

    // The lane of a step key's letter ("M".."W"), nullptr for the whole-number lanes.
    TrackSteps<float>* realLane (char letter) noexcept;
};

// The grid sequencer's block of the data model: 32 grid patterns, the grid
// bank and pattern, its chainer and settings, kept up to date from the grid
// trees of the state although this version never plays the grid mode.
class GridSeqData : public KelDataModelBase,
                    private juce::MultiTimer
{
public:
    enum TimerId
    {
        reloadBlocksTimer = 0,
        rebuildStepsTimer = 1,
        unusedTimer = 2
    };

    explicit GridSeqData (juce::UndoManager* undoManager);
    ~GridSeqData() override;

    void setRootTree (juce::ValueTree root) { rootTree = root; }

    // One grid key ("Y_…"): settings, bank, pattern, chainer, and the lane
    // values of the current pattern, whichever pattern node holds them.
    void parameterChanged (const juce::String& id, float value) override;

    // Re-reads every pattern's blocks, lane flags and lane values from the tree.
    void rebuildGridSteps();

    // The restore reloads the current pattern's blocks after 100 ms and all
    // patterns after 200 ms, once the restored tree has settled.
    void startRestoreTimers();

    // A block text "row_start_length" read into its row; a row outside the
    // sixteen tracks or any other number of tokens is skipped.
    static void appendBlock (GridPatternRecord& record, const juce::String& text);

    Relaxed<float> hostTempo { 120.0f };
    Relaxed<float> hostTempoInverse { 1.0f / 120.0f };
    Relaxed<int> currentPattern { 0 };
    // The grid pattern a MIDI pattern trigger chose, -1 for none; and the
    // time base of the voices' start delays, which nothing sets yet.
    Relaxed<int> midiSelectedPattern { -1 };
    Relaxed<float> timeBase { 0.0f };
    Relaxed<int> bank { 0 };
    std::array<Relaxed<int>, 4> bankSlots {};
    Relaxed<bool> stepsReloaded { true };
    Relaxed<bool> gridSettingG { false };
    Relaxed<bool> gridSettingB { true };
    Relaxed<int> gridSettingC { 0 };
    Relaxed<int> gridSettingD { 11 };
    Relaxed<float> gridSettingE { 0.5f };
    Relaxed<float> gridSettingF { 0.0f };
    Relaxed<int> gridSettingH { 15 };
    std::array<GridPatternRecord, 32> patterns;
    const juce::Identifier patternNodePrefix { "gridptrn" };
    // The step each track plays, for the block grid's lights.
    GridPlayPositions playPositions;
    Relaxed<bool> chainerOn { false };
    Relaxed<int> chainerStepIncrement { 0 };
    Relaxed<int> chainerStepSize { 0 };
    Relaxed<int> chainerPosition { -1 };
    std::array<Relaxed<int>, 16> chainerPatterns {};   // stored value - 1
    std::array<Relaxed<int>, 16> chainerRepeats {};

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}

private:
    void timerCallback (int timerId) override;
    int selectedPattern() const noexcept;
    void reloadCurrentBlocks();
    void readBlocks (int pattern, const juce::ValueTree& gridTree);
    void readTrackLanes (GridPatternRecord& record, int track, const juce::ValueTree& node);

    juce::ValueTree rootTree;

    JUCE_DECLARE_NON_COPYABLE (GridSeqData)
};
