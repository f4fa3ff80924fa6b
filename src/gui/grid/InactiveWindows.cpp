/*
 * Lays out and styles a few small windows: two MIDI-learn panels, a save-as form and a document
 * window. Their constructors give the controls shared look-and-feel objects and their destructors
 * take them away again. The three resized methods work alike: they take margins off the size, then
 * cut rows and gaps from a running remainder of the height, so that each share is a fraction of
 * what is left and not of the whole window. Every cut is limited to that remainder, which keeps
 * sizes from going negative in a tiny window.
 */
#include "gui/grid/InactiveWindows.h"

#include "gui/look/KelLookDrawing.h"

namespace
{
// Integer ceiling of a fraction of a size: -trunc (-f × v).
int inactiveWindowMargin (float f, int v)
{
    // The cast cuts toward zero, so a fraction of 0.07 and a size of 110, a product of 7.7, give a
    // margin of 7.
    return -(int) (-f * (float) v);
}
} // namespace

//==============================================================================
KelMidiLearnWndw::KelMidiLearnWndw (juce::Component* openedFor) : target (openedFor)
{
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&look.get());
        addAndMakeVisible (b);
    }

    for (auto& l : labels)
    {
        l.setLookAndFeel (&labelLook.get());
        addAndMakeVisible (l);
    }
}

KelMidiLearnWndw::~KelMidiLearnWndw()
{
    // The looks are declared after the controls and are therefore destroyed before them, so each
    // control has to let go of its look here.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);

    // The target is a safe pointer and is null when the control was deleted before the window, or
    // when none was given.
    if (target != nullptr)
        target->repaint();
}

void KelMidiLearnWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void KelMidiLearnWndw::resized()
{
    const int w = getWidth(), h = getHeight();
    const int mx = inactiveWindowMargin (0.07f, w), my = inactiveWindowMargin (0.1f, h);
    const int W = juce::jmax (w - 2 * mx, 0);
    int H = juce::jmax (h - 2 * my, 0);

    // H is the height still free from here on. At a window height of 203 the margin is 20 and H
    // starts at 163: a button of 32, a gap of 19, a button of 32 and a gap of 16 leave 64 for the
    // labels.
    const int b = juce::jmin (H, (int) (0.2f * (float) H));
    buttons[0].setBounds (mx, my, W, b);
    H -= b;
    const int gap1 = juce::jmin (H, (int) (0.15f * (float) H));
    H -= gap1;
    const int b2 = juce::jmin (H, b);
    buttons[1].setBounds (mx, my + b + gap1, W, b2);
    H -= b2;
    const int gap2 = juce::jmin (H, (int) (0.2f * (float) H));
    H -= gap2;
    const int top = my + b + gap1 + b2 + gap2;
    const int l = juce::jmin (H, (int) (0.43f * (float) H));
    labels[0].setBounds (mx, top, W, l);
    const int l2 = juce::jmin (H - l, l);
    // The second label is set from the bottom up, so rounding ends up between the two labels. With
    // 64 left each is 27 high, and the second ends at 183, exactly on the bottom margin.
    labels[1].setBounds (mx, top + H - l2, W, l2);
}

//==============================================================================
KelMidiLearnWndw2::KelMidiLearnWndw2 (juce::Component* openedFor) : target (openedFor)
{
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&look.get());
        addAndMakeVisible (b);
    }

    for (auto& l : labels)
    {
        l.setLookAndFeel (&labelLook.get());
        addAndMakeVisible (l);
    }

    headerButton.setLookAndFeel (&headerLook.get());
    addAndMakeVisible (headerButton);
}

KelMidiLearnWndw2::~KelMidiLearnWndw2()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
    headerButton.setLookAndFeel (nullptr);

    if (target != nullptr)
        target->repaint();
}

void KelMidiLearnWndw2::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void KelMidiLearnWndw2::resized()
{
    const int w = getWidth(), h = getHeight();
    const int mx = inactiveWindowMargin (0.07f, w), my = inactiveWindowMargin (0.04f, h);
    const int W = w - 2 * mx;
    int H = juce::jmax (h - 2 * my, 0);

    // The header takes 28% of the height and its title 40% of that. A window height of 260 gives a
    // header of 67 and a title row of 26; both title and button are then drawn one pixel inside
    // their rows.
    const int T = juce::jmin (H, (int) (0.28f * (float) H));
    const int t1 = juce::jmin (T, (int) (0.4f * (float) T));
    labels[2].setBounds (mx + 1, my + 1, juce::jmax (W - 2, 0), juce::jmax (t1 - 2, 0));
    // One pixel parts the title row from the button, provided the header has that much left.
    const int v = juce::jmin (T - t1, 1);
    headerButton.setBounds (mx + 1, my + t1 + 1 + v, juce::jmax (W - 2, 0), juce::jmax (T - t1 - v - 2, 0));
    H -= T;

    const int g1 = juce::jmin (H, (int) (0.08f * (float) H));
    H -= g1;
    const int g2 = juce::jmin (H, (int) (0.08f * (float) H));
    H -= g2;
    int y = my + T + g1 + g2;
    const int rowW = juce::jmax (W, 0);

    const int b = juce::jmin (H, (int) (0.2f * (float) H));
    buttons[0].setBounds (mx, y, rowW, b);
    H -= b;
    y += b;
    const int g3 = juce::jmin (H, (int) (0.15f * (float) H));
    H -= g3;
    y += g3;
    // The second button is as high as the first, not a fifth of the remainder, unless less than
    // that is left.
    const int b2 = juce::jmin (H, b);
    buttons[1].setBounds (mx, y, rowW, b2);
    H -= b2;
    y += b2;

    const int g4 = juce::jmin (H, (int) (0.2f * (float) H));
    H -= g4;
    y += g4;
    const int l = juce::jmin (H, (int) (0.43f * (float) H));
    labels[0].setBounds (mx, y, rowW, l);
    const int l2 = juce::jmin (H - l, l);
    labels[1].setBounds (mx, y + H - l2, rowW, l2);
}

//==============================================================================
KelSaveAsWndw::KelSaveAsWndw()
{
    // The order matches the labels array, and there must be an entry for each label. The four
    // pointers share one object, as a SharedResourcePointer holds a single instance per type.
    juce::LookAndFeel* looks[] = { &look1.get(), &look2.get(), &look3.get(), &look4.get() };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setLookAndFeel (looks[i]);
        addAndMakeVisible (labels[i]);
    }

    for (auto& e : editors)
        addAndMakeVisible (e);
    for (auto& b : boxes)
        addAndMakeVisible (b);
    for (auto& b : buttons)
        addAndMakeVisible (b);
}

KelSaveAsWndw::~KelSaveAsWndw()
{
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

void KelSaveAsWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (textColour);
    g.setFont (keldraw::pointSizedFont ("Medium", "Bold", 0.91f * (float) juce::jmax (baseTextHeight, 1)));
}

void KelSaveAsWndw::resized()
{
    const int w = getWidth(), h = getHeight();
    const int mx = inactiveWindowMargin (0.1f, w), my = inactiveWindowMargin (0.05f, h);
    const int W = juce::jmax (w - 2 * mx, 0), H = juce::jmax (h - 2 * my, 0);
    contentArea = { mx, my, W, H };

    // Two pixels are held back from the rows. A window height of 410 gives 370 inside the margins,
    // 368 for the rows, 65 for each row and 13 for each gap.
    const int Hp = H - juce::jmin (H, 2);
    const int S = juce::jmin (Hp, (int) (0.178f * (float) Hp));
    const int gap = (int) (0.2f * (float) S);
    int y = my, remaining = Hp;
    int l1 = 0;

    for (int k = 0; k < 4; ++k)
    {
        const int s = juce::jmin (remaining, S);
        // The label takes the upper 43% or so of its row and the field the rest. The first row's
        // label height is kept in l1, because the button height is worked out from it.
        const int l = k == 0 ? juce::jmin (S, (int) (0.435f * (float) S)) : juce::jmin (s, (int) (0.43f * (float) s));
        if (k == 0)
            l1 = l;

        labels[(size_t) k].setBounds (mx, y, W, juce::jmax (l - 2, 0));
        // Rows 0 and 1 hold the text editors, rows 2 and 3 the choice boxes.
        juce::Component* field = k < 2 ? static_cast<juce::Component*> (&editors[(size_t) k]) : &boxes[(size_t) (k - 2)];
        field->setBounds (mx, y + l, W, juce::jmax (s - l, 0));

        y += s;
        remaining -= s;
        const int g = juce::jmin (remaining, gap);
        y += g;
        remaining -= g;
    }

    // From here the content area is only what lies below the rows. At a height of 410 the rows end
    // at 332, the area reaches to 390, and the buttons, 31 high, start at 359.
    contentArea = { mx, y, W, juce::jmax (my + H - y, 0) };
    const int k = juce::jmin (contentArea.getHeight(), (int) (0.86f * (float) (S - l1)));
    const int bw = juce::jmax ((int) (0.435f * (float) W), 0);
    const int by = contentArea.getBottom() - k;
    buttonAreas = { juce::Rectangle<int> (mx, by, bw, k), juce::Rectangle<int> (mx + W - bw, by, bw, k) };
    // The first button goes to the right-hand area and the second to the left-hand one.
    buttons[0].setBounds (buttonAreas[1]);
    buttons[1].setBounds (buttonAreas[0]);
}

//==============================================================================
MyDocumentWindowForMap::MyDocumentWindowForMap (const juce::String& name, juce::Colour background, int buttonsNeeded)
    : juce::DocumentWindow (name, background, buttonsNeeded)
{
    // The destructor clears this again before the window's hold on the shared look ends.
    setLookAndFeel (&look.get());
}
