/*
 * Builds and lays out six small step-mode components: a light strip, two button selectors, a lane
 * strip and two lane pop-ups. Each selector keeps its value in a slider. A click writes the
 * slider, and a slider change comes back later, by a 100 ms timer in one and an async update in
 * the other, to light the matching button silently, which ends the loop. The pop-ups style and
 * place their buttons and tell the owner lane when they are destroyed. Widgets that give their
 * buttons a shared look take it off again in their destructors.
 */
#include "gui/step/InactiveStepWidgets.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"
#include "gui/step/StepMode_MainPanel.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>
#include <numeric>

namespace
{
const juce::Identifier inactiveWidgetIndexKey { "index" };

// A whole number from a slider value; non-numbers read -2 (no choice).
int inactiveWidgetChoice (double v)
{
    // Infinities read -2 as well. The limit comes before the cast because converting a double
    // outside the int range is undefined. Truncation goes toward zero: 3.9 gives 3 and -0.5 gives
    // 0.
    return std::isfinite (v) ? (int) juce::jlimit (-2.0, 1000.0, std::trunc (v)) : -2;
}

// The look is borrowed, not owned, so a widget calling this must clear it from its buttons before
// the look goes. Radio groups work among children of one parent, so two selectors with the same
// group number don't switch each other's buttons off.
void setupInactiveButton (AniButton& b, const juce::String& text, juce::LookAndFeel& look, const KelGuiPalette& palette,
                          juce::Component& parent, int radioGroup)
{
    setupChoiceButton (b, text, 0.7f, 2.0f, radioGroup, palette[22], palette[23], palette[24], palette[25], parent);
    b.setLookAndFeel (&look);
    b.onColour = palette[22];
    b.offColour = palette[23];
    b.onAmount = 0.2f;
    b.offAmount = 0.09f;
}
} // namespace

//==============================================================================
StepMode_LedPanel2::StepMode_LedPanel2()
{
    shapes.setFill (juce::Colour (0xff505050));
    shapes.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (shapes);
    // Runs for the whole life of the strip, shown or hidden, because its ticks start and stop the
    // light timer.
    startTimer (watchdogTimer, 45);
}

StepMode_LedPanel2::~StepMode_LedPanel2()
{
    stopTimer (watchdogTimer);
    stopTimer (lightTimer);
}

void StepMode_LedPanel2::resized()
{
    const int w = getWidth();
    // Left edge of the right-aligned block: 72 for a width of 1000, 0 for 928 or less.
    const int x0 = w - juce::jmin (w, 928);
    int remaining = getHeight(), y = 0;

    for (int r = 0; r < numRows; ++r)
    {
        // Rows take 50 pixels until the height is used up: 120 gives 50, 50, 20, 0 and 0. A row
        // without height still gets its rectangles, so here the last two rows both lie at y 124.
        const int rowH = juce::jmin (juce::jmax (remaining, 0), 50);

        for (int i = 0; i < numSteps; ++i)
        {
            ledAreas[(size_t) r][(size_t) i] = { (float) (x0 + 8 + 58 * i), (float) (y + 4), 42.0f, 1.0f };
            leds[(size_t) r][(size_t) i].clear();
            leds[(size_t) r][(size_t) i].addRectangle (ledAreas[(size_t) r][(size_t) i]);
        }

        y += rowH;
        remaining -= rowH;
    }
}

juce::Rectangle<float> StepMode_LedPanel2::getLed (int row, int step) const
{
    // Out-of-range arguments are held to the nearest row and step: (9, -1) returns row 4, step 0.
    return ledAreas[(size_t) juce::jlimit (0, numRows - 1, row)][(size_t) juce::jlimit (0, numSteps - 1, step)];
}

void StepMode_LedPanel2::timerCallback (int timerId)
{
    if (timerId != watchdogTimer)
        return;

    if (isShowing())
    {
        // Starting a running timer resets its countdown; with both intervals at 45 ms, a restart
        // on each watchdog tick could keep putting the light timer off.
        if (! isTimerRunning (lightTimer))
            startTimer (lightTimer, 45);
    }
    else
    {
        stopTimer (lightTimer);
    }
}

//==============================================================================
DirButton::DirButton()
{
    for (int i = 0; i < numChoices; ++i)
    {
        setupInactiveButton (buttons[(size_t) i], juce::String (i + 1), look.get(), *palette, *this, 1004);
        buttons[(size_t) i].getProperties().set (inactiveWidgetIndexKey, i);
        buttons[(size_t) i].addListener (this);
    }

    // Matches the initial currentChoice of 0.
    buttons[0].setToggleState (true, juce::dontSendNotification);
    choiceSlider.setRange (0.0, (double) (numChoices - 1), 1.0);
    choiceSlider.addListener (this);
}

DirButton::~DirButton()
{
    stopTimer (0);
    choiceSlider.removeListener (this);
    // Added in setTree(), apart from the slider listener, so it is removed separately too.
    choiceSlider.getValueObject().removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void DirButton::setTree (juce::ValueTree tree, const juce::String& property)
{
    choiceSlider.getValueObject().removeListener (this);
    binder->bindSlider (tree, property, 0.0f, { 0.0, (double) (numChoices - 1), 1.0 }, choiceSlider);
    choiceSlider.getValueObject().addListener (this);
    // Schedules a first read of the bound value, so the lit button catches up even if binding
    // raised no change callback.
    startTimer (0, 100);
}

void DirButton::resized()
{
    const int w = getWidth() < 3 ? 0 : getWidth() - 2;
    const int h = getHeight() < 3 ? 0 : getHeight() - 2;
    // Six buttons at 16.2% leave a small remainder that x0 splits between both sides: a width of
    // 200 gives 198 inside, buttons of 32 and a start at 4.
    const int bw = (int) (0.162 * w);
    const int x0 = 1 + (int) std::floor ((w - 6 * bw) / 2.0);

    for (int i = 0; i < numChoices; ++i)
        buttons[(size_t) i].setBounds (x0 + i * bw, 1, bw, h);
}

void DirButton::buttonClicked (juce::Button* b)
{
    // Switching a radio button on can make the one going off report a click too; only a button
    // that is on may set the choice.
    if (b == nullptr || ! b->getToggleState())
        return;

    const int i = (int) b->getProperties()[inactiveWidgetIndexKey];

    if (i != currentChoice && i >= 0)
    {
        // Stored before the slider changes: the slider's callback starts the timer, which then
        // finds the choice equal and leaves the buttons alone.
        currentChoice = i;
        choiceSlider.setValue ((double) i, juce::sendNotificationSync);
    }
}

// Works as a one-shot: every slider or value change restarts the 100 ms wait, so a burst of
// changes is read once, at its last value.
void DirButton::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    const int i = inactiveWidgetChoice (choiceSlider.getValue());

    if (i != currentChoice && juce::isPositiveAndBelow (i, numChoices))
    {
        currentChoice = i;
        // Silent, so buttonClicked() doesn't write the value back; the radio group still switches
        // the other buttons off.
        buttons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    }

    stopTimer (0);
}

//==============================================================================
ConnectLane::ConnectLane (MasterData& m) : LanePanelBase (m)
{
    backgroundPath1.setFill ((*palette)[30]);
    backgroundPath2.setFill (juce::Colour (0xffc0c0c0));

    for (auto* path : { &backgroundPath1, &backgroundPath2 })
    {
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    cells.keepFirstCell = true;
    cells.setTooltip ("Connects a step to the one before it");
    addAndMakeVisible (cells);

    setupDiceButton();
    // Must follow setupDiceButton(), which sets this property to "menu2".
    diceButton.getProperties().set (kelprops::svgname, "menu3");
}

ConnectLane::~ConnectLane() = default;

void ConnectLane::applyLaneOperation (int op)
{
    if (op == 2 || op == 3)
        cells.shiftSteps (op == 3);
}

void ConnectLane::resized()
{
    const int w = getWidth(), h = getHeight();
    const int L = w - juce::jmin (w, stepAreaWidth);
    // The caption strip gets what the cells leave, less a 4 pixel gap. At 1100 by 50, L is 172 and
    // lw 168; at a width of 928 or less both are 0, and the caption and menu button come out
    // empty.
    const int lw = juce::jmax (L, 0) - juce::jmin (juce::jmax (L, 0), 4);
    const int eh = h < 3 ? 0 : h - 2;

    juce::Path background;
    if (lw > 0 && eh > 0)
        background.addRoundedRectangle (0.0f, 1.0f, (float) lw, (float) eh, 1.0f);
    // Set even when empty, so an outline from a wider layout doesn't stay behind.
    backgroundPath1.setPath (background);

    if (w < 1 || h < 1)
        cells.setBounds (L, 0, 0, 0);
    else
        cells.setBounds (L, 0, juce::jmin (w, stepAreaWidth), h);

    const int t = lw < 9 ? 0 : lw - 8;
    const int m = juce::jmin (t, 2);
    const int rest = t - m;
    const int tw = juce::jmin (rest, (int) (0.5 * rest));
    const int th = eh < 5 ? 0 : eh - 4;
    captionArea = { m + 4, 3, tw, th };

    juce::Path label;
    if (! captionArea.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (keldraw::pointSizedFont ("Medium", {}, 11.0f), "Connect", (float) captionArea.getX(),
                              (float) captionArea.getY(), (float) captionArea.getWidth(), (float) captionArea.getHeight(),
                              juce::Justification::centredLeft, 1, 0.95f);
        glyphs.createPath (label);
    }
    backgroundPath2.setPath (label);

    // The button's slot is 1.1 times the caption height, at most the right half, and sits at the
    // right end. At 1100 by 50, th is 44 and B 48, so the button starts at 118 and is 44 wide.
    const int B = juce::jmin (rest - tw, (int) (1.1 * th));
    diceButton.setBounds (m + 4 + tw + (rest - tw) - B + 2, 5, B < 5 ? 0 : B - 4, juce::jmax (eh - 8, 0));
}

//==============================================================================
TrkButton::TrkButton()
{
    for (int i = 0; i < numTracks; ++i)
    {
        auto& b = buttons[(size_t) i];
        setupInactiveButton (b, juce::String::charToString ((juce::juce_wchar) ('A' + i)), look.get(), *palette, *this, 1005);
        b.addListener (this);
    }

    trackSlider.setRange (-1.0, (double) (numTracks - 1), 1.0);
    // Agrees with the initial currentTrack; set before the listener is added, so construction
    // queues no update.
    trackSlider.setValue (-1.0, juce::dontSendNotification);
    trackSlider.addListener (this);
}

TrkButton::~TrkButton()
{
    // A queued update would work on the buttons and slider, so it is dropped before they are
    // destroyed.
    cancelPendingUpdate();
    trackSlider.removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void TrkButton::resized()
{
    const int w = getWidth() < 3 ? 0 : getWidth() - 2;
    const int h = getHeight() < 3 ? 0 : getHeight() - 2;
    const int bw = (int) (0.2 * w);
    const int x0 = 1 + (int) std::floor ((w - 5 * bw) / 2.0);

    for (int i = 0; i < numTracks; ++i)
        buttons[(size_t) i].setBounds (x0 + i * bw, 1, bw, h);
}

void TrkButton::buttonClicked (juce::Button*)
{
    for (int i = 0; i < numTracks; ++i)
        if (buttons[(size_t) i].getToggleState())
        {
            // The slider's callback queues handleAsyncUpdate(), which passes the track to the main
            // panel. A click on the track the slider already holds changes nothing there, so
            // nothing is queued.
            trackSlider.setValue ((double) i, juce::sendNotificationSync);
            currentTrack = i;
            return;
        }
}

void TrkButton::handleAsyncUpdate()
{
    const int a = inactiveWidgetChoice (trackSlider.getValue());

    // -1 means no track; anything outside the five buttons (a damaged value)
    // selects none either.
    if (! juce::isPositiveAndBelow (a, numTracks))
        return;

    for (int i = 0; i < numTracks; ++i)
        buttons[(size_t) i].setToggleState (i == a, juce::dontSendNotification);

    currentTrack = a;

    // Without such a panel above, just the buttons and currentTrack change.
    if (auto* main = findParentComponentOfClass<StepMode_MainPanel>())
        main->selectEditTrack (a, true);
}

//==============================================================================
PrmAddPopup::PrmAddPopup (LanePanelBase* o) : owner (o)
{
    for (int k = 0; k < numRows; ++k)
    {
        auto& b = buttons[(size_t) k];
        setupTextButton (b, {}, false, 0.78f, 2.0f, (*palette)[27], (*palette)[27], (*palette)[29], (*palette)[29], *this);
        b.setLookAndFeel (&look.get());
    }
}

PrmAddPopup::~PrmAddPopup()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);

    // Called from the destructor, so the lane hears of it however the pop-up was closed; the
    // SafePointer reads null once the lane is deleted.
    if (owner != nullptr)
        owner->lanePopupClosed();
}

void PrmAddPopup::resized()
{
    const int innerW = getWidth() < 5 ? 0 : getWidth() - 4;
    int remaining = getHeight() < 9 ? 0 : getHeight() - 8;
    int y = 4;

    for (auto& b : buttons)
    {
        // At a height of 100, 92 pixels are usable: four rows of 19, one of 16, and the others get
        // none.
        const int rowH = juce::jmin (remaining, 19);
        b.setBounds (2, y + 1, innerW, rowH < 3 ? 0 : rowH - 2);
        y += rowH;
        remaining -= rowH;
    }
}

//==============================================================================
PrmLanePopupMenuPanel::PrmLanePopupMenuPanel (int mode, LanePanelBase* o) : layoutMode (mode), owner (o)
{
    for (auto& b : buttons)
    {
        setupTextButton (b, {}, false, 0.78f, 2.0f, (*palette)[27], (*palette)[27], (*palette)[29], (*palette)[29], *this);
        b.setLookAndFeel (&look.get());
    }
}

PrmLanePopupMenuPanel::~PrmLanePopupMenuPanel()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);

    if (owner != nullptr)
        owner->lanePopupClosed();
}

void PrmLanePopupMenuPanel::resized()
{
    if (layoutMode != 1 && layoutMode != 2 && layoutMode != 4)
        return;

    const int W = getWidth() < 9 ? 0 : getWidth() - 8;
    const int H = getHeight() < 9 ? 0 : getHeight() - 8;
    const int half = juce::jmin (W, (int) (0.5 * W));
    // An odd pixel goes to the left column: W 101 gives half 50, Lw 50, Rw 49 and a 2 pixel gap
    // before xR at 56.
    const int Lw = juce::jmax (W - half - 1, 0), Rw = juce::jmax (half - 1, 0);
    const int xR = W - half + 5;

    std::vector<int> rows;
    if (layoutMode == 4)
    {
        // Four equal rows, with the remainder for the fifth: H 200 gives 41 four times, then 36.
        rows.push_back (juce::jmin (H, (int) (0.207 * H)));
        for (int k = 0; k < 3; ++k)
            rows.push_back (juce::jmin (H - std::accumulate (rows.begin(), rows.end(), 0), rows.back()));
    }
    else
    {
        // H 100 gives 33, 33 and, as the remainder, 34.
        const int R = juce::jmin (H, (int) (0.3333 * H));
        rows.push_back (R);
        rows.push_back (juce::jmin (H - R, R));
    }
    rows.push_back (H - std::accumulate (rows.begin(), rows.end(), 0));

    std::vector<int> tops;
    int y = 6;
    for (int r : rows)
    {
        tops.push_back (y);
        y += r;
    }

    const auto place = [&] (int button, size_t row, int x, int width)
    {
        // Takes 4 pixels off the row as the gap to the next one; rows lower than that give an
        // empty button.
        const int bh = rows[row] - 4;
        buttons[(size_t) button].setBounds (x, tops[row], width, bh > 0 ? bh : 0);
    };

    // Buttons a layout doesn't place keep the bounds they had, so changing layoutMode later
    // doesn't hide them.
    if (layoutMode == 1)
    {
        place (A1, 0, 4, W);
        place (A2, 1, 4, W);
    }
    else
    {
        place (A1, 0, 4, Lw);
        place (A2, 0, xR, Rw);
        place (B1, 1, 4, Lw);
        place (B2, 1, xR, Rw);

        if (layoutMode == 4)
        {
            place (C1, 2, 4, Lw);
            place (C2, 2, xR, Rw);
            place (C3, 3, 4, Lw);
            place (C4, 3, xR, Rw);
        }
    }

    const size_t last = rows.size() - 1;
    // The bottom row swaps the column widths, so here the odd pixel goes to the right button.
    place (A3, last, 4, Rw);
    place (A4, last, half + 5, Lw);
}
