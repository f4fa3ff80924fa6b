// The quick panel's controls: what a fresh track shows and stores, the value
// texts, the power switches, the step-control visibility rule, which keys a
// track's panel touches, and how knob moves reach the displays.
#include "gui/lanes/QuickPanelTestHelpers.h"

#include "core/ParamTable.h"
#include "gui/look/KelFonts.h"

#include <set>
#include <vector>

using namespace quicktest;
namespace qk = QuickPanelKnobs;

namespace
{
// Collects the name of each property that changes anywhere under a tree, as "type/property". A
// juce::ValueTree also passes changes in its children to its listeners, so listening at the root
// is enough to hear the step-mode state. Setting a property to the value it already has sends no
// notification, so only real changes are recorded.
struct KeyRecorder : juce::ValueTree::Listener
{
    // Registers on the member, not on the parameter: listeners belong to one ValueTree object, and
    // the parameter is gone once the constructor returns. Both objects refer to the same shared
    // data, so writes through other handles are heard too.
    explicit KeyRecorder (juce::ValueTree t) : tree (t) { tree.addListener (this); }
    ~KeyRecorder() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override
    {
        // The set merges repeated writes, so its size counts different keys, not notifications. A
        // level written for the third track appears as "stepmodetree/B_C_C_A_h".
        written.insert (changed.getType().toString() + "/" + property.toString());
    }

    juce::ValueTree tree;
    std::set<juce::String> written;
};

// Reads the text through the slider's own conversion, so it checks the function the panel
// installed on the knob as well as the formula behind it.
juce::String knobText (QuickPanel& panel, int knob)
{
    auto& k = panel.getKnob (knob);
    return k.getTextFromValue (k.getValue());
}
} // namespace

//==============================================================================
TEST (QuickPanel, AFreshTrackGetsEveryDefaultAndShowsItsText)
{
    // One row for each knob: the key it stores under for the first track, the default in the
    // knob's own units, and the text shown for it. Tune counts semitones, while fine runs from -1
    // and shows hundredths as cents.
    struct Case { int knob; const char* key; double value; const char* text; };
    const Case cases[] = {
        { qk::tune,          "B_C_A_F_h",   0.0,    "0 st" },
        { qk::fine,          "B_C_A_F_i",   0.0,    "0 ct" },
        { qk::chance,        "B_C_A_B_h",   1.0,    "100%" },
        { qk::reverseChance, "B_C_A_C_h",   1.0,    "100%" },
        { qk::ampAttack,     "B_C_A_I_h",   0.0,    "0" },
        { qk::hold,          "B_C_A_I_i",   1.0,    "100" },
        { qk::decay,         "B_C_A_I_j",   0.5,    "50" },
        { qk::pan,           "B_C_A_G_h",   0.5,    "C" },
        { qk::level,         "B_C_A_A_h",   1.0,    "100" },
        { qk::cutoff,        "B_C_A_H_h",   1.0,    "22 kHz" },
        { qk::reso,          "B_C_A_H_i",   0.0,    "0" },
        { qk::filterDrive,   "B_C_A_H_j",   0.0,    "0" },
        { qk::sendDelay,     "B_C_A_J_h",   0.0,    "0" },
        { qk::sendReverb,    "B_C_A_K_h",   0.0,    "0" },
        { qk::centre,        "B_C_A_R_A_b", 0.5,    "600.5 Hz" },
        { qk::tilt,          "B_C_A_R_A_c", 0.5,    "0 dB" },
        { qk::q,             "B_C_A_R_A_d", 0.5,    "0.64" },
        { qk::threshold,     "B_C_A_R_B_b", 0.8728, "0 dB" },
        { qk::ratio,         "B_C_A_R_B_c", 0.552,  "3.00  :  1" },
        { qk::compAttack,    "B_C_A_R_B_d", 0.15,   "15.91 ms" },
        { qk::compRelease,   "B_C_A_R_B_e", 0.43,   "174.7 ms" },
        { qk::compGain,      "B_C_A_R_B_f", 0.5,    "0 dB" },
        { qk::compMix,       "B_C_A_R_B_g", 1.0,    "100 %" },
        { qk::sampleRate,    "B_C_A_R_C_b", 1.0,    "44.1 kHz" },
        { qk::bitDepth,      "B_C_A_R_C_c", 1.0,    "16 Bit" },
        { qk::quality,       "B_C_A_R_C_d", 1.0,    "100" },
        { qk::lofiMix,       "B_C_A_R_C_e", 1.0,    "100" },
        { qk::highPass,      "B_C_A_R_C_f", 0.0,    "20.1Hz" },
        { qk::lowPass,       "B_C_A_R_C_g", 1.0,    "21000Hz" },
        { qk::drive,         "B_C_A_R_D_b", 0.0,    "0" },
        { qk::driveGain,     "B_C_A_R_D_c", 0.5,    "0 dB" },
        { qk::driveMix,      "B_C_A_R_D_d", 1.0,    "100" },
    };
    // The array takes its size from its rows, so a knob added without a default here stops the
    // build. Only the count is compared, so each knob needs a row of its own.
    static_assert (std::size (cases) == qk::numKnobs);

    QuickModel m;
    // The step-mode state is empty before this call, so each value read below was stored by
    // binding.
    m.bind();

    for (const auto& c : cases)
    {
        // A missing property reads as 0 and would pass for the many knobs whose default is 0. This
        // assertion tells a stored 0 from a key that was never written.
        ASSERT_TRUE (m.steps().hasProperty (c.key)) << c.key;
        EXPECT_NEAR ((double) m.steps()[c.key], c.value, 1.0e-6) << c.key;
        EXPECT_NEAR (m.panel.getKnob (c.knob).getValue(), c.value, 1.0e-6) << c.key;
        EXPECT_EQ (knobText (m.panel, c.knob), c.text) << c.key;
        EXPECT_EQ (m.panel.getKnobCaption (c.knob).getText(), qk::spec (c.knob).caption) << c.key;
    }

    // Switches and selectors start off, at their first choice.
    for (auto key : { "B_C_A_C_i", "B_C_A_R_B_h", "B_C_A_R_A_a", "B_C_A_R_B_a", "B_C_A_R_C_a", "B_C_A_R_D_a",
                      "B_C_A_H_k", "B_C_A_R_C_h", "B_C_A_R_D_e", "B_C_A_A_y", "B_C_A_H_y", "B_C_A_K_y" })
    {
        // Again the presence check carries the weight, since a missing key also converts to 0.0.
        // The conversion to double lets one comparison cover false for a switch and 0 for a
        // selector.
        ASSERT_TRUE (m.steps().hasProperty (key)) << key;
        EXPECT_EQ ((double) m.steps()[key], 0.0) << key;
    }
}

// Calls the text functions directly, without a panel or a tree, so range ends and rounding cases
// can be listed freely.
TEST (QuickPanel, ValueTextsFollowTheirFormulas)
{
    // The compressor texts read the curve (20^x - 1) / 19 that ends at
    // 0.99896, not 1: the attack tops out at 500 ms, not 500.6 ms.
    struct Case { int knob; double value; const char* text; };
    // Centre and cutoff follow ratios rather than differences: halfway, centre shows 600.5 Hz, the
    // geometric mean of 30.05 and 12000. Several rows pin down rounding that differs between
    // knobs: lofi mix turns 37.5 into 38, drive turns 62.5 into 62, and drive mix turns 99.9 into
    // 99. The fractions 0.125, 0.375 and 0.625 are exact in binary, so these are true ties and no
    // floating-point error decides them. One shared rounding helper could therefore change visible
    // texts.
    const Case cases[] = {
        { qk::tune, 12.0, "+12 st" },          { qk::tune, -3.0, "-3 st" },
        { qk::fine, 0.5, "+50 ct" },           { qk::fine, -0.25, "-25 ct" },
        { qk::pan, 0.25, "L: 50" },            { qk::pan, 1.0, "R: 100" },
        { qk::tilt, 0.75, "Hi +6\nLo -6" },    { qk::tilt, 0.25, "Hi -6\nLo +6" },
        { qk::centre, 0.0, "30.05 Hz" },       { qk::centre, 1.0, "12000 Hz" },
        { qk::q, 0.0, "0.38" },                { qk::q, 1.0, "0.9" },
        { qk::cutoff, 0.5, "664.1 Hz" },       { qk::cutoff, 0.0, "20 Hz" },
        { qk::ratio, 1.0, "10.00  :  1" },     { qk::ratio, 0.0, "1.00  :  1" },
        { qk::compAttack, 1.0, "500 ms" },     { qk::compAttack, 0.0, "1 ms" },
        { qk::compRelease, 1.0, "1200 ms" },   { qk::compRelease, 0.0, "10 ms" },
        { qk::compGain, 0.0, "-12 dB" },       { qk::compMix, 0.125, "12 %" },
        { qk::sampleRate, 0.0, "100 Hz" },     { qk::bitDepth, 0.0, "1 Bit" },
        { qk::highPass, 1.0, "1500Hz" },       { qk::lowPass, 0.0, "100Hz" },
        { qk::driveGain, 1.0, "+12 dB" },      { qk::driveGain, 0.0, "-12 dB" },
        { qk::driveMix, 0.999, "99" },         { qk::quality, 0.125, "12" },
        { qk::lofiMix, 0.375, "38" },          { qk::drive, 0.625, "62" },
        { qk::level, 1.5, "150" },             { qk::chance, 0.505, "50%" },
    };

    // A shared resource is built by its first holder and lives until the last one lets go, so
    // holding it here keeps one table for the whole loop.
    juce::SharedResourcePointer<ParamTaperTable> taper;

    for (const auto& c : cases)
        EXPECT_EQ (qk::spec (c.knob).text (c.value, *taper), c.text) << qk::spec (c.knob).caption << " at " << c.value;
}

// Checks the slider ranges the panel sets up. The stored values use the same units, so a changed
// range also changes what a saved value means.
TEST (QuickPanel, KnobsCoverTheirRanges)
{
    QuickModel m;
    m.bind();

    EXPECT_EQ (m.panel.getKnob (qk::tune).getMinimum(), -24.0);
    EXPECT_EQ (m.panel.getKnob (qk::tune).getMaximum(), 24.0);
    // An interval of 1 makes tune snap to whole semitones. The knobs in the loop below have an
    // interval of 0, which for a juce::Slider means no snapping at all.
    EXPECT_EQ (m.panel.getKnob (qk::tune).getInterval(), 1.0);
    EXPECT_EQ (m.panel.getKnob (qk::fine).getMinimum(), -1.0);
    EXPECT_EQ (m.panel.getKnob (qk::level).getMaximum(), 1.5);

    for (int k : { (int) qk::cutoff, (int) qk::threshold, (int) qk::driveMix })
    {
        EXPECT_EQ (m.panel.getKnob (k).getMinimum(), 0.0) << k;
        EXPECT_EQ (m.panel.getKnob (k).getMaximum(), 1.0) << k;
        EXPECT_EQ (m.panel.getKnob (k).getInterval(), 0.0) << k;
    }

    // A double click goes back to the default.
    auto& threshold = m.panel.getKnob (qk::threshold);
    // Moves the knob off its default first, so the return value checked below cannot just be the
    // current position.
    threshold.setValue (0.2, juce::sendNotificationSync);
    EXPECT_TRUE (threshold.isDoubleClickReturnEnabled());
    // Reads the configured return value; no double click is simulated.
    EXPECT_NEAR (threshold.getDoubleClickReturnValue(), 0.8728, 1.0e-6);
}

TEST (QuickPanel, StoredValuesAreShownAndMovesAreStored)
{
    QuickModel m;
    // Both values are stored before binding and differ from the defaults (3.00 : 1 and C). Binding
    // must show them and must not write its defaults over them.
    m.steps().setProperty ("B_C_A_R_B_c", 1.0, nullptr);
    m.steps().setProperty ("B_C_A_G_h", 0.25, nullptr);
    m.bind();

    EXPECT_EQ (knobText (m.panel, qk::ratio), "10.00  :  1");
    EXPECT_EQ (knobText (m.panel, qk::pan), "L: 50");

    // The synchronous notification runs the knob's listeners before setValue returns, so the tree
    // can be read on the next line without running the message loop.
    m.panel.getKnob (qk::cutoff).setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) m.steps()["B_C_A_H_h"], 0.5);

    // A change from outside (a pattern switch) moves the knob.
    m.steps().setProperty ("B_C_A_H_h", 0.0, nullptr);
    // A write to the tree can reach the controls through a posted message, so pending messages are
    // delivered before the knob is read.
    deliverPendingMessages();
    EXPECT_EQ (knobText (m.panel, qk::cutoff), "20 Hz");
}

//==============================================================================
TEST (QuickPanel, PowerOffDisablesTheSectionAndKeepsItsValues)
{
    // Ties an effect to its power key and to the knobs the switch enables. The other controls it
    // governs come from extrasOf below, so a new effect needs an entry in both.
    struct Case
    {
        QuickPanel::Effect effect;
        const char* powerKey;
        std::vector<int> knobs;
    };

    const Case cases[] = {
        { QuickPanel::tiltEffect, "B_C_A_R_A_a", { qk::centre, qk::tilt, qk::q } },
        { QuickPanel::compEffect, "B_C_A_R_B_a", { qk::threshold, qk::ratio, qk::compAttack, qk::compRelease, qk::compGain, qk::compMix } },
        { QuickPanel::lofiEffect, "B_C_A_R_C_a", { qk::sampleRate, qk::bitDepth, qk::quality, qk::lofiMix, qk::highPass, qk::lowPass } },
        { QuickPanel::driveEffect, "B_C_A_R_D_a", { qk::drive, qk::driveGain, qk::driveMix } },
    };

    QuickModel m;
    m.bind();
    auto& p = m.panel;

    // Returns the controls besides the knobs that follow an effect's switch. An effect without a
    // case gets an empty list, and the loops over it then check nothing.
    const auto extrasOf = [&p] (QuickPanel::Effect e) -> std::vector<juce::Component*>
    {
        switch (e)
        {
            case QuickPanel::tiltEffect:  return { &p.getTiltDisplay() };
            case QuickPanel::compEffect:  return { &p.getMakeupButton(), &p.getCompDisplay() };
            case QuickPanel::lofiEffect:  return { &p.getLofiTypeButton(), &p.getLofiDisplay() };
            case QuickPanel::driveEffect: return { &p.getDriveModeButton() };
            default: return {};
        }
    };

    // Each pass leaves its effect switched on, so later passes start with the earlier effects
    // running. When the compressor is checked as off, tilt is already on, which shows that a
    // switch does not enable another section.
    for (const auto& c : cases)
    {
        auto& power = p.getPowerButton (c.effect);

        // Off as a fresh track starts.
        for (int k : c.knobs)
            EXPECT_FALSE (p.getKnob (k).isEnabled()) << c.powerKey << " knob " << k;
        for (auto* extra : extrasOf (c.effect))
            EXPECT_FALSE (extra->isEnabled()) << c.powerKey;

        // Notifies synchronously, so both the stored flag and the enabled state can be checked
        // straight away.
        power.setToggleState (true, juce::sendNotificationSync);   // a click
        EXPECT_TRUE ((bool) m.steps()[c.powerKey]);

        // Holds what each knob reported after its move, in the order of c.knobs, for comparison
        // after switching off and on again.
        std::vector<double> values;
        for (int k : c.knobs)
        {
            EXPECT_TRUE (p.getKnob (k).isEnabled()) << c.powerKey << " knob " << k;
            // The vector's size is the index of the current knob, so the values are 0.30, 0.31,
            // 0.32 and so on. They all differ, so a value that ended up on the wrong knob would
            // show.
            p.getKnob (k).setValue (0.3 + 0.01 * (double) values.size(), juce::sendNotificationSync);
            // Stores the value read back from the slider, not the one passed in, so the exact
            // comparisons below hold even if the slider adjusted it.
            values.push_back (p.getKnob (k).getValue());
        }
        for (auto* extra : extrasOf (c.effect))
            EXPECT_TRUE (extra->isEnabled()) << c.powerKey;

        power.setToggleState (false, juce::sendNotificationSync);
        for (size_t i = 0; i < c.knobs.size(); ++i)
        {
            EXPECT_FALSE (p.getKnob (c.knobs[i]).isEnabled()) << c.powerKey;
            // Compares exactly: switching off may disable a knob but must not move it, not even by
            // rounding.
            EXPECT_EQ (p.getKnob (c.knobs[i]).getValue(), values[i]) << c.powerKey << " keeps its value";
        }
        for (auto* extra : extrasOf (c.effect))
            EXPECT_FALSE (extra->isEnabled()) << c.powerKey;

        // On again from outside (a pattern switch): the same values come back.
        m.steps().setProperty (c.powerKey, true, nullptr);
        // This time the flag changed in the tree and no button was clicked, so the enabled state
        // has to follow the property itself. The message must arrive before the checks.
        deliverPendingMessages();
        for (size_t i = 0; i < c.knobs.size(); ++i)
        {
            EXPECT_TRUE (p.getKnob (c.knobs[i]).isEnabled()) << c.powerKey;
            EXPECT_EQ (p.getKnob (c.knobs[i]).getValue(), values[i]) << c.powerKey;
        }
    }

    // The voice's own controls never depend on a power switch.
    EXPECT_TRUE (p.getKnob (qk::cutoff).isEnabled());
}

//==============================================================================
TEST (QuickPanel, AStepControlHidesOnlyItsParametersControl)
{
    // Step parameters A..K and the knobs (or -1 for "Reverse") each hides.
    struct Case { int parameter; std::vector<int> hidden; bool hidesReverse; };
    // The parameter number picks the letter in the flag's key: 0 is A, 7 is H, 10 is K. Parameters
    // 3 and 4 hide nothing but still get a row, to show that their flags leave every knob visible.
    // The reverse button is no knob, so it has a field of its own.
    const Case cases[] = {
        { 0, { qk::level }, false },
        { 1, { qk::chance }, false },
        { 2, { qk::reverseChance }, true },
        { 3, {}, false },
        { 4, {}, false },
        { 5, { qk::tune }, false },
        { 6, { qk::pan }, false },
        { 7, { qk::cutoff }, false },
        { 8, { qk::hold }, false },
        { 9, { qk::sendDelay }, false },
        { 10, { qk::sendReverb }, false },
    };

    QuickModel m;
    // Without this the reverse chance would be hidden from the start, and the check that every
    // knob is visible would fail.
    m.steps().setProperty ("B_C_A_C_i", true, nullptr);   // "Reverse" on: its chance shows
    m.bind();
    auto& p = m.panel;

    for (int k = 0; k < qk::numKnobs; ++k)
        ASSERT_TRUE (p.getKnob (k).isVisible()) << k;

    for (const auto& c : cases)
    {
        // 'A' + 2 is an int, and the cast makes it the letter C, giving "B_C_A_C_y".
        const auto key = juce::String ("B_C_A_") + (char) ('A' + c.parameter) + "_y";

        // The lane chooser sets the flag; the panel hears it through its mirror.
        m.steps().setProperty (key, true, nullptr);
        deliverPendingMessages();

        // Goes through all the knobs, not just the listed ones, so a flag that hides too much
        // fails as surely as one that hides too little.
        for (int k = 0; k < qk::numKnobs; ++k)
        {
            const bool hidden = std::find (c.hidden.begin(), c.hidden.end(), k) != c.hidden.end();
            EXPECT_EQ (p.getKnob (k).isVisible(), ! hidden) << key << " knob " << qk::spec (k).caption;
            EXPECT_EQ (p.getKnobCaption (k).isVisible(), ! hidden) << key << " caption " << qk::spec (k).caption;
        }
        EXPECT_EQ (p.getReverseButton().isVisible(), ! c.hidesReverse) << key;

        // Clears the flag before the next row, so each parameter is tested alone.
        m.steps().setProperty (key, false, nullptr);
        deliverPendingMessages();
        // Calling the handler directly runs the command at once, without posting it. The controls
        // must be visible again after both the delivered change and this command.
        p.handleCommandMessage (4000);

        for (int k = 0; k < qk::numKnobs; ++k)
            EXPECT_TRUE (p.getKnob (k).isVisible()) << key << " back, knob " << k;
        EXPECT_TRUE (p.getReverseButton().isVisible()) << key;
    }
}

// Two flags decide what shows. The button needs C_y off; the knob needs C_y off and C_i on. The
// test goes from both off (button only) to C_i on (both), then C_y on as well (neither), and back
// to both off (button only).
TEST (QuickPanel, TheReverseChanceShowsOnlyWhileReverseIsOn)
{
    QuickModel m;
    m.bind();
    auto& p = m.panel;

    EXPECT_FALSE (p.getKnob (qk::reverseChance).isVisible()) << "off on a fresh track";

    p.getReverseButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) m.steps()["B_C_A_C_i"]);
    EXPECT_TRUE (p.getKnob (qk::reverseChance).isVisible());

    // The reverse lane taking over hides both, whatever "Reverse" is.
    m.steps().setProperty ("B_C_A_C_y", true, nullptr);
    deliverPendingMessages();
    EXPECT_FALSE (p.getReverseButton().isVisible());
    EXPECT_FALSE (p.getKnob (qk::reverseChance).isVisible());

    // Both flags change before one delivery, so the result must depend on their final state and
    // not on which change arrives first.
    m.steps().setProperty ("B_C_A_C_y", false, nullptr);
    m.steps().setProperty ("B_C_A_C_i", false, nullptr);
    deliverPendingMessages();
    EXPECT_TRUE (p.getReverseButton().isVisible());
    EXPECT_FALSE (p.getKnob (qk::reverseChance).isVisible());
}

//==============================================================================
TEST (QuickPanel, TheThirdTracksPanelTouchesOnlyItsOwnKeys)
{
    // Track 2, counted from zero, has the letter C, so its keys start with "B_C_C_".
    QuickModel m (2);
    // Listens before binding, so the defaults that binding stores are recorded along with the
    // later moves.
    KeyRecorder recorder (m.root);
    m.bind();

    auto& p = m.panel;
    // Puts each knob a quarter of the way up its range: tune goes to -24 + 0.25 * 48 = -12, cutoff
    // to 0.25. That is away from the usual defaults at the ends and the middle, so the move is a
    // real change and gets recorded.
    for (int k = 0; k < qk::numKnobs; ++k)
        p.getKnob (k).setValue (p.getKnob (k).getMinimum() + 0.25 * (p.getKnob (k).getMaximum() - p.getKnob (k).getMinimum()),
                                juce::sendNotificationSync);
    for (int e = 0; e < QuickPanel::numEffects; ++e)
        p.getPowerButton (e).setToggleState (true, juce::sendNotificationSync);
    p.getReverseButton().setToggleState (true, juce::sendNotificationSync);
    p.getMakeupButton().setToggleState (true, juce::sendNotificationSync);
    p.getFilterTypeButton().getButton (2).setToggleState (true, juce::sendNotificationSync);
    p.getLofiTypeButton().getButton (1).setToggleState (true, juce::sendNotificationSync);
    p.getDriveModeButton().getButton (2).setToggleState (true, juce::sendNotificationSync);
    deliverPendingMessages();

    // Without this, a recorder that heard nothing would pass the loop below with no check made.
    // The 32 knobs, four power switches, two other switches and three selectors make 41 keys.
    ASSERT_GT (recorder.written.size(), 40u);
    for (const auto& w : recorder.written)
        EXPECT_TRUE (w.startsWith ("stepmodetree/B_C_C_")) << w;

    // A selector stores the index of its chosen button, counted from zero, so pressing button 2
    // stores 2.
    EXPECT_EQ ((int) m.steps()["B_C_C_H_k"], 2);
    EXPECT_EQ ((int) m.steps()["B_C_C_R_C_h"], 1);
    EXPECT_EQ ((int) m.steps()["B_C_C_R_D_e"], 2);
    // The order strip is not operated here, so its key is asked for directly instead of being
    // looked for in the recording.
    EXPECT_EQ (p.getOrderPanel().getOrderKey().toString(), "B_C_C_R_Z_a");
}

// Binding must do nothing when the step-mode child is missing, and also when the tree itself is
// invalid, as the empty braces make it.
TEST (QuickPanel, ATreeWithoutStepModeStateBindsNothing)
{
    // The model is built from the owner and the undo manager, and the panel from the model, so
    // they are declared in that order and destroyed in reverse.
    quicktest::NoOwner owner;
    juce::UndoManager undo;
    MasterData model { owner, undo };
    QuickPanel panel (0, model);
    panel.setSize (928, 291);

    juce::ValueTree bare ("mastertree");
    panel.setTree (bare);
    panel.setTree ({});
    deliverPendingMessages();

    // Binding stores defaults for a fresh track, so this makes sure it neither writes them onto
    // the wrong node nor adds the child it did not find.
    EXPECT_EQ (bare.getNumProperties(), 0);
    EXPECT_EQ (bare.getNumChildren(), 0);
    EXPECT_EQ (panel.getTrack(), 0);
}

//==============================================================================
TEST (QuickPanel, ThreeMovesWithinFiveMillisecondsRedrawTheEnvelopeOnce)
{
    QuickModel m;
    m.bind();
    // A refresh still pending from binding would merge with the one under test or be counted
    // beside it, so it has to finish before the count is taken.
    ASSERT_TRUE (waitForDisplayRefreshes (m.panel));   // the refresh after binding

    auto& graph = m.panel.getEnvelopeGraph();
    auto& attack = m.panel.getKnob (qk::ampAttack);
    EXPECT_EQ (graph.getAttack(), 0.0f);
    EXPECT_EQ (graph.getHold(), 1.0f);
    EXPECT_EQ (graph.getDecay(), 0.5f);

    // Binding has already caused rebuilds, so the checks compare against this count and not
    // against zero.
    const int before = graph.getNumRebuilds();
    // The message loop does not run between the three moves, so no timer can fire in between,
    // however slow the machine is. The moves share one pending refresh, which draws the last
    // value, 0.3.
    attack.setValue (0.1, juce::sendNotificationSync);
    attack.setValue (0.2, juce::sendNotificationSync);
    attack.setValue (0.3, juce::sendNotificationSync);
    ASSERT_TRUE (m.panel.isTimerRunning (QuickPanel::envelopeTimer));
    ASSERT_TRUE (waitForDisplayRefreshes (m.panel));

    EXPECT_EQ (graph.getNumRebuilds(), before + 1);
    EXPECT_FLOAT_EQ (graph.getAttack(), 0.3f);

    // Out and back before the timer fires: the graph already shows it.
    attack.setValue (0.6, juce::sendNotificationSync);
    attack.setValue (0.3, juce::sendNotificationSync);
    // Shows that a refresh really was pending. Without it, the unchanged count below could also
    // mean that the moves had scheduled nothing.
    ASSERT_TRUE (m.panel.isTimerRunning (QuickPanel::envelopeTimer));
    ASSERT_TRUE (waitForDisplayRefreshes (m.panel));
    // The timer fired, but the knobs were back at the values already drawn, so the graph skipped
    // the rebuild.
    EXPECT_EQ (graph.getNumRebuilds(), before + 1);
}

TEST (QuickPanel, KnobsFeedTheirDisplays)
{
    QuickModel m;
    m.bind();
    auto& p = m.panel;

    for (int e = 0; e < QuickPanel::numEffects; ++e)
        p.getPowerButton (e).setToggleState (true, juce::sendNotificationSync);

    // The three tilt values differ, so two swapped parameters would show, and they are exact in
    // binary, so converting them to float loses nothing.
    p.getKnob (qk::centre).setValue (0.25, juce::sendNotificationSync);
    p.getKnob (qk::tilt).setValue (0.75, juce::sendNotificationSync);
    p.getKnob (qk::q).setValue (0.125, juce::sendNotificationSync);
    p.getKnob (qk::sampleRate).setValue (0.0, juce::sendNotificationSync);
    p.getKnob (qk::bitDepth).setValue (0.0, juce::sendNotificationSync);
    p.getKnob (qk::reso).setValue (1.0, juce::sendNotificationSync);
    p.getFilterTypeButton().getButton (2).setToggleState (true, juce::sendNotificationSync);
    // Moves reach the displays through the timers, so the displays are read only after all of them
    // have fired.
    ASSERT_TRUE (waitForDisplayRefreshes (p));

    EXPECT_FLOAT_EQ (p.getTiltDisplay().getFrequencyValue(), 0.25f);
    EXPECT_FLOAT_EQ (p.getTiltDisplay().getTiltValue(), 0.75f);
    EXPECT_FLOAT_EQ (p.getTiltDisplay().getQValue(), 0.125f);
    EXPECT_EQ (p.getLofiDisplay().getRate(), 100);
    // A bit depth at the bottom of its range means 1 bit, and 2^1 gives two levels.
    EXPECT_EQ (p.getLofiDisplay().getSteps(), 2);
    EXPECT_EQ (p.getFilterDisplay().getFilterType(), 2);

    // Command 1000 refreshes all five from the knobs as they stand.
    p.getTiltDisplay().setValues (0.5f, 0.5f, 0.5f);
    // The display was just set to values the knobs do not have. Handling the command refreshes it
    // within the call, so no timer has to be awaited.
    p.handleCommandMessage (1000);
    EXPECT_FLOAT_EQ (p.getTiltDisplay().getFrequencyValue(), 0.25f);
}

TEST (QuickPanel, DraggingTheTiltDisplaySetsCenterAndTilt)
{
    QuickModel m;
    m.bind();
    auto& p = m.panel;
    p.getPowerButton (QuickPanel::tiltEffect).setToggleState (true, juce::sendNotificationSync);

    auto& display = p.getTiltDisplay();
    ASSERT_GT (display.getWidth(), 20);
    ASSERT_GT (display.getHeight(), 20);

    // The fractions differ, three quarters across and one quarter down, so mixed-up axes would not
    // go unnoticed.
    const auto at = juce::Point<float> (0.75f * (float) display.getWidth(), 0.25f * (float) display.getHeight());
    // The expected values come from the display's own mapping, so this test covers the way from
    // the pointer to the knobs and the tree, not the mapping formula.
    const auto expected = TiltEqDispPanel2::knobValuesFor (at, (float) display.getWidth(), (float) display.getHeight());
    ASSERT_TRUE (expected.has_value());

    const auto now = juce::Time::getCurrentTime();
    // Builds a single press by hand: position and press position are both the chosen point in the
    // display's own coordinates, with one click and no drag.
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                         juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                         juce::MouseInputSource::defaultTiltY, &display, &display, now, at, now, 1, false));
    // Called directly so that the pointer position is applied now, without running the message
    // loop.
    display.applyPointerToKnobs();

    EXPECT_NEAR (p.getKnob (qk::centre).getValue(), expected->frequency, 1.0e-9);
    EXPECT_NEAR (p.getKnob (qk::tilt).getValue(), expected->tilt, 1.0e-9);
    // The tree must hold the values too, which shows that the display moved the knobs with a
    // notification and not silently.
    EXPECT_NEAR ((double) m.steps()["B_C_A_R_A_b"], expected->frequency, 1.0e-9);
    EXPECT_NEAR ((double) m.steps()["B_C_A_R_A_c"], expected->tilt, 1.0e-9);
}

TEST (QuickPanel, TheTrackNumberFollowsTheTrack)
{
    for (int t = 0; t < 5; ++t)
    {
        QuickModel m (t);
        EXPECT_EQ (m.panel.getTrack(), t);

        // The glyphs lie in the tab, the same shape as the digit itself.
        juce::GlyphArrangement glyphs;
        // Repeats the panel's text layout: same typeface, size, box and fitting. The digit is the
        // track plus one, so track 0 shows "1". A change to any of these in the panel has to be
        // made here too, because the bounds are compared exactly.
        glyphs.addFittedText (juce::Font (typefaceForFaceName ("Numb")).withPointHeight (16.0f), juce::String (t + 1),
                              1.0f, 0.0f, 22.0f, 23.0f, juce::Justification::centred, 1, 0.95f);
        juce::Path digit;
        glyphs.createPath (digit);

        const auto& drawn = m.panel.getTrackNumber().getPath();
        EXPECT_EQ (drawn.getBounds(), digit.getBounds()) << t;
        EXPECT_TRUE (juce::Rectangle<float> (1.0f, 0.0f, 22.0f, 23.0f).contains (drawn.getBounds())) << t;
    }
}

// Binds a second tree over a first one, to show that the controls leave the old tree as well as
// join the new one.
TEST (QuickPanel, ANewTreeRebindsEveryControl)
{
    QuickModel m;
    m.bind();

    auto second = ModelTreeLayout::createModelTree();
    auto secondSteps = second.getChildWithName ("stepmodetree");
    // Set before the switch and different from the default of 3.00 : 1, so the text checked below
    // can only come from the second tree.
    secondSteps.setProperty ("B_C_A_R_B_c", 0.0, nullptr);
    secondSteps.setProperty ("B_C_A_R_C_a", true, nullptr);
    m.panel.setTree (second);
    deliverPendingMessages();

    EXPECT_EQ (knobText (m.panel, qk::ratio), "1.00  :  1");
    EXPECT_TRUE (m.panel.getKnob (qk::sampleRate).isEnabled()) << "the new tree's lofi is on";

    // One move shows both halves: the new tree takes 0.5, while the old one keeps the 1.0 that its
    // own binding stored.
    m.panel.getKnob (qk::level).setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) secondSteps["B_C_A_A_h"], 0.5);
    EXPECT_DOUBLE_EQ ((double) m.steps()["B_C_A_A_h"], 1.0) << "the old tree is left alone";
}
