// The send delay and send reverb pages: every knob on its parameter, the
// Sync switch's choice of time knob, the power switch over the whole page,
// the split between the section and the send levels, the closed commands.
#include "gui/master/SendFxDelayPanel.h"
#include "gui/master/SendFxReverbPanel.h"
#include "gui/step/StepTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Members are built top to bottom and destroyed in reverse, so the settings are in place before
// the processor. The pages are locals of each test and go before it.
struct SendPages : ::testing::Test
{
    // Gives the plain value, not the 0..1 form. The id must exist: getRawParameterValue returns
    // null for an unknown one, and the result is dereferenced at once.
    float parameter (const juce::String& id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    // Changes a parameter the way a host does. setValueNotifyingHost takes a 0..1 value, so the
    // plain one goes through the parameter's own range first.
    void setParameter (const juce::String& id, float plainValue)
    {
        auto* p = processor.valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    KelEditorLook look;
    editortest::CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    steptest::CommandRecorder owner;
};
} // namespace

TEST_F (SendPages, EachDelayKnobSetsItsParameter)
{
    SendFxDelayPanel page (processor.valueTreeState, *processor.masterData, &owner, true);

    struct Case { int knob; const char* id; const char* name; double value; };
    // The ids do not simply follow the knob order: knobs 6 and 7 go to F_C_m and F_C_n, and knob 8
    // goes back to F_C_l. Knob 1 is set to 3.0, outside the 0..1 that the other ten use.
    const Case cases[] = {
        { 0, "F_C_f", "Time", 0.61 }, { 1, "F_C_g", "Time", 3.0 }, { 2, "F_C_h", "L-R Ofst", 0.62 },
        { 3, "F_C_i", "FB", 0.63 }, { 4, "F_C_j", "HP", 0.64 }, { 5, "F_C_k", "LP", 0.65 },
        { 6, "F_C_m", "Mod Rate", 0.66 }, { 7, "F_C_n", "Mod Dep", 0.67 }, { 8, "F_C_l", "Drive", 0.68 },
        { 9, "F_C_o", "Duck Sens", 0.69 }, { 10, "F_C_p", "Duck Rel", 0.70 },
    };

    auto& delay = page.getSection();
    for (const auto& c : cases)
    {
        auto& knob = delay.knobs[(size_t) c.knob];
        EXPECT_EQ (knob.getName(), c.name);
        // The synchronous notification runs the listeners before setValue returns, so the
        // parameter can be read on the next line without a message loop.
        knob.setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (parameter (c.id), (float) c.value, 1.0e-6f) << "knob " << c.knob;
        EXPECT_STREQ (DelayPanel::parameterFor (c.knob), c.id);
    }

    delay.pingPong.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("F_C_d"), 1.0f);
    EXPECT_EQ ((int) delay.knobs[2].getProperties()["center"], 1);
}

TEST_F (SendPages, SyncChoosesTheTimeKnobAndTheNoteType)
{
    ASSERT_EQ (parameter ("F_C_b"), 1.0f) << "Sync starts on";
    SendFxDelayPanel page (processor.valueTreeState, *processor.masterData, &owner, true);
    // The bounds compared below need a layout first: components that were never laid out have
    // empty bounds, and two empty rectangles are equal too.
    page.setSize (900, 200);
    auto& delay = page.getSection();

    EXPECT_TRUE (delay.knobs[1].isVisible());
    EXPECT_TRUE (delay.noteType.isVisible());
    EXPECT_FALSE (delay.knobs[0].isVisible());
    EXPECT_EQ (delay.knobs[0].getBounds(), delay.knobs[1].getBounds()) << "one place, one of them shown";

    // A change from the host's side reaches the page through the message loop, so the test has to
    // wait for knob 0 to appear. The click on the switch further down works at once.
    setParameter ("F_C_b", 0.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return delay.knobs[0].isVisible(); }, 5000));
    EXPECT_FALSE (delay.knobs[1].isVisible());
    EXPECT_FALSE (delay.noteType.isVisible());

    delay.sync.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("F_C_b"), 1.0f);
    EXPECT_TRUE (delay.knobs[1].isVisible());

    // The power switch and "Rev" only carry their parameters.
    EXPECT_TRUE (delay.power.getBounds().isEmpty());
    EXPECT_TRUE (delay.reverse.getBounds().isEmpty());
}

TEST_F (SendPages, TheHostsPowerSwitchDisablesTheSectionAndItsSendLevels)
{
    SendFxDelayPanel delayPage (processor.valueTreeState, *processor.masterData, &owner, true);
    SendFxReverbPanel reverbPage (processor.valueTreeState, *processor.masterData, &owner, true);

    // The switches are named "Unused" and the engines run whatever they
    // say: a page opens usable.
    ASSERT_EQ (parameter ("F_C_a"), 0.0f);
    EXPECT_TRUE (delayPage.getSection().isEnabled());
    EXPECT_TRUE (delayPage.getSendLevels().isEnabled());
    EXPECT_TRUE (reverbPage.getSection().isEnabled());

    // The switches already stand at 0, so writing 0 again would change nothing. Each goes to 1
    // first, and the pending messages are delivered so that this is seen before the step back to
    // 0, which is what disables the page.
    setParameter ("F_C_a", 1.0f);
    setParameter ("F_D_a", 1.0f);
    steptest::deliverPendingMessages();
    setParameter ("F_C_a", 0.0f);
    setParameter ("F_D_a", 0.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! delayPage.getSection().isEnabled(); }, 5000));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! reverbPage.getSection().isEnabled(); }, 5000));
    EXPECT_FALSE (delayPage.getSendLevels().isEnabled());
    // isEnabled also asks the parents, so a knob counts as disabled once its section is.
    EXPECT_FALSE (delayPage.getSection().knobs[3].isEnabled());
    EXPECT_FALSE (reverbPage.getSendLevels().isEnabled());
    EXPECT_FALSE (reverbPage.getSection().knobs[9].isEnabled());

    // Sync is switched off while the page is disabled. When power returns, the page must show knob
    // 0 for F_C_b at 0, not the knob it showed before.
    setParameter ("F_C_b", 0.0f);
    steptest::deliverPendingMessages();
    setParameter ("F_C_a", 1.0f);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return delayPage.getSection().isEnabled(); }, 5000));
    EXPECT_TRUE (delayPage.getSendLevels().isEnabled());
    EXPECT_TRUE (delayPage.getSection().knobs[0].isVisible()) << "the Sync choice applies again";
    EXPECT_FALSE (delayPage.getSection().knobs[1].isVisible());
}

TEST_F (SendPages, EachReverbKnobSetsItsParameter)
{
    SendFxReverbPanel page (processor.valueTreeState, *processor.masterData, &owner, true);

    const char* const names[] = { "Pre", "Damp", "Decay", "HP", "LP", "Mod Rate", "Mod Dep", "Gain", "Duck Sens", "Duck Rel" };
    const char* const ids[] = { "F_D_b", "F_D_c", "F_D_d", "F_D_e", "F_D_f", "F_D_g", "F_D_h", "F_D_i", "F_D_j", "F_D_k" };

    auto& reverb = page.getSection();
    for (int k = 0; k < ReverbPanel::numKnobs; ++k)
    {
        auto& knob = reverb.knobs[(size_t) k];
        EXPECT_EQ (knob.getName(), names[k]);
        const double value = 0.31 + 0.05 * k;
        knob.setValue (value, juce::sendNotificationSync);
        EXPECT_NEAR (parameter (ids[k]), (float) value, 1.0e-6f) << "knob " << k;
        EXPECT_EQ ((int) knob.getProperties().getWithDefault ("center", 0), k == 7 ? 1 : 0) << "only Gain is centred";
    }
}

TEST_F (SendPages, SplitIntoSectionAndSendLevelsAndLayTheKnobsOutInTwoRows)
{
    SendFxDelayPanel delayPage (processor.valueTreeState, *processor.masterData, &owner, true);
    // The layout works with the size less one, hence 1000 and 210. The margin is 2 % of 210, or
    // 4.2, and each half is (1000 - 4 * 4.2) / 2 = 491.6 wide.
    delayPage.setSize (1001, 211);

    // W' 1000, H' 210, m 4.2: halves of 491.6 from x 4.7 and 504.7.
    EXPECT_EQ (delayPage.getSection().getBounds(), juce::Rectangle<int> (5, 5, 492, 202));
    EXPECT_EQ (delayPage.getSendLevels().getBounds(), juce::Rectangle<int> (505, 5, 492, 202));

    // Section 492 × 202: title 32.16; I 440.49 from x 41.84; switch column
    // 44.05; knob cells 77.70 wide from x 93.81, rows 97.51 high at y 1.5
    // and 102.99.
    auto& delay = delayPage.getSection();
    EXPECT_EQ (delay.title.getBounds(), juce::Rectangle<int> (0, 0, 32, 201));
    // Knobs 0 and 1 share the first cell, so knob 2 is in the second column: the cell starts at
    // 93.81 + 77.70 = 171.51, its centre is 210.36, and a box 66 wide starts at 177. Knob 6 opens
    // the lower row.
    EXPECT_EQ (delay.knobs[2].getBounds(), juce::Rectangle<int> (177, 6, 66, 88));
    EXPECT_EQ (delay.knobs[6].getBounds(), juce::Rectangle<int> (100, 108, 66, 88));
    EXPECT_EQ (delay.sync.getBounds(), juce::Rectangle<int> (48, 23, 36, 27));

    SendFxReverbPanel reverbPage (processor.valueTreeState, *processor.masterData, &owner, true);
    reverbPage.setSize (1001, 211);
    auto& reverb = reverbPage.getSection();
    EXPECT_EQ (reverb.knobs[0].getBounds().getY(), delay.knobs[2].getBounds().getY());
    EXPECT_EQ (reverb.knobs[5].getBounds().getY(), delay.knobs[6].getBounds().getY());
    EXPECT_LT (reverb.knobs[0].getX(), delay.knobs[6].getX()) << "no switch column";
}

TEST_F (SendPages, TellTheirOwnerWhenTheyClose)
{
    {
        // The inner block destroys the pages in reverse order, the reverb page first, which is why
        // 6002 is heard before 6001. The commands arrive once the pending messages are delivered,
        // and the recorder outlives both pages.
        SendFxDelayPanel delayPage (processor.valueTreeState, *processor.masterData, &owner, true);
        SendFxReverbPanel reverbPage (processor.valueTreeState, *processor.masterData, &owner, true);
    }
    steptest::deliverPendingMessages();
    EXPECT_EQ (owner.heard, (std::vector<int> { 6002, 6001 }));
}
