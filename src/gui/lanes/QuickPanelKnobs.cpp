/*
 * Describes the knobs in one constant table indexed by the Knob enum, and turns a knob's value
 * into the text shown for it. A caller can fetch a row with spec, build the row's full tree key
 * with keyFor, and call the row's text function with the value and the taper table. Small adapters
 * give all those functions one signature, whether the text is made here or by the shared effect
 * and host helpers. No state is kept between calls, so they may come in any order.
 */
#include "gui/lanes/QuickPanelKnobs.h"

#include "core/EffectParamTexts.h"
#include "core/ParamTable.h"
#include "core/ValueTextHelpers.h"
#include "model/ModelKey.h"

#include <cmath>
#include <iterator>

namespace QuickPanelKnobs
{
namespace
{
    using ValueTextHelpers::plusAbove;
    using ValueTextHelpers::truncated;

    juce::String quickGeneral (double number)
    {
        // Six significant digits hide the binary residue of products such as 6641 * 0.1, so
        // callers can scale back by 0.1 or 0.01 and still show 664.1.
        return juce::String (number);
    }

    // exp (ln low + (ln high - ln low) v): the knobs' logarithmic frequency scales.
    double quickLogScale (double low, double high, double v)
    {
        // v = 0 gives low, v = 1 gives high, and halfway gives their geometric mean: 20.05 and
        // 22001 meet at about 664.17. Both bounds must be above zero for the logarithms.
        const double lowLog = std::log (low);
        return std::exp (lowLog + (std::log (high) - lowLog) * v);
    }

    // Tenths below 100 Hz, whole hertz above; the tenth is the float 0.1, as
    // the lofi's own filters print it.
    juce::String quickLofiFilterText (double f)
    {
        // 45.67 becomes 456 tenths and reads "45.6Hz"; 173.64 drops its fraction and reads
        // "173Hz". The float 0.1 is off by about one part in 10^8, too little to show in six
        // digits.
        const double hz = f < 100.0 ? std::floor (f * 10.0) * (double) 0.1f : std::floor (f);
        return quickGeneral (hz) + "Hz";
    }

    // The engine's knob texts that the panel shares: the compressor's come
    // from the host's master compressor texts, which read the same taper
    // table and so print the same numbers.
    juce::String quickHundred (double v, const ParamTaperTable&) { return Text::hundred (v); }
    // The taper argument goes unused in these adapters; it is there so that their addresses fit
    // the table's TextFunction column.
    juce::String quickHundredPercent (double v, const ParamTaperTable&) { return Text::hundredPercent (v); }
    juce::String quickRounded (double v, const ParamTaperTable&) { return Text::roundedHundred (v); }
    juce::String quickTruncated (double v, const ParamTaperTable&) { return Text::truncatedHundred (v); }
    juce::String quickTune (double v, const ParamTaperTable&) { return Text::tune (v); }
    juce::String quickFine (double v, const ParamTaperTable&) { return Text::fine (v); }
    juce::String quickPan (double v, const ParamTaperTable&) { return Text::pan (v); }
    juce::String quickCutoff (double v, const ParamTaperTable&) { return Text::cutoff (v); }
    juce::String quickCentre (double v, const ParamTaperTable&) { return Text::centre (v); }
    juce::String quickTilt (double v, const ParamTaperTable&) { return Text::tilt (v); }
    juce::String quickQ (double v, const ParamTaperTable&) { return Text::q (v); }
    juce::String quickHighPass (double v, const ParamTaperTable&) { return Text::highPass (v); }
    juce::String quickLowPass (double v, const ParamTaperTable&) { return Text::lowPass (v); }
    juce::String quickSampleRate (double v, const ParamTaperTable&) { return EffectParamText::sampleRateText (v); }
    juce::String quickBitDepth (double v, const ParamTaperTable&) { return EffectParamText::bitDepthText (v); }
    juce::String quickDriveGain (double v, const ParamTaperTable&) { return EffectParamText::gainDbText (v); }

    // The host texts take a float, so the knob's double is narrowed first. Of these six, ratio,
    // attack and release pass the taper on, so those three need a valid table.
    juce::String quickThreshold (double v, const ParamTaperTable&) { return HostParamText::compThresholdText ((float) v, 0); }
    juce::String quickRatio (double v, const ParamTaperTable& taper) { return HostParamText::compRatioText ((float) v, taper); }
    juce::String quickCompAttack (double v, const ParamTaperTable& taper) { return HostParamText::compAttackText ((float) v, taper); }
    juce::String quickCompRelease (double v, const ParamTaperTable& taper) { return HostParamText::compReleaseText ((float) v, taper); }
    juce::String quickCompGain (double v, const ParamTaperTable&) { return HostParamText::gainDbText ((float) v, 0); }
    juce::String quickCompMix (double v, const ParamTaperTable&) { return HostParamText::mixPercentText ((float) v, 0); }

    // Rows must stand in the order of the Knob enum, because spec indexes by it; two swapped rows
    // would still compile, but each knob would edit the other's property. Captions repeat ("Mix"
    // appears three times), so the key tail is what tells knobs apart. The bipolar rows all have
    // their default at the middle of their range. Level runs to 1.5, so its text reaches 150, and
    // only Tune has a step, of one semitone.
    const Spec quickKnobSpecs[] = {
        { "Tune",      "F_h",   -24.0, 24.0, 1.0, 0.0f,    true,  quickTune,           "Controls the transpose (+/- 24 semitones)" },
        { "Fine",      "F_i",   -1.0,  1.0,  0.0, 0.0f,    true,  quickFine,           "Controls the detune (+/- 100 cents)" },
        { "Chance",    "B_h",   0.0,   1.0,  0.0, 1.0f,    false, quickHundredPercent, "Controls the trigger probability" },
        { "Rvrs Prob", "C_h",   0.0,   1.0,  0.0, 1.0f,    false, quickHundredPercent, "Controls the reverse probability" },
        { "Attack",    "I_h",   0.0,   1.0,  0.0, 0.0f,    false, quickHundred,        "Controls the attack time of the amp envelope" },
        { "Hold",      "I_i",   0.0,   1.0,  0.0, 1.0f,    false, quickHundred,        "Controls the hold time of the amp envelope" },
        { "Decay",     "I_j",   0.0,   1.0,  0.0, 0.5f,    false, quickHundred,        "Controls the decay time of the amp envelope" },
        { "Pan",       "G_h",   0.0,   1.0,  0.0, 0.5f,    true,  quickPan,            "Adjusts the stereo position" },
        { "Level",     "A_h",   0.0,   1.5,  0.0, 1.0f,    false, quickHundred,        "Controls the amp level" },
        { "Cutoff",    "H_h",   0.0,   1.0,  0.0, 1.0f,    false, quickCutoff,         "Controls the cutoff frequency" },
        { "Reso",      "H_i",   0.0,   1.0,  0.0, 0.0f,    false, quickHundred,        "Controls the resonant level" },
        { "Drive",     "H_j",   0.0,   1.0,  0.0, 0.0f,    false, quickHundred,        "Controls the drive amount" },
        { "S-Delay",   "J_h",   0.0,   1.0,  0.0, 0.0f,    false, quickHundred,        "Controls the delay send level" },
        { "S-Reverb",  "K_h",   0.0,   1.0,  0.0, 0.0f,    false, quickHundred,        "Controls the reverb send level" },
        { "Center",    "R_A_b", 0.0,   1.0,  0.0, 0.5f,    false, quickCentre,         "Sets the center frequency" },
        { "Tilt",      "R_A_c", 0.0,   1.0,  0.0, 0.5f,    true,  quickTilt,           "Controls the tilt" },
        { "Q",         "R_A_d", 0.0,   1.0,  0.0, 0.5f,    false, quickQ,              "Sets the Q factor" },
        { "Thresh",    "R_B_b", 0.0,   1.0,  0.0, 0.8728f, false, quickThreshold,      "Sets the threshold level" },
        { "Ratio",     "R_B_c", 0.0,   1.0,  0.0, 0.552f,  false, quickRatio,          "Sets the ratio" },
        { "Attack",    "R_B_d", 0.0,   1.0,  0.0, 0.15f,   false, quickCompAttack,     "Sets the attack time" },
        { "Release",   "R_B_e", 0.0,   1.0,  0.0, 0.43f,   false, quickCompRelease,    "Sets the release time" },
        { "Gain",      "R_B_f", 0.0,   1.0,  0.0, 0.5f,    true,  quickCompGain,       "Sets the output gain" },
        { "Mix",       "R_B_g", 0.0,   1.0,  0.0, 1.0f,    false, quickCompMix,        "Adjusts the output mix balance" },
        { "SR",        "R_C_b", 0.0,   1.0,  0.0, 1.0f,    false, quickSampleRate,     "Sets the sampling rate" },
        { "Bit",       "R_C_c", 0.0,   1.0,  0.0, 1.0f,    false, quickBitDepth,       "Sets the bit depth" },
        { "Quality",   "R_C_d", 0.0,   1.0,  0.0, 1.0f,    false, quickRounded,        "Sets the quality of the bit reduction" },
        { "Mix",       "R_C_e", 0.0,   1.0,  0.0, 1.0f,    false, quickRounded,        "Adjusts the output mix balance" },
        { "HP",        "R_C_f", 0.0,   1.0,  0.0, 0.0f,    false, quickHighPass,       "Sets the highpass cutoff" },
        { "LP",        "R_C_g", 0.0,   1.0,  0.0, 1.0f,    false, quickLowPass,        "Sets the lowpass cutoff" },
        { "Drive",     "R_D_b", 0.0,   1.0,  0.0, 0.0f,    false, quickRounded,        "Sets the drive level" },
        { "Gain",      "R_D_c", 0.0,   1.0,  0.0, 0.5f,    true,  quickDriveGain,      "Adjusts the output gain" },
        { "Mix",       "R_D_d", 0.0,   1.0,  0.0, 1.0f,    false, quickTruncated,      "Adjusts the output mix balance" },
    };

    // Catches a row added or dropped without its enum entry, but not a wrong order.
    static_assert (std::size (quickKnobSpecs) == numKnobs);
} // namespace

const Spec& spec (int knob) noexcept
{
    // Negative numbers and numKnobs itself both fail this test, so the index stays inside the
    // table. The returned reference is to static data and needs no owner.
    return quickKnobSpecs[juce::isPositiveAndBelow (knob, (int) numKnobs) ? knob : 0];
}

juce::String keyFor (int track, const char* tail)
{
    // A wrong track number still yields a valid key, that of the nearest track: 7 gives the key of
    // track 4.
    return ModelKeys::trackKey (juce::jlimit (0, 4, track), tail);
}

//==============================================================================
namespace Text
{
    // The three roundings differ within a step: 0.567 reads 56 here and in truncatedHundred, but
    // 57 in roundedHundred. Below zero, floor would move away from zero while truncation would
    // not.
    juce::String hundred (double v)          { return quickGeneral (std::floor (100.0 * v)); }
    juce::String hundredPercent (double v)   { return hundred (v) + "%"; }
    // nearbyint follows the current rounding mode, by default ties to even: 0.125 gives 12.5 and
    // then 12, while 0.375 gives 37.5 and then 38.
    juce::String roundedHundred (double v)   { return juce::String (truncated (std::nearbyint (100.0 * v))); }
    juce::String truncatedHundred (double v) { return juce::String (truncated (100.0 * v)); }

    juce::String tune (double v)
    {
        // The plus is asked for only above zero; a negative number brings its own minus from the
        // conversion.
        return plusAbove (v > 0.0) + quickGeneral (std::floor (v)) + " st";
    }

    juce::String fine (double v)
    {
        // floor goes down on both sides of zero, so 0.125 reads "+12 ct" but -0.125 reads "-13
        // ct".
        return plusAbove (v > 0.0) + quickGeneral (std::floor (100.0 * v)) + " ct";
    }

    juce::String pan (double v)
    {
        // An exact comparison works for the default, since 0.5 has an exact binary form. Values
        // next to it fall through and read as a side with a small number.
        if (v == 0.5)
            return "C";

        // The distance from the centre is scaled to 0..100 and made positive before floor, so both
        // sides round towards the centre: 0.25 reads "L: 50" and 0.75 reads "R: 50".
        return juce::String (v < 0.5 ? "L: " : "R: ") + quickGeneral (std::floor (std::abs (200.0 * v - 100.0)));
    }

    juce::String cutoff (double v)
    {
        // The top bound lies a little above 22000, so a tiny error in exp cannot push the full
        // setting down a step; it reads "22 kHz".
        const double f = quickLogScale (20.05, 22001.0, v);

        // Below 1 kHz the text keeps tenths: the middle setting, about 664.17 Hz, reads "664.1
        // Hz".
        if (f < 1000.0)
            return quickGeneral (std::floor (10.0 * f) * 0.1) + " Hz";

        // Dividing by ten before floor leaves two decimals of a kilohertz: 12345 Hz becomes 1234,
        // then "12.34 kHz".
        return quickGeneral (std::floor (0.1 * f) * 0.01) + " kHz";
    }

    juce::String centre (double v)
    {
        // The middle setting is about 600.5 Hz. There is no kilohertz form here; even the top of
        // the range with its tenth needs just six digits, so the number text can hold it.
        const double f = quickLogScale (30.05, 12000.1, v);
        return quickGeneral (f < 100.0 ? std::floor (100.0 * f) * 0.01 : std::floor (10.0 * f) * 0.1) + " Hz";
    }

    juce::String tilt (double v)
    {
        // The exact centre gets one line without signs; other values give two lines.
        if (v == 0.5)
            return "0 dB";

        if (v > 0.5)
        {
            // 240 v - 120 counts tenths of a decibel, so 0.75 gives 60 and reads 6, and the full
            // setting reads 12. The newline halves the line height that fittedTextSize works with.
            const auto d = quickGeneral (std::floor (240.0 * v - 120.0) * 0.1);
            return "Hi +" + d + "\nLo -" + d;
        }

        // The terms are swapped to keep the amount positive, so floor rounds towards zero as in
        // the upper half and the signs come from the text alone.
        const auto d = quickGeneral (std::floor (120.0 - 240.0 * v) * 0.1);
        return "Hi -" + d + "\nLo +" + d;
    }

    juce::String q (double v)
    {
        // Q is linear in the knob, unlike the frequencies: 0.3 gives 0.536, cut to 0.53.
        return quickGeneral (std::floor ((0.52 * v + 0.38) * 100.0) * 0.01);
    }

    // This range crosses 100 Hz, so both forms occur: tenths near the bottom, and "173Hz" at the
    // middle.
    juce::String highPass (double v) { return quickLofiFilterText (quickLogScale (20.1, 1500.1, v)); }
    // The low bound is already above 100 Hz, so the whole range reads in whole hertz; the middle
    // is "1449Hz".
    juce::String lowPass (double v)  { return quickLofiFilterText (quickLogScale (100.1, 21001.0, v)); }
} // namespace Text
} // namespace QuickPanelKnobs
