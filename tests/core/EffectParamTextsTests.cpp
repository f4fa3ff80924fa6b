/*
 * Pins the texts that effect knobs show, with one table of text functions and another of knob
 * defaults. Each row of effectTextCases holds a function, a knob position and the exact string
 * expected, and the same rows serve to count how many functions are covered. The
 * EffectKnobDefaults tests then check which label and which of these functions defaultKnob returns
 * for an effect type and knob, including numbers out of range.
 */
#include "core/EffectParamTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// function holds the name of text as a string. It labels failures and is what the coverage test
// counts.
struct EffectTextCase
{
    const char* function;
    EffectParamText::TextFunction text;
    // Knob position from 0 to 1, not the displayed value: gainDbText maps 0.25 to -12 + 24 * 0.25
    // = -6 dB.
    double x;
    // Compared character by character, so spacing counts: chorusRateText gives two spaces in "0.1
    // Hz", while flangerRateText gives none in "10.01Hz". The sign counts too: gainDbText shows "0
    // dB" at exactly 0.5 but "+0 dB" at 0.5001, where the value is just above zero and rounds to
    // it.
    const char* expected;
};

// Expands to the first two members of a row, the name as a string and the function itself, so the
// two can't drift apart.
#define EFFECT_TEXT(name) #name, EffectParamText::name

// The frequency shift's taper ends at 0.99896, so the top of its range is
// 1000.06 Hz and reads as a whole kilohertz.
const EffectTextCase effectTextCases[] = {
    { EFFECT_TEXT (percentText), 0.0, "0" },
    { EFFECT_TEXT (percentText), 0.5, "50" },
    { EFFECT_TEXT (percentText), 1.0, "100" },
    { EFFECT_TEXT (offsetPercentText), 0.0, "-30%" },
    { EFFECT_TEXT (offsetPercentText), 0.5, "0%" },
    { EFFECT_TEXT (offsetPercentText), 1.0, "+30%" },
    { EFFECT_TEXT (bipolarPercentText), 0.0, "-100%" },
    { EFFECT_TEXT (bipolarPercentText), 0.5, "0%" },
    { EFFECT_TEXT (bipolarPercentText), 1.0, "+100%" },
    { EFFECT_TEXT (gainDbText), 0.0, "-12 dB" },
    { EFFECT_TEXT (gainDbText), 0.25, "-6 dB" },
    { EFFECT_TEXT (gainDbText), 0.5, "0 dB" },
    { EFFECT_TEXT (gainDbText), 0.5001, "+0 dB" },
    { EFFECT_TEXT (gainDbText), 1.0, "+12 dB" },
    { EFFECT_TEXT (chorusRateText), 0.0, "0.1  Hz" },
    { EFFECT_TEXT (chorusRateText), 0.5, "0.64 Hz" },
    { EFFECT_TEXT (chorusRateText), 1.0, "5.01 Hz" },
    { EFFECT_TEXT (flangerRateText), 0.0, "0.05 Hz" },
    { EFFECT_TEXT (flangerRateText), 0.5, "0.59 Hz" },
    { EFFECT_TEXT (flangerRateText), 1.0, "10.01Hz" },
    { EFFECT_TEXT (tiltToneText), 0.0, "LP 100" },
    { EFFECT_TEXT (tiltToneText), 0.25, "LP 50" },
    { EFFECT_TEXT (tiltToneText), 0.5, "-" },
    { EFFECT_TEXT (tiltToneText), 1.0, "HP 100" },
    { EFFECT_TEXT (svfMorphText), 0.0, "LP100|BP0" },
    { EFFECT_TEXT (svfMorphText), 0.25, "LP50|BP50" },
    { EFFECT_TEXT (svfMorphText), 0.5, "HP 0|BP 100" },
    { EFFECT_TEXT (svfMorphText), 1.0, "HP 100|BP 0" },
    { EFFECT_TEXT (formantVowelText), 0.0, "A" },
    { EFFECT_TEXT (formantVowelText), 0.2, "E" },
    { EFFECT_TEXT (formantVowelText), 0.5, "I" },
    { EFFECT_TEXT (formantVowelText), 0.7, "O" },
    { EFFECT_TEXT (formantVowelText), 0.9, "U" },
    { EFFECT_TEXT (formantVowelText), 1.0, "U" },
    { EFFECT_TEXT (formantCharText), 0.0, "Men" },
    { EFFECT_TEXT (formantCharText), 0.5, "Women" },
    { EFFECT_TEXT (formantCharText), 1.0, "Children" },
    { EFFECT_TEXT (bitDepthText), 0.0, "1 Bit" },
    { EFFECT_TEXT (bitDepthText), 1.0, "16 Bit" },
    { EFFECT_TEXT (sampleRateText), 0.25, "458.2 Hz" },
    { EFFECT_TEXT (sampleRateText), 1.0, "44.1 kHz" },
    { EFFECT_TEXT (ringFreqText), 0.0, "1 Hz" },
    { EFFECT_TEXT (ringFreqText), 1.0, "10 kHz" },
    { EFFECT_TEXT (freqShiftText), 0.0, "-1kHz" },
    { EFFECT_TEXT (freqShiftText), 0.001, "-993.7Hz" },
    { EFFECT_TEXT (freqShiftText), 0.49, "-4.25Hz" },
    { EFFECT_TEXT (freqShiftText), 0.5, "0 Hz" },
    { EFFECT_TEXT (freqShiftText), 0.51, "+4.25Hz" },
    { EFFECT_TEXT (freqShiftText), 1.0, "+1kHz" },
    { EFFECT_TEXT (freqShiftFineText), 0.0, "-50 Hz" },
    { EFFECT_TEXT (freqShiftFineText), 0.5, "0 Hz" },
    { EFFECT_TEXT (freqShiftFineText), 1.0, "+50 Hz" },
    { EFFECT_TEXT (playSpeedText), 0.0, "x0.25" },
    { EFFECT_TEXT (playSpeedText), 0.5, "x1.0" },
    { EFFECT_TEXT (playSpeedText), 0.75, "x2.5" },
    { EFFECT_TEXT (playSpeedText), 1.0, "x4" },
};

#undef EFFECT_TEXT
} // namespace

TEST (EffectParamText, MatchesTheKnobDisplay)
{
    for (const auto& c : effectTextCases)
        EXPECT_EQ (c.text (c.x), juce::String (c.expected)) << c.function << " at " << c.x;
}

TEST (EffectParamText, EveryFunctionIsCovered)
{
    // A set keeps each name once, however many rows a function has.
    std::set<std::string> covered;
    for (const auto& c : effectTextCases)
        covered.insert (c.function);

    // The number is kept by hand. A new text function needs rows in the table and a higher count
    // here, as this test sees only the functions the table lists.
    EXPECT_EQ (covered.size(), 16u);
}

TEST (EffectKnobDefaults, GiveEachTypesLabelsAndTexts)
{
    // Types and knobs are numbered from 1, with four knobs to a type. The label and the text
    // function are set separately, so "Gain" goes with gainDbText for type 6, percentText for type
    // 8 and tiltToneText for type 11.
    struct KnobCase { int type, knob; const char* label; EffectParamText::TextFunction text; };
    using namespace EffectParamText;

    // A selection of pairs rather than the full grid. Rows with "--" and percentText are knobs a
    // valid type leaves unused.
    const KnobCase cases[] = {
        { 1, 1, "--", percentText },            { 1, 4, "--", percentText },
        { 2, 1, "Time", percentText },          { 2, 2, "Offset", offsetPercentText },
        { 2, 4, "Tone", tiltToneText },         { 3, 1, "Rate", chorusRateText },
        { 4, 1, "Rate", flangerRateText },      { 4, 4, "FDBK", percentText },
        { 6, 2, "Depath", percentText },        { 6, 4, "Gain", gainDbText },
        { 7, 3, "Morph", svfMorphText },        { 8, 1, "Vowel", formantVowelText },
        { 8, 2, "Char", formantCharText },      { 8, 4, "Gain", percentText },
        { 9, 1, "Bit", bitDepthText },          { 9, 2, "SR", sampleRateText },
        { 10, 2, "Gain", gainDbText },          { 10, 3, "--", percentText },
        { 11, 4, "Gain", tiltToneText },        { 12, 1, "Freq", ringFreqText },
        { 12, 2, "Fine", bipolarPercentText },  { 12, 4, "--", percentText },
        { 13, 1, "Freq", freqShiftText },       { 13, 2, "Fine", freqShiftFineText },
        { 13, 3, "LR Offset", bipolarPercentText }, { 14, 3, "Dump", percentText },
        { 14, 4, "Gain", gainDbText },          { 15, 1, "Time", percentText },
        { 15, 2, "--", percentText },           { 16, 2, "Play Spd", playSpeedText },
        { 17, 1, "Duration", percentText },     { 17, 4, "Tone", tiltToneText },
        { 18, 3, "--", percentText },           { 18, 4, "Vol", percentText },
    };

    for (auto c : cases)
    {
        const auto& knob = defaultKnob (c.type, c.knob);
        EXPECT_STREQ (knob.label, c.label) << "type " << c.type << " knob " << c.knob;
        // Compares function pointers, so another function that happened to give the same text
        // would still fail.
        EXPECT_EQ (knob.text, c.text) << "type " << c.type << " knob " << c.knob;
    }
}

TEST (EffectKnobDefaults, OutOfRangeTypesAndKnobsReadAsUnused)
{
    // The valid range is types 1 to 18 and knobs 1 to 4; the pairs step just outside each end, and
    // the last is negative in both. The first entry spells out std::pair so that the list's type
    // can be deduced for the rest.
    for (auto [type, knob] : { std::pair { 0, 1 }, { 19, 1 }, { 2, 0 }, { 2, 5 }, { -1, -1 } })
    {
        // The fallback is the same as for an unused knob, so a caller gets a usable label and text
        // function without checking the range first.
        EXPECT_STREQ (EffectParamText::defaultKnob (type, knob).label, "--");
        EXPECT_EQ (EffectParamText::defaultKnob (type, knob).text, EffectParamText::percentText);
    }
}
