/*
 * Lays out and paints an outlined message box on black, holding one or two centred texts.
 * resized() works out the rectangles and the font fraction, and paint() only reads them, so a
 * layout has to come first. A click goes to the editor above, which closes the window.
 */
#include "gui/editor/KelMessageWindow.h"

#include "gui/editor/EditorAccess.h"

namespace
{
// A text too long for one line (a file name, a path) wraps onto further lines
// before it is squeezed, and is squeezed no narrower than it stays readable.
void drawTextInto (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float pointHeight)
{
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (juce::jmax (0.1f, pointHeight)));
    g.drawFittedText (text, area, juce::Justification::centred, 10, 0.7f);
}
} // namespace

KelMessageWindow::KelMessageWindow (const juce::String& t, const juce::String& second, float fraction,
                                    juce::Colour box_, juce::Colour textColour_, juce::Colour, juce::Colour,
                                    juce::Colour, juce::Colour)
    : fontFraction (fraction), text (t), secondText (second), boxColour (box_), textColour (textColour_)
{
    // An opaque component has to paint all of its bounds; the fillAll in paint() does that.
    setOpaque (true);
}

void KelMessageWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    // The margins follow the height alone: at 200 high, b is 70, the box is 60 high, d is 9 and
    // textArea ends up 38 high.
    const int b = (int) (0.35 * h);
    box = { b, b, juce::jmax (0, w - 2 * b), juce::jmax (0, h - 2 * b) };

    const int d = (int) (0.15 * box.getHeight());
    textArea = box.reduced (d);
    textArea.removeFromBottom ((int) (0.1 * textArea.getHeight()));
    secondTextArea = {};

    // Two texts get half the area each, 19 pixels in that example, and 0.33 replaces the
    // constructor's font fraction from then on.
    if (secondText.isNotEmpty())
    {
        const int o = (int) (0.5 * textArea.getHeight());
        secondTextArea = textArea.removeFromBottom (o);
        fontFraction = 0.33f;
    }
}

void KelMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    g.setColour (boxColour);
    g.drawRect (box.toFloat(), 1.0f);

    g.setColour (textColour);
    const float pointHeight = (float) textArea.getHeight() * fontFraction;
    drawTextInto (g, text, textArea, pointHeight);

    if (secondText.isNotEmpty())
        drawTextInto (g, secondText, secondTextArea, pointHeight);
}

void KelMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findEditorAbove (*this))
        editor->closeMessageWindow();
}
