/*
 * Holds the grid patterns' steps, blocks and settings in plain arrays and keeps them in line with
 * the parameters and the model tree. A parameter change writes straight into the current pattern
 * or setting, except for blocks, which a short timer reloads from the tree. The rebuild functions
 * read the tree itself, for one pattern's blocks or for all patterns, and raise stepsReloaded when
 * done. The current pattern is cached, so it has to be recomputed whenever the bank or a bank's
 * slot changes.
 */
#include "model/GridSeqData.h"

#include "core/OutsideNumber.h"

#include "model/ModelKey.h"
#include "model/ModelValues.h"

#include <limits>

using ModelValues::toFlag;
using ModelValues::toInt;

namespace
{
constexpr int gridTracks = GridPatternRecord::numTracks;
constexpr int gridSteps = GridPatternRecord::numSteps;
constexpr int gridLanes = GridPatternRecord::numLanes;
constexpr int gridLanesWithSteps = 13;   // "M".."Y"

// The number at the start of a text, whole, 0 when there is none; a
// tampered state's long digit runs saturate.
int leadingInt (const juce::String& text) noexcept
{
    return OutsideNumber::toInt (text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
}

float realOf (const juce::var& value) noexcept
{
    return (float) value.toString().getDoubleValue();
}

// The number in a key's last two characters, read as the tree texts are:
// its leading integer, 0 when there is none.
int trailingNumber (const ModelKey& key) noexcept
{
    const char text[] = { key.at (key.length() - 2), key.at (key.length() - 1), 0 };
    return leadingInt (juce::String (text));
}

template <typename T, size_t N>
void fill (std::array<std::array<Relaxed<T>, N>, gridTracks>& lane, T value) noexcept
{
    for (auto& track : lane)
        for (auto& step : track)
            step = value;
}

// A lane or lane-flag key of one grid track node: "Y_<L>_<T>_<nn>", exactly.
struct GridStepKey
{
    char lane = 0;
    int track = -1;
    int number = 0;

    static GridStepKey parse (const juce::Identifier& name) noexcept
    {
        const ModelKey key (name.toString());
        GridStepKey result;

        // A name that fails any test keeps track -1, which equals no track index, so the reader
        // skips it.
        if (key.length() != 8 || key.at (0) != 'Y' || key.at (1) != '_' || key.at (3) != '_' || key.at (5) != '_'
            || ! juce::CharacterFunctions::isDigit (key.at (6)) || ! juce::CharacterFunctions::isDigit (key.at (7)))
            return result;

        result.lane = key.at (2);
        result.track = key.gridTrackAt (4);
        // The digits '2' and '5' give 25; the numbering starts at 10, so as a step this is index
        // 15.
        result.number = (key.at (6) - '0') * 10 + (key.at (7) - '0');
        return result;
    }
};
} // namespace

//==============================================================================
GridPatternRecord::GridPatternRecord() noexcept
{
    // Lanes not filled here keep the values of their declarations.
    fill (laneM, 0.79f);
    fill (laneN, 1.0f);
    fill (laneO, 1.0f);
    fill (laneS, 1.0f);
    fill (laneT, 0.5f);
    fill (laneU, 0.5f);
    for (auto& a : dirSizeA)
        a = 15;
}

GridPatternRecord::TrackSteps<float>* GridPatternRecord::realLane (char letter) noexcept
{
    // Null marks a lane that is not stored as real numbers, such as 'P', 'X' and 'Y'; callers rely
    // on it to treat those separately.
    switch (letter)
    {
        case 'M': return &laneM;
        case 'N': return &laneN;
        case 'O': return &laneO;
        case 'Q': return &laneQ;
        case 'R': return &laneR;
        case 'S': return &laneS;
        case 'T': return &laneT;
        case 'U': return &laneU;
        case 'V': return &laneV;
        case 'W': return &laneW;
        default:  return nullptr;
    }
}

//==============================================================================
GridSeqData::GridSeqData (juce::UndoManager* um) : KelDataModelBase (um) {}

GridSeqData::~GridSeqData()
{
    // Stopped first, so no callback can run on an object whose members are being destroyed.
    stopTimer (reloadBlocksTimer);
    stopTimer (rebuildStepsTimer);
}

int GridSeqData::selectedPattern() const noexcept
{
    // Read once, so the slot looked up and the offset added below belong to the same bank.
    const int b = bank;
    // Bank 2 with slot 5 gives 5 + 8 × 2 = 21. The inner limit guards the array index, the outer
    // one the resulting pattern.
    return juce::jlimit (0, 31, bankSlots[(size_t) juce::jlimit (0, 3, b)] + 8 * b);
}

void GridSeqData::parameterChanged (const juce::String& id, float v)
{
    const ModelKey key (id);
    // The third character selects what changed, and its case matters: 'G' reloads blocks while 'g'
    // is a setting.
    const char c = key.at (2);

    if (c == 'G')
    {
        // Starting the timer again restarts its wait, so a burst of block changes ends in a single
        // reload 5 ms after the last one.
        startTimer (reloadBlocksTimer, 5);
        return;
    }

    if (c >= 'M' && c <= 'Y')
    {
        const int t = key.gridTrackAt (4);
        if (t < 0)
            return;

        // Suffix 10 is step 0 and 25 is step 15. A number out of range is held to the nearest
        // step, whereas a lane flag out of range is dropped.
        const int s = juce::jlimit (0, gridSteps - 1, trailingNumber (key) - 10);
        // Only the current pattern is written; the others change through the rebuild from the
        // tree.
        auto& record = patterns[(size_t) currentPattern.load()];

        if (auto* lane = record.realLane (c))
            (*lane)[(size_t) t][(size_t) s] = v;
        else if (c == 'P')
            record.laneP[(size_t) t][(size_t) s] = toInt (v);
        else if (c == 'Y')
            record.laneY[(size_t) t][(size_t) s] = toInt (v);
        else if (c == 'X')
            record.laneX[(size_t) t][(size_t) s] = toInt (v) - 1;
        return;
    }

    if (c == 'Z')
    {
        const int t = key.gridTrackAt (4);
        // The suffix picks the lane here, not the step: 10 is the first lane's flag.
        const int k = trailingNumber (key) - 10;
        if (t >= 0 && juce::isPositiveAndBelow (k, gridLanes))
            patterns[(size_t) currentPattern.load()].laneOn[(size_t) t][(size_t) k] = toFlag (v);
        return;
    }

    switch (c)
    {
        case 'b': gridSettingB = toFlag (v); break;
        case 'c': gridSettingC = toInt (v); break;
        case 'd': gridSettingD = toInt (v); break;
        case 'e': gridSettingE = v; break;
        case 'f': gridSettingF = v; break;
        case 'g': gridSettingG = toFlag (v); break;
        case 'h': gridSettingH = toInt (v); break;
        // The value is not used; the change itself is the signal.
        case 'i': stepsReloaded = true; break;

        // 'k' is the bank and 'l' to 'o' are the slots chosen in banks 0 to 3, so 'n' writes
        // bankSlots[2].
        case 'k':
        case 'l': case 'm': case 'n': case 'o':
            if (c == 'k')
                bank = toInt (v);
            else
                bankSlots[(size_t) (c - 'l')] = toInt (v);

            // Computed after the new value is stored and without waiting for the timer, so that
            // lane values arriving next go to the newly selected pattern.
            currentPattern = selectedPattern();
            startTimer (reloadBlocksTimer, 5);
            break;

        case 'p': chainerOn = toFlag (v); break;
        case 'q': chainerStepIncrement = toInt (v); break;
        case 'r': chainerStepSize = toInt (v); break;

        case 's':
        case 't':
            // Suffixes 10 to 25 address the sixteen chainer entries; others are ignored. The
            // pattern is stored one lower than its parameter, so a value of 0 is kept as -1.
            if (const int i = trailingNumber (key) - 10; juce::isPositiveAndBelow (i, 16))
            {
                if (c == 's')
                    chainerPatterns[(size_t) i] = toInt (v) - 1;
                else
                    chainerRepeats[(size_t) i] = toInt (v);
            }
            break;

        default:
            break;
    }
}

void GridSeqData::appendBlock (GridPatternRecord& record, const juce::String& text)
{
    // The text "3_8_4" is row 3, start 8 and length 4, stored as a block from 8 to 12. A text
    // without exactly three parts adds nothing.
    juce::StringArray tokens;
    tokens.addTokens (text, "_", "\"");
    if (tokens.size() != 3)
        return;

    const int row = leadingInt (tokens[0]);
    if (! juce::isPositiveAndBelow (row, gridTracks))
        return;

    // A tampered length must not wrap the end below the start.
    const int start = leadingInt (tokens[1]);
    // The sum is made in 64 bits, so it cannot overflow before it is limited. Start 8 with length
    // -3 ends at 8, an empty block, and a sum too large for an int stops at the largest int.
    const auto end = juce::jlimit<juce::int64> (start, std::numeric_limits<int>::max(),
                                                 (juce::int64) start + leadingInt (tokens[2]));
    record.blocks[(size_t) row].push_back ({ start, (int) end });
}

void GridSeqData::readBlocks (int pattern, const juce::ValueTree& gridTree)
{
    // The lists are emptied first because appendBlock only adds; without this each reload would
    // double the blocks.
    auto& record = patterns[(size_t) pattern];
    for (auto& list : record.blocks)
        list.clear();

    // A missing node has no properties, so the pattern is left without blocks.
    const auto node = gridTree.getChildWithName ("gridptrnmaintree")
                          .getChildWithName (patternNodePrefix.toString() + juce::String (pattern + 1));

    for (int i = 0; i < node.getNumProperties(); ++i)
        appendBlock (record, node[node.getPropertyName (i)].toString());
}

void GridSeqData::reloadCurrentBlocks()
{
    readBlocks (selectedPattern(), rootTree.getChildWithName ("gridtree"));
    stepsReloaded = true;
}

void GridSeqData::readTrackLanes (GridPatternRecord& record, int t, const juce::ValueTree& node)
{
    // One pass over the node's properties instead of a lookup per key; a key
    // counts only in its exact form, so the result is that of the lookups.
    std::array<const juce::var*, gridLanes> flags {};
    // The pointers lead into the node's own properties, so the node must not be changed before the
    // values are read below. Null means the key is missing.
    std::array<std::array<const juce::var*, gridSteps>, gridLanesWithSteps> steps {};

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        const auto key = GridStepKey::parse (name);
        // Keys of another track can stand in the node without effect.
        if (key.track != t)
            continue;

        if (key.lane == 'Z' && key.number >= 10 && key.number < 10 + gridLanes)
            flags[(size_t) (key.number - 10)] = node.getPropertyPointer (name);
        else if (key.lane >= 'M' && key.lane <= 'Y' && key.number >= 10 && key.number < 10 + gridSteps)
            steps[(size_t) (key.lane - 'M')][(size_t) (key.number - 10)] = node.getPropertyPointer (name);
    }

    // Only the number 1 switches a lane on; a missing flag or any other number leaves it off.
    for (size_t k = 0; k < (size_t) gridLanes; ++k)
        record.laneOn[(size_t) t][k] = flags[k] != nullptr && leadingInt (flags[k]->toString()) == 1;

    // Missing values: the lanes' own defaults, except that the pan-like lanes
    // "T" and "U" read 0 here although a new record holds 0.5.
    static constexpr float realDefaults[] = { 0.79f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

    for (size_t s = 0; s < (size_t) gridSteps; ++s)
    {
        const auto value = [&] (char lane) { return steps[(size_t) (lane - 'M')][s]; };
        const auto whole = [&] (char lane, int fallback) { auto* v = value (lane); return v != nullptr ? leadingInt (v->toString()) : fallback; };

        record.laneY[(size_t) t][s] = whole ('Y', 0);
        // The text counts from 1: "4" is stored as 3, a missing value as 0, and "0" is held at 0
        // instead of going negative.
        record.laneX[(size_t) t][s] = juce::jmax (whole ('X', 1) - 1, 0);
        record.laneP[(size_t) t][s] = whole ('P', 0);

        for (char lane = 'M'; lane <= 'W'; ++lane)
        {
            // 'P' lies inside this letter range but is no real lane, so it is skipped here; its
            // entry in realDefaults only keeps the table aligned with the letters.
            if (auto* target = record.realLane (lane))
            {
                const auto* v = value (lane);
                (*target)[(size_t) t][s] = v != nullptr ? realOf (*v) : realDefaults[lane - 'M'];
            }
        }
    }
}

void GridSeqData::rebuildGridSteps()
{
    const auto gridTree = rootTree.getChildWithName ("gridtree");
    const auto stepTree = gridTree.getChildWithName ("gridsteptree");

    if (gridTree.isValid())
    {
        for (int p = 0; p < (int) patterns.size(); ++p)
        {
            // Also reads the blocks, so this rebuild covers what reloadCurrentBlocks does, for
            // each pattern.
            readBlocks (p, gridTree);

            const auto nodeName = "ptrntree" + juce::String (p + 1);
            for (int t = 0; t < gridTracks; ++t)
            {
                const auto node = stepTree.getChildWithName ("trktree" + juce::String (t + 1)).getChildWithName (nodeName);
                if (node.isValid())
                    readTrackLanes (patterns[(size_t) p], t, node);
            }
        }
    }

    // Raised even when there is no grid tree and nothing was read.
    stepsReloaded = true;
}

void GridSeqData::startRestoreTimers()
{
    // The selected pattern's blocks come back first; the full rebuild follows 100 ms later and
    // reads them once more with everything else.
    startTimer (reloadBlocksTimer, 100);
    startTimer (rebuildStepsTimer, 200);
}

void GridSeqData::timerCallback (int timerId)
{
    // These timers repeat by nature; stopping the timer before the work makes each start run its
    // job once.
    stopTimer (timerId);

    switch (timerId)
    {
        case reloadBlocksTimer: reloadCurrentBlocks(); break;
        case rebuildStepsTimer: rebuildGridSteps(); break;
        default:                break;
    }
}
