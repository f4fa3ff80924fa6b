/*
 * Turns an empty alert window into a small grey question box with a message and two buttons. The
 * message is a filled path rather than text drawn in paint, so resized rebuilds it for each new
 * size. layoutFor works out the rectangles from a width and height alone, and resized applies
 * them. Either button ends the modal state, and its result goes to the modal callback.
 */
#include "gui/grid/ConfirmWindow.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

ConfirmWindow::ConfirmWindow() : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);

    messageShape.setFill (juce::Colour (0xb2ffffff));
    messageShape.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (messageShape);

    const juce::Colour plate (0xff606162), text (0xb2ffffff);

    for (auto* b : { &okButton, &cancelButton })
    {
        setupTextButtonInGroup (*b, b == &okButton ? "OK" : "Cancel", false, 0.58f, 2.0f, 0, plate, plate, text, text, *this);
        b->setLookAndFeel (&look.get());
        setHoverColours (*b, plate, plate, 0.0f, 0.1f);
    }

    okButton.onClick = [this] { exitModalState (okResult); };
    cancelButton.onClick = [this] { exitModalState (cancelResult); };
}

ConfirmWindow::~ConfirmWindow()
{
    // The buttons hold a reference to the shared look and do not own it, so they let go of it
    // before the members are destroyed.
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void ConfirmWindow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff505152));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

// Shares out the space inside a 12-pixel border, and each part takes at most what is left, so no
// size turns negative in a small window. For 324 x 92 the inner area is 300 x 68: the message gets
// 24 rows and the gap 20, which leaves buttons 24 high at y 56. Cancel is 68 wide at x 12, and OK
// starts at 104, capped at 176 wide.
ConfirmWindow::Layout ConfirmWindow::layoutFor (int width, int height)
{
    Layout l;
    const int W = juce::jmax (width - 24, 0), H = juce::jmax (height - 24, 0);
    const int th = juce::jmin (H, 24);
    l.message = { 9.0f, 12.0f, (float) W, (float) th };

    const int rest = H - th;
    const int gap = juce::jmin (rest, 20);
    const int y = 12 + th + gap, bh = rest - gap;
    const int cw = juce::jmin (W, 68);
    const int g2 = juce::jmin (W - cw, 24);
    l.cancel = { 12, y, cw, bh };
    l.ok = { 12 + cw + g2, y, juce::jmin (W - cw - g2, 176), bh };
    return l;
}

void ConfirmWindow::resized()
{
    const auto l = layoutFor (getWidth(), getHeight());

    juce::Path text;
    if (! l.message.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (keldraw::pointSizedFont ("Medium", {}, 16.0f), messageText, l.message.getX(), l.message.getY(),
                              l.message.getWidth(), l.message.getHeight(), juce::Justification::centredLeft, 1, 1.0f);
        glyphs.createPath (text);
    }
    messageShape.setPath (text);

    cancelButton.setBounds (l.cancel);
    okButton.setBounds (l.ok);
}
