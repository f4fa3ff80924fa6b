// One control of each look class beside the others, in four states (normal,
// under the mouse, on, disabled): look-classes-b.png.
#include "GalleryPictures.h"

#include "gui/look/KelCLAF_BankButton.h"
#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_DirButton.h"
#include "gui/look/KelCLAF_FileBrowserComp.h"
#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelCLAF_FlatMenu.h"
#include "gui/look/KelCLAF_MasterVolBox.h"
#include "gui/look/KelCLAF_MixerSlider.h"
#include "gui/look/KelCLAF_Numbox.h"
#include "gui/look/KelCLAF_PresetButton.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelCLAF_VerticalLabel.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelEditorLook.h"
#include "gui/look/LookTestHelpers.h"
#include "gui/widgets/KelGuiPalette.h"

namespace
{
// The row functions cast the column number straight to this type, so the order of the values is
// the order of the columns.
enum class State { normal, hovered, on, disabled };

// All cells have one fixed size, so the sheet needs no measuring pass. It is 250 + 4 * 230 = 1170
// pixels wide, and 36 rows of 84 with 40 above them make it 3064 high.
constexpr int labelWidth = 250, cellWidth = 230, rowHeight = 84, columns = 4;

// A fixed text lets a picture show a reading such as "-3.1 dB" whatever the slider's value is. An
// empty text falls back to JUCE's own formatting.
struct GalleryTextSlider : juce::Slider
{
    juce::String text;
    juce::String getTextFromValue (double v) override { return text.isNotEmpty() ? text : juce::Slider::getTextFromValue (v); }
};

// The sheet is filled from top to bottom: startRow moves on to the next row, and put or putDrawing
// then fill its columns in any order. The number of rows is set at construction and the image does
// not grow, so a row beyond it would be drawn outside the image and lost.
class LookSheet
{
public:
    explicit LookSheet (int rows)
        : image (juce::Image::ARGB, labelWidth + columns * cellWidth, 40 + rows * rowHeight, true), g (image)
    {
        g.fillAll (palette[0]);
        const char* heads[] = { "normal", "mouse over", "on / other form", "disabled" };

        for (int c = 0; c < columns; ++c)
            drawFittedFaceText (g, heads[c], "Medium", cellArea (c).withHeight (30.0f).translated (0.0f, -40.0f), 0.6f,
                                juce::Colour (0xff909090), juce::Justification::centred);
    }

    void startRow (const juce::String& name)
    {
        // The counter moves first, because rowTop and cellArea work from the current row.
        // Everything drawn until the next call therefore lands in this row.
        ++row;
        drawFittedFaceText (g, name, "Regular", { 10.0f, rowTop(), (float) labelWidth - 20.0f, (float) rowHeight }, 0.16f,
                            juce::Colour (0xffb0b0b0), juce::Justification::centredLeft);
        g.setColour (juce::Colour (0xff202020));
        g.drawHorizontalLine ((int) rowTop(), 0.0f, (float) image.getWidth());
    }

    // Paints the component centred in a cell, as its parent would.
    void put (int column, juce::Component& component)
    {
        const auto cell = cellArea (column);
        // A 70 by 90 knob in the first cell, whose centre is (365, 82), gets the origin (330, 37).
        // That is 3 pixels above the row's top at 40, so a control taller than 84 reaches evenly
        // into both neighbouring rows. The origin is rounded to whole pixels so that straight
        // edges stay sharp.
        const auto origin = cell.getCentre() - juce::Point<float> (0.5f * (float) component.getWidth(), 0.5f * (float) component.getHeight());
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (origin.roundToInt());
        component.paintEntireComponent (g, false);
    }

    // This is for looks whose drawing method is called directly, without a component. The callback
    // draws from (0, 0) in an area of the given size, centred in the cell. The clip comes after
    // the origin, so it is in the callback's coordinates, and the saved state undoes both.
    void putDrawing (int column, juce::Rectangle<int> size, const std::function<void (juce::Graphics&)>& draw)
    {
        const auto cell = cellArea (column);
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (cell.withSizeKeepingCentre ((float) size.getWidth(), (float) size.getHeight()).getPosition().roundToInt());
        g.reduceClipRegion (size);
        draw (g);
    }

    const juce::Image& getImage() const { return image; }

    KelGuiPalette palette;

private:
    // Rows count from one once startRow has been called: row 1 begins at 40 and row 2 at 124.
    float rowTop() const { return 40.0f + (float) (row - 1) * (float) rowHeight; }

    juce::Rectangle<float> cellArea (int column) const
    {
        return { (float) (labelWidth + column * cellWidth), rowTop(), (float) cellWidth, (float) rowHeight };
    }

    // Members are initialised in the order of their declaration, so the image must stay above the
    // graphics context that draws into it.
    juce::Image image;
    juce::Graphics g;
    int row = 0;
};

// Colours set on the component itself win over those of its look, so all the button classes are
// compared with the same four colours.
void colourButton (juce::Button& b)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2c2f36));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5d8fd8));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa8acb4));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xfff4f6fa));
}

void colourSlider (juce::Slider& s)
{
    s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd8dce4));
    s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff5a5e66));
    s.setColour (juce::Slider::thumbColourId, juce::Colour (0x505d8fd8));
    s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff33363c));
    s.setColour (juce::Slider::trackColourId, juce::Colour (0xffb8c4d8));
}

// One row: a fresh control per state, so states never leak into each other.
template <typename Make>
void buttonRow (LookSheet& sheet, const juce::String& name, juce::LookAndFeel& look, Make make)
{
    sheet.startRow (name);

    for (int column = 0; column < columns; ++column)
    {
        // The maker is called once per column, from left to right. Several rows below rely on
        // this: their makers count the calls to give each column another text.
        auto button = make();
        colourButton (*button);
        button->setLookAndFeel (&look);

        switch ((State) column)
        {
            case State::normal:   break;
            // A look can learn of the mouse from the button's state or from the fade property, so
            // both are set. The fade is at its end value because no animation runs here.
            case State::hovered:  button->setState (juce::Button::buttonOver); button->getProperties().set (kelprops::fade, 1.0); break;
            case State::on:       button->setToggleState (true, juce::dontSendNotification); break;
            // The disabled button is also toggled on, so this column shows the dimmed form of the
            // on state, not of the normal one.
            case State::disabled: button->setToggleState (true, juce::dontSendNotification); button->setEnabled (false); break;
        }

        sheet.put (column, *button);
        button->setLookAndFeel (nullptr);
    }
}

// This works like buttonRow, but a slider has no toggle. The third column therefore calls
// otherForm, which changes the new slider in place, for example its value, a property or its text.
// The other columns do not call it.
template <typename Make, typename Other>
void sliderRow (LookSheet& sheet, const juce::String& name, juce::LookAndFeel& look, Make make, Other otherForm)
{
    sheet.startRow (name);

    for (int column = 0; column < columns; ++column)
    {
        auto slider = make();
        colourSlider (*slider);
        slider->setLookAndFeel (&look);
        // The pretended mouse refers to the slider, so it is declared after it and let go before
        // it. It stays empty outside the hovered column, where resetting it does nothing.
        std::unique_ptr<looktest::ScopedMouseOver> mouse;

        switch ((State) column)
        {
            case State::normal:   break;
            case State::hovered:  slider->getProperties().set (kelprops::fade, 1.0); mouse = std::make_unique<looktest::ScopedMouseOver> (*slider); break;
            case State::on:       otherForm (*slider); break;
            case State::disabled: slider->setEnabled (false); break;
        }

        sheet.put (column, *slider);
        mouse.reset();
        slider->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<GalleryTextSlider> rotary (int w, int h, double value, const juce::String& name = {})
{
    auto s = std::make_unique<GalleryTextSlider>();
    s->setName (name);
    s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range comes before the value, which would otherwise be clamped to the old range. Steps
    // of 0.01 round the value, whereas the linear sliders below have no steps.
    s->setRange (0.0, 1.0, 0.01);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (w, h);
    return s;
}

std::unique_ptr<GalleryTextSlider> linear (juce::Slider::SliderStyle style, int w, int h, double value)
{
    auto s = std::make_unique<GalleryTextSlider>();
    s->setSliderStyle (style);
    s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (w, h);
    return s;
}

std::unique_ptr<juce::TextButton> textButton (const juce::String& text, int w, int h)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setSize (w, h);
    return b;
}
} // namespace

TEST (LookClassesGalleryB, RendersEveryClassInItsStates)
{
    KelEditorLook editorLook;

    // The looks are locals declared before the sheet and the controls, so they outlive whatever
    // uses them. The row functions also detach each control from its look before the control is
    // destroyed.
    KelCLAF_FlatKnob flatKnob;           KelCLAF_FlatKnob2 flatKnob2;
    KelCLAF_PanSlider panSlider;         KelCLAF_MixerSlider mixerSlider;
    KelCLAF_MixerTrkButton mixerButton;  KelCLAF_DirButton dirButton;
    KelCLAF_FileBrowserComp fileBrowser; KelCLAF_FlatMenu flatMenu;
    KelCLAF_FlatButton2 flatButton2;     KelCLAF_Numbox numbox;
    KelCLAF_VerticalLabel vertical1;     KelCLAF_VerticalLabel2 vertical2;  KelCLAF_VerticalLabel3 vertical3;
    KelCLAF_SizeBox sizeBox;             KelCLAF_FlatButton flatButton;
    KelCLAF_SlicerUnitSelButton unitButton; KelCLAF_PopButton popButton;  KelCLAF_ConnectButton connectButton;
    KelCLAF_ChoiseButton2 choiceButton;  KelCLAF_BankButton bankButton;
    KelCLAF_PresetButton presetButton;   KelCLAF_RootButton rootButton;     KelCLAF_BrowserButton browserButton;
    KelCLAF_MasterVolBox masterVolBox;   KelCLAF_VolKnob volKnob;

    // The 36 must equal the number of rows started below. The loops count in full: three vertical
    // labels, four size boxes and six icon buttons. A new row needs a higher number here, or the
    // last one falls off the bottom.
    LookSheet sheet (36);

    sliderRow (sheet, "FlatKnob (other: centre detent)", flatKnob, [] { return rotary (70, 90, 0.7, "Decay"); },
               [] (juce::Slider& s) { s.getProperties().set (kelprops::center, 1); s.setValue (0.3); });
    sliderRow (sheet, "FlatKnob2", flatKnob2, [] { return rotary (60, 80, 0.35, "Send A"); }, [] (juce::Slider& s) { s.setValue (1.0); });

    sliderRow (sheet, "PanSlider (other: centred)", panSlider, [] { return linear (juce::Slider::LinearHorizontal, 120, 24, 0.3); },
               [] (juce::Slider& s) { s.setValue (0.5); });
    sliderRow (sheet, "MixerSlider", mixerSlider, [] { return linear (juce::Slider::LinearVertical, 36, 90, 0.7); },
               [] (juce::Slider& s) { s.setValue (0.2); });

    buttonRow (sheet, "MixerTrkButton", mixerButton, [] { return textButton ("Solo", 44, 20); });
    buttonRow (sheet, "DirButton", dirButton, [] { auto b = textButton ("T", 30, 21); b->setConnectedEdges (juce::Button::ConnectedOnRight); return b; });

    sheet.startRow ("FileBrowserComp");
    {
        // The tree is needed as an argument for the drawing call and as the holder of three
        // colours. The thread is not started and the list gets no directory, so the rows below are
        // invented names. Thread, list and tree are declared in this order because each is built
        // on the one before it.
        juce::TimeSliceThread thread ("gallery");
        juce::DirectoryContentsList list (nullptr, thread);
        juce::FileTreeComponent tree (list);
        tree.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0xff2c3e58));
        tree.setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffa8acb4));
        tree.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xfff4f6fa));

        // The columns do not show the usual states here but the four mixes of folder or file,
        // selected or not. The entries are indexed by column, so there must be as many as there
        // are columns.
        const struct { const char* name; bool folder, selected; } rows[] = {
            { "Drum Loops", true, false }, { "kick 01.wav", false, false }, { "snare 02.wav", false, true }, { "Breaks", true, true }
        };

        for (int column = 0; column < columns; ++column)
        {
            tree.setSize (200, 22);
            sheet.putDrawing (column, { 0, 0, 200, 22 }, [&] (juce::Graphics& g)
            {
                fileBrowser.drawFileBrowserRow (g, 200, 22, {}, rows[column].name, nullptr, {}, {},
                                                rows[column].folder, rows[column].selected, column, tree);
            });
        }
    }

    sheet.startRow ("FlatMenu");

    for (int column = 0; column < columns; ++column)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&flatMenu);
        box.addItemList ({ "1/16", "1/8", "1/4" }, 1);
        // Ids start at 1, so the third column shows "1/8" and the others "1/16". The second column
        // is set up like the first, as nothing here imitates the mouse.
        box.setSelectedId (column == 2 ? 2 : 1, juce::dontSendNotification);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2c2f36));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffa8acb4));
        box.setColour (juce::Label::textColourId, juce::Colour (0xffd8dce4));
        box.setSize (100, 22);
        box.setEnabled (column != 3);
        sheet.put (column, box);
        box.setLookAndFeel (nullptr);
    }

    buttonRow (sheet, "FlatButton2 (text)", flatButton2, [] { return textButton ("Apply", 70, 22); });
    buttonRow (sheet, "FlatButton2 (<, >, close)", flatButton2, []
    {
        // The counter is static because the maker is called anew for each column. Its calls give
        // "<", ">", "close" and "<", so a column differs from its neighbour in both state and
        // icon.
        static int n = 0;
        const char* texts[] = { "<", ">", "close", "<" };
        return textButton (texts[n++ % 4], 40, 22);
    });

    // The helper leaves a range of 0 to 1, so the new range must be set before the value: 60 would
    // be clamped to 1 otherwise. The other form adds the bipolar flag and two modulation amounts
    // of opposite sign, 0.3 and -0.2.
    sliderRow (sheet, "Numbox (other: bipolar, modulated)", numbox, [] { auto s = rotary (90, 22, 0.6); s->setRange (0.0, 100.0, 1.0); s->setValue (60.0); return s; },
               [] (juce::Slider& s) { s.getProperties().set (kelprops::biflag, 1); s.getProperties().set ("Mod1", 0.3); s.getProperties().set ("Mod2", -0.2); s.getProperties().set ("polindex2", 1); });

    // The first entry names the pair type, and the bare braces after it follow. Look is already a
    // pointer here, so it is passed on without taking its address. The first three columns of a
    // row are alike and the fourth is disabled.
    for (auto [name, look] : { std::pair<const char*, juce::LookAndFeel*> { "VerticalLabel", &vertical1 },
                               { "VerticalLabel2", &vertical2 }, { "VerticalLabel3", &vertical3 } })
    {
        sheet.startRow (name);

        for (int column = 0; column < columns; ++column)
        {
            juce::Label label ({}, "REVERB");
            label.setLookAndFeel (look);
            label.setJustificationType (juce::Justification::centred);
            label.setColour (juce::Label::textColourId, juce::Colour (0xffd8dce4));
            label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff5a5e66));
            label.setSize (18, 86);
            label.setEnabled (column != 3);
            sheet.put (column, label);
            label.setLookAndFeel (nullptr);
        }
    }

    for (const auto* text : { "16", "><1", "?1", "x" })
    {
        // The row function hands over a plain slider, and the cast back is valid because this
        // row's maker returns a GalleryTextSlider. The captured text is a pointer to a literal,
        // which lives as long as the program.
        sliderRow (sheet, juce::String ("SizeBox \"") + text + "\" (other: \"<\")", sizeBox,
                   [text] { auto s = rotary (44, 22, 0.5); s->text = text; return s; },
                   [] (juce::Slider& s) { static_cast<GalleryTextSlider&> (s).text = "<"; });
    }

    buttonRow (sheet, "FlatButton (text)", flatButton, [] { return textButton ("Copy", 60, 22); });

    for (const auto* icon : { "pwr", "dice", "menu", "key", "step", ">" })
    {
        buttonRow (sheet, juce::String ("FlatButton (") + icon + ")", flatButton, [icon]
        {
            auto b = textButton ({}, 26, 26);
            // The button has no text and the icon's name travels as a property. The name goes in
            // when the button is made, before it gets its look and is painted.
            b->getProperties().set (kelprops::svgname, icon);
            return b;
        });
    }

    buttonRow (sheet, "SlicerUnitSelButton (1, 0)", unitButton, []
    {
        // Odd and even calls alternate, so the normal and on columns show "1", and the hovered and
        // disabled ones "0".
        static int n = 0;
        return textButton (n++ % 2 == 0 ? "1" : "0", 30, 22);
    });

    buttonRow (sheet, "PopButton", popButton, [] { return textButton ("SETTING", 90, 24); });
    buttonRow (sheet, "ConnectButton (text)", connectButton, [] { auto b = textButton ("HP", 40, 22); b->setConnectedEdges (juce::Button::ConnectedOnLeft); return b; });
    buttonRow (sheet, "ConnectButton (Sync, Ppng, Rev)", connectButton, []
    {
        // The columns read Sync, Ppng, Rev and Sync again, so Ppng is seen under the mouse and Rev
        // switched on. The svg property set below is what sets this row apart from the text row
        // above, besides its words.
        static int n = 0;
        const char* texts[] = { "Sync", "Ppng", "Rev", "Sync" };
        auto b = textButton (texts[n++ % 4], 40, 24);
        b->getProperties().set (kelprops::svg, 1);
        return b;
    });

    buttonRow (sheet, "ChoiseButton2", choiceButton, [] { return textButton ({}, 90, 44); });
    buttonRow (sheet, "BankButton", bankButton, [] { return textButton ("A", 30, 24); });
    buttonRow (sheet, "PresetButton (name, <, Undo)", presetButton, []
    {
        static int n = 0;
        const char* texts[] = { "Init Preset", "<", "Undo", "Menu" };
        const int widths[] = { 120, 30, 30, 30 };
        // The index is taken once and kept, because text and width must come from the same entry.
        // Counting up in both places would pair "Init Preset" with a width of 30 and skip entries.
        const auto i = n++ % 4;
        return textButton (texts[i], widths[i], 24);
    });
    buttonRow (sheet, "RootButton", rootButton, [] { return textButton ("Samples", 120, 20); });
    buttonRow (sheet, "BrowserButton (play, auto, refresh, folder)", browserButton, []
    {
        // Each icon is seen in one state: play normal, auto under the mouse, refresh on and folder
        // disabled.
        static int n = 0;
        const char* texts[] = { "play", "auto", "refresh", "folder" };
        return textButton (texts[n++ % 4], 28, 28);
    });

    // The text is fixed, so the other form at full value still reports "-3.1 dB", and the two
    // columns differ in the value alone.
    sliderRow (sheet, "MasterVolBox", masterVolBox,
               [] { auto s = rotary (200, 28, 0.7); s->text = "-3.1 dB"; s->setColour (juce::Slider::thumbColourId, juce::Colour (0x1afafdff)); return s; },
               [] (juce::Slider& s) { s.setValue (1.0); });
    // These angles run clockwise from the top, from 216 to 504 degrees, a sweep of 288. The value
    // 0.6 lies at 216 + 0.6 * 288 = 388.8 degrees, a little to the right of straight up.
    sliderRow (sheet, "VolKnob", volKnob, [] { auto s = rotary (40, 40, 0.6); s->setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true); return s; },
               [] (juce::Slider& s) { s.setValue (1.0); });

    gallery::writePicture (sheet.getImage(), "look-classes-b.png");
}
