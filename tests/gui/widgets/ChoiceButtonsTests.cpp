/*
 * Checks the three-way choices built from radio buttons, bound either to a property of a value
 * tree or to a host parameter. A click writes the new index through the binding. A change from
 * outside takes the other direction: it starts a follow timer, and the buttons move only when that
 * timer fires. Most tests call the timer callback directly to see the state before and after it,
 * while a few run the message loop to cover the whole path. The clock kind also posts a command to
 * its parent when a click changes the choice.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier driveMode { "B_C_A_R_D_b" };

// Counts only command 1000, the one the clock posts to its parent, so an unrelated command cannot
// make the count wrong.
struct CommandCounter : juce::Component
{
    void handleCommandMessage (int id) override { if (id == 1000) ++received; }
    int received = 0;
};

// Returns the index of the button that is on, provided there is exactly one. Otherwise the result
// is negative and tells how many were on: -1 for none, -3 for two and -4 for three.
int onButton (ChoiceButtonBase& choice)
{
    int on = -1, count = 0;
    for (int i = 0; i < 3; ++i)
        if (choice.getButton (i).getToggleState())
            on = i, ++count;
    return count == 1 ? on : -1 - count;
}

// What the framework does for a click on a toggling radio button.
void click (ChoiceButtonBase& choice, int index)
{
    // On a button that is already on, setToggleState changes nothing, but the direct onClick call
    // still runs the handler. That is how the tests imitate a repeated click.
    auto& b = choice.getButton (index);
    b.setToggleState (true, juce::sendNotification);
    b.onClick();
}
} // namespace

TEST (ChoiceButtons, EachKindBuildsItsThreeButtonsAndLaysThemOut)
{
    struct Case
    {
        // A factory instead of an object, so that each pass builds a fresh choice of its own kind
        // behind the common base.
        std::function<std::unique_ptr<ChoiceButtonBase>()> make;
        std::array<const char*, 3> texts, tips;
        double fontSize, cornerFactor;
        juce::uint32 on, off, textOn, textOff;
        juce::Rectangle<int> size;
        std::array<juce::Rectangle<int>, 3> bounds;
        std::array<int, 3> edges;
        bool directionLook;        // the clock's arrows, else the joined connect buttons
    };

    using E = juce::Button::ConnectedEdgeFlags;
    // In every layout the three buttons start 2 pixels in and share the length less 5: (62 - 5) /
    // 3 = 19, (101 - 5) / 3 = 32 and (92 - 5) / 3 = 29. Across, they take the full size less 2.
    // The first kind stacks its buttons and the other two set them in a row, which is why the
    // connected edges differ.
    const Case cases[] = {
        { [] { return std::make_unique<OdDistModeButton>(); },
          { "OverDrive", "Distortion", "Saturation" }, { "Overdrive", "Distortion", "Saturation" }, 0.7, 2.0,
          0xffbbbbbb, 0xff212223, 0xff101112, 0xff707070, { 0, 0, 100, 62 },
          { { { 1, 2, 98, 19 }, { 1, 21, 98, 19 }, { 1, 40, 98, 19 } } },
          { E::ConnectedOnBottom, E::ConnectedOnTop | E::ConnectedOnBottom, E::ConnectedOnTop }, false },
        { [] { return std::make_unique<FilterTypeButton2>(); },
          { "LP", "BP", "HP" }, { "Lowpass", "Bandpass", "Highpass" }, 0.8, 2.0,
          0xffbbbbbb, 0xff212223, 0xff101112, 0xff707070, { 0, 0, 101, 20 },
          { { { 2, 1, 32, 18 }, { 34, 1, 32, 18 }, { 66, 1, 32, 18 } } },
          { E::ConnectedOnRight, E::ConnectedOnLeft | E::ConnectedOnRight, E::ConnectedOnLeft }, false },
        { [] { return std::make_unique<ClockTypeButton>(); },
          { "N", "T", "D" }, { "The clock becomes normal notes", "The clock becomes triplet notes", "The clock becomes dotted notes" },
          0.91, 1.0, 0xffbbbbbb, 0xff303132, 0xff101112, 0xff999999, { 0, 0, 92, 30 },
          { { { 2, 1, 29, 28 }, { 31, 1, 29, 28 }, { 60, 1, 29, 28 } } },
          { E::ConnectedOnRight, E::ConnectedOnLeft | E::ConnectedOnRight, E::ConnectedOnLeft }, true },
    };

    for (const auto& c : cases)
    {
        auto choice = c.make();
        choice->setBounds (c.size);
        EXPECT_EQ (onButton (*choice), -1) << "no button is on before the choice is bound";
        EXPECT_EQ (choice->getChoiceSlider().getName(), "ClockType");
        // The slider only holds the value. It has no parent, so it is never laid out or drawn with
        // the buttons.
        EXPECT_EQ (choice->getChoiceSlider().getParentComponent(), nullptr);

        for (int i = 0; i < 3; ++i)
        {
            auto& b = choice->getButton (i);
            SCOPED_TRACE (c.texts[(size_t) i]);
            EXPECT_EQ (b.getButtonText(), c.texts[(size_t) i]);
            EXPECT_EQ (b.getTooltip(), c.tips[(size_t) i]);
            EXPECT_EQ (b.getParentComponent(), choice.get());
            EXPECT_TRUE (b.getClickingTogglesState());
            EXPECT_EQ (b.getRadioGroupId(), 1000);
            EXPECT_NEAR ((double) b.getProperties()["fontsize"], c.fontSize, 1.0e-6);
            EXPECT_NEAR ((double) b.getProperties()["cornerfactor"], c.cornerFactor, 1.0e-6);
            EXPECT_EQ ((int) b.getProperties()["index"], i);
            EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (c.on));
            EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (c.off));
            EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (c.textOn));
            EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (c.textOff));
            EXPECT_EQ (b.onColour, juce::Colour (c.on));
            EXPECT_EQ (b.offColour, juce::Colour (c.off));
            EXPECT_FLOAT_EQ (b.onAmount, 0.2f);
            EXPECT_FLOAT_EQ (b.offAmount, 0.09f);
            EXPECT_EQ (b.getConnectedEdgeFlags(), c.edges[(size_t) i]);
            EXPECT_EQ (b.getBounds(), c.bounds[(size_t) i]);
            auto& look = b.getLookAndFeel();
            // Exactly one of the two looks must match, so the second check expects the opposite of
            // the first.
            EXPECT_EQ (dynamic_cast<KelCLAF_DirButton*> (&look) != nullptr, c.directionLook);
            EXPECT_EQ (dynamic_cast<KelCLAF_ConnectButton*> (&look) != nullptr, ! c.directionLook);
        }
    }
}

TEST (ChoiceButtons, AttachingShowsTheStoredIndexClampedToTheThreeChoices)
{
    struct Case { juce::var stored; int shown; };
    // Values outside 0..2 go to the nearer end: 7 shows 2 and -3 shows 0. A fraction such as 2.9
    // also ends at 2. The void entry stands for a property that is not there at all.
    const Case cases[] = { { 1, 1 }, { 7, 2 }, { -3, 0 }, { 2.9, 2 }, { juce::var(), 0 } };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("stepmodetree");
        // Storing a void value would still create the property, so it is left out to reach the
        // missing-property case.
        if (! c.stored.isVoid())
            tree.setProperty (driveMode, c.stored, nullptr);

        OdDistModeButton choice;
        juce::SharedResourcePointer<KelTreeBinder> binder;
        choice.attachToTree (tree, *binder, driveMode.toString());

        EXPECT_EQ (onButton (choice), c.shown) << c.stored.toString();
        EXPECT_EQ (choice.getSelectedIndex(), c.shown);
    }

    // A missing property receives the default 0.
    juce::ValueTree fresh ("stepmodetree");
    FilterTypeButton2 filter;
    filter.attachToTree (fresh, "B_C_A_F_a");
    EXPECT_TRUE (fresh.hasProperty ("B_C_A_F_a"));
    EXPECT_EQ ((double) fresh["B_C_A_F_a"], 0.0);
}

TEST (ChoiceButtons, AClickWritesTheChoiceOnceAndAReClickWritesNothing)
{
    juce::ValueTree tree ("stepmodetree");
    // The property exists before the choice is attached, so attaching has no default to fill in.
    tree.setProperty ("B_C_A_F_a", 0, nullptr);
    FilterTypeButton2 choice;
    choice.attachToTree (tree, "B_C_A_F_a");

    widgettest::WriteCounter counter;
    // Listening starts after attaching, so the count covers only what the clicks write.
    tree.addListener (&counter);

    click (choice, 2);
    EXPECT_EQ ((double) tree["B_C_A_F_a"], 2.0);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (onButton (choice), 2);

    click (choice, 2);
    EXPECT_EQ (counter.writes, 1) << "the button already on writes nothing";
    EXPECT_EQ (onButton (choice), 2);

    // The follow timer that the write started finds nothing to change.
    choice.timerCallback (ChoiceButtonBase::followTimer);
    EXPECT_EQ (onButton (choice), 2);
    EXPECT_EQ (counter.writes, 1);
    // The counter is destroyed before the tree, so it has to be taken off the tree's listener list
    // first.
    tree.removeListener (&counter);
}

TEST (ChoiceButtons, OutsideChangesSelectOnceAfterTheLastOne)
{
    juce::ValueTree tree ("stepmodetree");
    OdDistModeButton choice;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    choice.attachToTree (tree, *binder, driveMode.toString());
    ASSERT_EQ (onButton (choice), 0);

    // Three changes in a row with no message loop between them: the timer cannot fire, so the
    // buttons still show 0 and the values in between never reach them.
    tree.setProperty (driveMode, 1.0, nullptr);
    tree.setProperty (driveMode, 2.0, nullptr);
    tree.setProperty (driveMode, 1.0, nullptr);
    EXPECT_EQ (onButton (choice), 0) << "the buttons wait for the follow timer";

    choice.timerCallback (ChoiceButtonBase::followTimer);
    EXPECT_EQ (onButton (choice), 1) << "the last value";
    // The follow timer stops itself once it has run, and the next outside change starts it again.
    EXPECT_FALSE (choice.isTimerRunning (ChoiceButtonBase::followTimer));

    // The same path end to end: an outside change reaches the buttons by itself.
    tree.setProperty (driveMode, 2.0, nullptr);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return onButton (choice) == 2; }, 3000));
}

TEST (ChoiceButtons, OutsideValuesBeyondTheChoicesSelectTheNearest)
{
    juce::ValueTree tree ("stepmodetree");
    OdDistModeButton choice;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    choice.attachToTree (tree, *binder, driveMode.toString());

    // The slider's range keeps a bound value in 0..2, but a stored value that
    // arrives through the tree is read as it is.
    tree.setProperty (driveMode, 9, nullptr);
    // Called by hand straight after the write, so the out-of-range 9 is what the callback reads.
    // It must pick button 2 and not index past the three buttons.
    choice.timerCallback (ChoiceButtonBase::followTimer);
    EXPECT_EQ (onButton (choice), 2);
}

TEST (ClockTypeButton, AClickSetsTheParameterAndTellsTheParentOnce)
{
    // Declared first so that it outlives the clock, whose attachment refers to the processor's
    // state.
    TembrixAudioProcessor processor;
    auto& state = processor.valueTreeState;
    auto* parameter = state.getParameter ("B_Z_d");
    ASSERT_NE (parameter, nullptr);
    // Host parameters run from 0 to 1, so choice 1 has to be converted first. It is set before
    // attaching to show that the clock takes over an existing value.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (1.0f));

    CommandCounter parent;
    ClockTypeButton clock;
    // The command goes to the parent component, so the clock must be added before the first click.
    parent.addAndMakeVisible (clock);
    clock.attachToParameter (state, "B_Z_d");
    EXPECT_EQ (onButton (clock), 1);

    click (clock, 2);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), 2.0f);
    // The command is posted and not called directly, so it arrives only while the message loop
    // runs.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return parent.received > 0; }, 2000));
    testhelpers::deliverPendingMessages();   // a second one would have been posted with it
    EXPECT_EQ (parent.received, 1);

    click (clock, 2);
    // Without this the count could still be 1 simply because a wrongly posted command had not
    // arrived yet.
    testhelpers::deliverPendingMessages();
    EXPECT_EQ (parent.received, 1) << "a click that changes nothing tells no one";

    // Host automation reaches the buttons through the follow timer.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return onButton (clock) == 0; }, 3000));

    // Attaching again replaces the attachment rather than adding a second one.
    clock.attachToParameter (state, "B_Z_d");
    click (clock, 1);
    // The click must still reach the parameter after the second attach, which shows that the new
    // attachment works.
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), 1.0f);
}
