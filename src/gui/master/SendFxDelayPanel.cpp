/*
 * Builds the delay section, keeps its controls in step with the Sync and power switches, and lays
 * it out. One table ties a knob's index to its host parameter, and the constructor, the lookup and
 * the layout all rely on that order. The button attachments pass host changes on as clicks, so
 * clicks and automation take the same path into the two update methods. Power goes through the
 * enclosing page, which also switches the send levels; Sync only swaps controls inside this
 * section.
 */
#include "gui/master/SendFxDelayPanel.h"

#include "gui/master/MasterControlSetup.h"

namespace
{
struct DelayKnobText
{
    const char* name;
    const char* parameter;
    const char* tooltip;
};

// The row order is the knob index and, through resized(), the place on screen, so moving a row
// means changing the constants below and the layout too. It is not the order of the parameter
// letters: Drive, "F_C_l", stands after "F_C_n" so that it falls between the boxed modulation and
// ducking pairs.
const DelayKnobText delayKnobTexts[DelayPanel::numKnobs] = {
    { "Time", "F_C_f", "Sets the delay time" },
    { "Time", "F_C_g", "Sets the delay time" },
    { "L-R Ofst", "F_C_h", "Adjusts the delay time offset between left and right" },
    { "FB", "F_C_i", "Sets the feedback level" },
    { "HP", "F_C_j", "Sets the cutoff frequency of the highpass filter" },
    { "LP", "F_C_k", "Sets the cutoff frequency of the lowpass filter" },
    { "Mod Rate", "F_C_m", "Sets the modulation speed" },
    { "Mod Dep", "F_C_n", "Sets the modulation depth" },
    { "Drive", "F_C_l", "Sets the drive amount" },
    { "Duck Sens", "F_C_o", "The higher this value, the ducking will occur at a low threshold level" },
    { "Duck Rel", "F_C_p", "Sets the time it takes the ducking signal to return to initial value" },
};

constexpr int delayFreeTimeKnob = 0;
constexpr int delaySyncTimeKnob = 1;
constexpr int delayOffsetKnob = 2;
} // namespace

const char* DelayPanel::parameterFor (int knob) noexcept
{
    // An index out of range gets the nearest end: -1 gives "F_C_f" and 20 gives "F_C_p".
    return delayKnobTexts[juce::jlimit (0, numKnobs - 1, knob)].parameter;
}

DelayPanel::DelayPanel (juce::AudioProcessorValueTreeState& parameters)
{
    background.setFill ((*palette)[4].darker (0.3f));
    // The boxes are decoration behind the knobs, so they let the mouse through and go to the back.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    background.toBack();

    mastersection::setupTitle (title, "DELAY", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "Delay FX on/off", powerLook.get(), *this);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        setupRotaryKnobWithTextBox (knob, delayKnobTexts[k].name, juce::Colour (0xffd0d0d0), juce::Colour (0xff909090),
                                    juce::Colour (0xff707070), 0.8f, *this);
        knob.setLookAndFeel (&knobLook.get());
        knob.setTooltip (delayKnobTexts[k].tooltip);
        // The attachment also gives the knob the parameter's range and value text, so neither is
        // set here.
        knobAttachments[(size_t) k] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, delayKnobTexts[k].parameter, knob);
    }

    knobs[(size_t) delayOffsetKnob].getProperties().set ("center", 1);
    knobs[(size_t) delaySyncTimeKnob].setVisible (false);

    // The rows hold references to the member buttons, so the loop styles the members themselves.
    const struct { AniButton& button; const char* text; const char* tooltip; } switches[] = {
        { sync, "Sync", "With on, delay time sync to the host bpm" },
        { pingPong, "Ppng", "With on, the delayed signal jumps from the left to right" },
        { reverse, "Rev", "" },
    };

    for (const auto& s : switches)
    {
        setupButton (s.button, s.text, 0.99f, 2.0f, (*palette)[26], (*palette)[27], (*palette)[28], (*palette)[29], *this);
        s.button.setLookAndFeel (&switchLook.get());
        s.button.onColour = (*palette)[26];
        s.button.offColour = (*palette)[27];
        s.button.onAmount = 0.2f;
        s.button.offAmount = 0.09f;
        s.button.getProperties().set ("svg", 1);
        s.button.setTooltip (s.tooltip);
    }

    addAndMakeVisible (noteType);
    noteType.attachToParameter (parameters, "F_C_c");

    // The switches' actions run for the user's clicks and for the host's
    // changes alike (the attachments set the state with notification).
    power.onClick = [this] { updateEnablement(); };
    sync.onClick = [this] { updateSyncVisibility(); };

    // Attached after onClick is set, because an attachment may change the button as soon as it is
    // made.
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "F_C_a", power);
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "F_C_b", sync);
    pingPongAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "F_C_d", pingPong);
    reverseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "F_C_e", reverse);

    // A button attachment notifies only when the toggle state changes, so a switch that starts off
    // runs no action; this call sets the visible time knob in that case too. updateEnablement()
    // finds no page during construction and returns at once.
    updateSyncVisibility();
    updateEnablement();
}

DelayPanel::~DelayPanel()
{
    // The attachments go first, so no parameter change can reach a control or its click action
    // during the teardown.
    powerAttachment.reset();
    syncAttachment.reset();
    pingPongAttachment.reset();
    reverseAttachment.reset();

    for (auto& a : knobAttachments)
        a.reset();

    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);

    for (auto* b : { &sync, &pingPong, &reverse })
        b->setLookAndFeel (nullptr);
}

void DelayPanel::updateEnablement()
{
    // The page is looked up at each call, as the section gets its parent only after its own
    // constructor has finished.
    auto* page = findParentComponentOfClass<SendFxDelayPanel>();

    // Still being built: the page applies the switch once it holds us.
    if (page == nullptr)
        return;

    const bool on = power.getToggleState();
    // This disables the whole section, the power button included. The host can still switch it
    // back on, since the attachment sets the toggle state without a mouse click.
    page->applyPowerState();

    noteType.setEnabled (on);
    for (auto& knob : knobs)
        knob.setEnabled (on);
    for (auto* b : { &sync, &pingPong, &reverse })
        b->setEnabled (on);

    if (on)
        updateSyncVisibility();
}

// The two time knobs share one cell, so exactly one of them may be visible. Both stay attached to
// their own parameters, and switching Sync back and forth loses neither value.
void DelayPanel::updateSyncVisibility()
{
    const bool synced = sync.getToggleState();
    noteType.setVisible (synced);
    knobs[(size_t) delaySyncTimeKnob].setVisible (synced);
    knobs[(size_t) delayFreeTimeKnob].setVisible (! synced);
}

void DelayPanel::resized()
{
    const float W = (float) juce::jmax (getWidth() - 1, 0);
    const float H = (float) juce::jmax (getHeight() - 1, 0);
    const float L = sendpage::titleWidth (W, H);
    title.setBounds (0, 0, juce::roundToInt (L), juce::roundToInt (H));

    const float R = W - L;
    const float x0 = L + 0.5f + 0.02f * R;
    const float I = juce::jmax (0.96f * R, 0.0f);
    const float H2 = juce::jmax (H - 2.0f, 0.0f);

    // The switch column: Sync, the note type under it, ping-pong; the
    // fourth place stays free.
    const float A = 0.1f * I;
    const float bx = x0 + 0.1f * A + 0.036f * A;
    const float bw = 0.828f * A;
    const float vh = 0.8f * H2;
    const float r = 0.17f * vh;
    const float g = 0.099f * vh;
    // Four places and three gaps take 4 x 0.17 + 3 x 0.099 = 0.977 of vh; half of the remainder
    // goes above the first place, which centres the column.
    const float y0 = 1.5f + 0.1f * H2 + (vh - 4.0f * r - 3.0f * g) * 0.5f;
    const float y1 = y0 + r + g;

    const auto place = [] (juce::Component& c, float x, float y, float w, float h)
    {
        c.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h));
    };

    place (sync, bx, y0, bw, r);
    // Raised by a quarter of its place and a little lower than a switch, the note type sits closer
    // to Sync than to ping-pong.
    place (noteType, bx, y1 - 0.25f * r, bw, 0.8f * r);
    place (pingPong, bx, y1 + r + g, bw, r);

    // The power switch and "Rev" have no place: they only carry their
    // parameters.
    power.setBounds ({});
    reverse.setBounds ({});

    const float rest = I - A;
    // The gap is 2 % of the rest but at least one pixel, and never more than the rest, so the
    // grid's width cannot go negative. A rest of 310 gives 6.2, a rest of 30 gives 1.
    const float G = juce::jmin (rest, juce::jmax (0.02f * rest, 1.0f));
    const auto grid = sendpage::KnobGrid::make (x0 + A + G, rest - G, H2);

    knobs[(size_t) delayFreeTimeKnob].setBounds (grid.knobBounds (0, 0));
    knobs[(size_t) delaySyncTimeKnob].setBounds (grid.knobBounds (0, 0));

    for (int k = 2; k < numKnobs; ++k)
    {
        // One less than the index, because knobs 0 and 1 share cell 0: knob 6 is cell 5, row 1
        // column 0.
        const int cell = k - 1;   // knobs 2..5 fill the top row's columns 1..4, knobs 6..10 the bottom row
        knobs[(size_t) k].setBounds (grid.knobBounds (cell / 5, cell % 5));
    }

    // The value boxes are sized from the grid's cells, so they are set again at each resize; true
    // makes them read-only.
    for (auto& knob : knobs)
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, grid.textBoxWidth(), grid.textBoxHeight());

    background.setPath (grid.pairBoxes());
}
