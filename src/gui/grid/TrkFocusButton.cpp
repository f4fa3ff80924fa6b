/*
 * Shows a track's name on a button that focuses the track when pressed and opens a rename window
 * on a right-click. The inner button takes no mouse input: the surrounding component handles the
 * events and sets the button's toggle state, colours and text size. A new name goes from the
 * rename window's commit to applyName, which shows it and hands it to the enclosing track panel.
 * Hovering starts a fade, whose steps arrive in showFade and whose end arrives in fadeEnded.
 */
#include "gui/grid/TrkFocusButton.h"

#include "gui/editor/EditorAccess.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
constexpr float focusButtonTextSize = 0.55f;
} // namespace

TrkFocusButton::TrkFocusButton (int t) : track (t)
{
    addAndMakeVisible (button);
    button.setInterceptsMouseClicks (false, false);
    button.setClickingTogglesState (false);
    button.setLookAndFeel (&look.get());
    button.getProperties().set (kelprops::fontsize, focusButtonTextSize);
    button.getProperties().set (kelprops::fontface, "Medium");
    button.getProperties().set (kelprops::cornerfactor, 2.0);
    button.setColour (juce::TextButton::buttonOnColourId, onBase);
    button.setColour (juce::TextButton::buttonColourId, offBase);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffc0c0c0));
    button.setTooltip ("Click to focus this track, right-click to rename it");
    button.onClick = [this]
    {
        // Looked up at the time of the click, as the component has no parent yet while it is being
        // constructed.
        if (auto* unit = findParentComponentOfClass<GridTrkUnitPanel>())
            unit->focusTrack();
    };
}

TrkFocusButton::~TrkFocusButton()
{
    button.setLookAndFeel (nullptr);
}

void TrkFocusButton::showName (const juce::String& name)
{
    button.setButtonText (name);
    fitText();
}

// The result depends on the text as well as the size, so both showName and resized call this.
// Without a usable area the usual size is kept.
void TrkFocusButton::fitText()
{
    // The button is only one and a half rows wide: a long name gets a
    // smaller text rather than an ellipsis, down to half the usual size.
    const auto area = kelicons::flatButtonIconArea (getWidth(), getHeight());
    auto size = focusButtonTextSize;

    if (! area.isEmpty())
    {
        juce::Font font ("Medium", "Bold", 2.0f);
        font.setHeight (area.getHeight() * focusButtonTextSize);
        const auto width = font.getStringWidthFloat (button.getButtonText());

        // Scales the text to fill 95 percent of the width. In an area 40 wide, a text measuring 50
        // gets 0.55 * 38 / 50 = 0.418, while one measuring 100 would get 0.209 and is held at
        // 0.275.
        if (width > 0.95f * area.getWidth())
            size = juce::jmax (0.5f * focusButtonTextSize, focusButtonTextSize * 0.95f * area.getWidth() / width);
    }

    button.getProperties().set (kelprops::fontsize, size);
    button.repaint();
}

void TrkFocusButton::applyName (const juce::String& name)
{
    // The label changes even when there is no track panel above to store the name.
    showName (name);

    if (auto* unit = findParentComponentOfClass<GridTrkUnitPanel>())
        unit->setTrackName (name);
}

void TrkFocusButton::openRenameWindow()
{
    auto* editor = findEditorAbove (*this);
    if (editor == nullptr)
        return;

    auto window = std::make_unique<TrkRenameWndw> (*this);
    window->setSize ((int) (0.15 * editor->getHeight()), (int) (0.08 * editor->getHeight()));

    // The call-out box takes ownership of the window and outlives this function. With no parent
    // given it sits on the desktop, hence the screen coordinates.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), getScreenBounds(), nullptr);
    box.setAlwaysOnTop (true);
    box.setColour (0x1000af0, juce::Colour (0xff101010));
    box.setColour (0x1000af1, juce::Colour (0xff909090));
}

void TrkFocusButton::resized()
{
    button.setBounds (getLocalBounds());
    fitText();
}

void TrkFocusButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        openRenameWindow();
        return;
    }

    // The synchronous notification is what runs onClick and so focuses the track. It is sent only
    // when the state changes, so pressing a button that is already on does nothing.
    button.setToggleState (true, juce::sendNotificationSync);
}

void TrkFocusButton::startHover (bool out)
{
    // A disabled button drops straight back to its base colours, without a fade.
    if (! isEnabled())
    {
        stopTimer();
        button.getProperties().set (kelprops::fade, 0.0);
        button.setColour (juce::TextButton::buttonOnColourId, onBase);
        button.setColour (juce::TextButton::buttonColourId, offBase);
        return;
    }

    runFade (out);
}

void TrkFocusButton::mouseEnter (const juce::MouseEvent&) { startHover (false); }
void TrkFocusButton::mouseExit (const juce::MouseEvent&)  { startHover (true); }

void TrkFocusButton::showFade (float v)
{
    button.getProperties().set (kelprops::fade, v);
    button.setColour (juce::TextButton::buttonOnColourId, onBase.brighter (v * onAmount));
    button.setColour (juce::TextButton::buttonColourId, offBase.brighter (v * offAmount));
}

void TrkFocusButton::fadeEnded()
{
    // Only a finished fade-out resets the button's state; after a fade-in the pointer is still
    // over it.
    if (fade.fadeOut == 1)
        button.setState (juce::Button::buttonNormal);
}

//==============================================================================
TrkRenameWndw::TrkRenameWndw (TrkFocusButton& o) : owner (&o)
{
    addAndMakeVisible (editor);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd0d0d0));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff101010));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff505050));
    editor.setPasswordCharacter (0);
    // The default name is only a hint and not part of the text, so pressing return on an untouched
    // field counts as empty.
    editor.setTextToShowWhenEmpty (gridstep::defaultTrackName (o.getTrack()), juce::Colour (0xffd0d0d0));
    editor.onReturnKey = [this] { commit(); };
}

void TrkRenameWndw::commit()
{
    const auto text = editor.getText();

    // An empty entry keeps the old name, and so does an owner that is gone; the box is dismissed
    // in every case.
    if (text.isNotEmpty() && owner != nullptr)
        owner->applyName (text);

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void TrkRenameWndw::paint (juce::Graphics& g)
{
    const auto height = (float) captionArea.getHeight() * 0.85f;
    g.setColour (juce::Colour (0xff909090));
    g.setFont (keldraw::boldFace ("Medium", height));
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.5f);
}

void TrkRenameWndw::resized()
{
    // The insets are computed as negative numbers and cut toward zero. A window of 150 x 90 gets c
    // = -9 and e = -4, so the content is 142 x 72 and the caption lies at (4, 9) with a height of
    // 22.
    const int w = getWidth(), h = getHeight();
    const int c = (int) (h * -0.11);
    const int h1 = juce::jmax (h + 2 * c, 0);
    const int d = juce::jmin (h1, (int) (h1 * 0.38));
    const int e = (int) (w * -0.03);
    const int w1 = juce::jmax (w + 2 * e, 0);

    captionArea = { -e, -c, w1, d - juce::jmin (d, (int) (d * 0.2)) };

    // The field is measured up from the bottom inset. In the same window k is 42 and m is 6, so
    // the area starts at y = 45, is 36 high and ends at 81, which is 9 above the edge.
    const int k = juce::jmin (h1 - d, (int) ((h1 - d) * 0.95));
    const int m = juce::jmin (k, (int) (k * 0.15));
    editorArea = { -e, h1 - k - c + m, w1, k - m };

    // The double negation gives positive insets, here 14 and 3, so the text editor ends up at (18,
    // 48) with a size of 114 x 30.
    const int ix = -(int) (w1 * -0.1), iy = -(int) ((k - m) * -0.09);
    editor.setBounds (editorArea.getX() + ix, editorArea.getY() + iy, juce::jmax (0, editorArea.getWidth() - 2 * ix),
                      juce::jmax (0, editorArea.getHeight() - 2 * iy));
}
