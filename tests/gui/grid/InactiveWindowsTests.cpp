/*
 * Checks three groups of small grid windows for placement at given sizes and for the result a
 * confirmation hands back. Layout is compared both through the static function and through a
 * resized window, so the two must agree. The modal part runs the message loop, since the click and
 * the callback arrive as messages.
 */
#include "gui/grid/ConfirmWindow.h"
#include "gui/grid/InactiveWindows.h"

#include "gui/grid/GridTestHelpers.h"
#include "gui/look/LookTestHelpers.h"

TEST (ConfirmWindowLayout, TheQuestionAndItsTwoButtons)
{
    looktest::tolerateXErrors();
    const auto l = ConfirmWindow::layoutFor (292, 100);
    EXPECT_EQ (l.message, juce::Rectangle<float> (9.0f, 12.0f, 268.0f, 24.0f));
    EXPECT_EQ (l.cancel, juce::Rectangle<int> (12, 56, 68, 32));
    EXPECT_EQ (l.ok, juce::Rectangle<int> (104, 56, 176, 32));

    // Too narrow, too low and empty: in each case a button may keep one dimension, but one of the
    // two must reach 0 so that nothing can be clicked.
    for (auto size : { juce::Point<int> (20, 100), juce::Point<int> (292, 20), juce::Point<int> (0, 0) })
    {
        const auto small = ConfirmWindow::layoutFor (size.x, size.y);
        EXPECT_TRUE (small.cancel.getWidth() == 0 || small.cancel.getHeight() == 0) << size.toString();
        EXPECT_TRUE (small.ok.getWidth() == 0 || small.ok.getHeight() == 0) << size.toString();
    }

    ConfirmWindow window;
    window.setSize (292, 100);
    EXPECT_EQ (window.getCancelButton().getBounds(), l.cancel);
    EXPECT_EQ (window.getOkButton().getBounds(), l.ok);
    EXPECT_FALSE (window.getMessageShape().getPath().isEmpty());
}

TEST (ConfirmWindowLayout, OkAnswersOneAndCancelZeroThroughTheCallback)
{
    looktest::tolerateXErrors();
    for (bool ok : { true, false })
    {
        // Starts below both results, so the wait for answer >= 0 ends only once the callback has
        // run.
        int answer = -1;
        auto* window = new ConfirmWindow();
        window->setSize (292, 100);
        // The last argument makes JUCE delete the window on dismissal, which is why it is created
        // with new and never deleted or touched after the click.
        window->enterModalState (false, juce::ModalCallbackFunction::create ([&answer] (int r) { answer = r; }), true);

        (ok ? window->getOkButton() : window->getCancelButton()).triggerClick();
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return answer >= 0; }, 5000));
        EXPECT_EQ (answer, ok ? ConfirmWindow::okResult : ConfirmWindow::cancelResult);
    }
}

TEST (MidiLearnWindows, RowsStackInsideTheMargins)
{
    KelMidiLearnWndw first;
    first.setSize (200, 100);
    // mx 14, my 10, H 80: button 16, gap 9, button 16, gap 7, label 13, label 13 ending at 90.
    EXPECT_EQ (first.buttons[0].getBounds(), juce::Rectangle<int> (14, 10, 172, 16));
    EXPECT_EQ (first.buttons[1].getBounds(), juce::Rectangle<int> (14, 35, 172, 16));
    EXPECT_EQ (first.labels[0].getBounds(), juce::Rectangle<int> (14, 58, 172, 13));
    // 10 + 80 = 90: the last label sits on the bottom margin.
    EXPECT_EQ (first.labels[1].getBottom(), 90);

    KelMidiLearnWndw2 second;
    second.setSize (200, 100);
    EXPECT_EQ (second.labels[2].getY(), 5);
    EXPECT_LE (second.headerButton.getBottom(), second.buttons[0].getY());

    for (auto* c : std::initializer_list<juce::Component*> { &first, &second })
        c->setSize (0, 0);   // collapses without failing

    KelSaveAsWndw form;
    form.setSize (300, 400);
    EXPECT_EQ (form.getButtonAreas()[0].getX(), 30);
    EXPECT_EQ (form.buttons[0].getBounds(), form.getButtonAreas()[1]) << "the first button takes the right area";
    EXPECT_LE (form.boxes[1].getBottom(), form.getButtonAreas()[0].getY());
}
