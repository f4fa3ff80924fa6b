// One control of each look-and-feel class of the step, lane, effect and
// MIDI-map families, enabled, hovered, on and disabled, at twice their size:
// look-classes-a.png.
#include "GalleryPictures.h"

#include "gui/look/LookTestHelpers.h"

#include "gui/look/KelCLAF_BarLooks.h"
#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_FlatButton4Looks.h"
#include "gui/look/KelCLAF_FxUnitLooks.h"
#include "gui/look/KelCLAF_MSliderLooks.h"
#include "gui/look/KelCLAF_MidiMapLooks.h"
#include "gui/look/KelCLAF_PreviewLooks.h"
#include "gui/look/KelCLAF_StepButtonLooks.h"
#include "gui/look/KelCLAF_StpFxLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/look/KelCLAF_TextLabelLooks.h"
#include "gui/look/KelCLAF_TrkEditLooks.h"
#include "gui/look/ShapeIconSet.h"

#include <functional>

namespace
{
// The order counts: the sheet loops over the columns by number and takes the state from variants
// and the heading from variantNames at the same index. A new state needs an entry in both arrays
// and a wider sheet, whose column count of four is written out in the test.
enum class Variant { enabled, hovered, on, disabled };
const Variant variants[] = { Variant::enabled, Variant::hovered, Variant::on, Variant::disabled };
const char* variantNames[] = { "enabled", "hovered", "on", "disabled" };

using Props = std::vector<std::pair<juce::String, juce::var>>;

// The properties go into the component's own property set, which is where the code here puts
// drawing hints such as "fontsize" or "svg" for a look. A name that is already set gets the new
// value, so a later call wins over an earlier one.
void setProps (juce::Component& c, Props props)
{
    for (const auto& [name, value] : props)
        c.getProperties().set (juce::Identifier (name), value);
}

// A specimen builds its control for a variant and paints it at (0, 0).
struct Specimen
{
    // Name, width and height are known without building the control, so the sheet can be measured
    // before anything is painted. The size is in unscaled pixels and must agree with the size the
    // painter gives its control, because the sheet uses it for both the frame and the clip.
    juce::String name;
    int width, height;
    // The painter runs once for each variant and builds a new control each time, so no state is
    // carried from one column to the next.
    std::function<void (juce::Graphics&, Variant)> paint;
};

// The result is a recipe, not a button: nothing is built until the sheet calls the painter. By
// then this function has returned, so the lambda copies its arguments; references to them would be
// dangling.
template <typename Look>
Specimen buttonSpecimen (const juce::String& name, const juce::String& text, int w, int h, Props props = {},
                         std::function<void (juce::Button&)> setup = {})
{
    return { name, w, h, [=] (juce::Graphics& g, Variant v)
    {
        // The shared pointer creates the look if no other pointer to that class exists, and the
        // last pointer to go deletes it. It is declared before the button, so the look is still
        // there when the button is destroyed.
        juce::SharedResourcePointer<Look> look;
        auto b = looktest::makeButton (look.get(), text, w, h);
        setProps (*b, props);

        // The order is properties, then the row's own setup, then the state. The state comes last,
        // so a setup function can change colours or joined edges but cannot undo the variant.
        if (setup)
            setup (*b);

        b->hover = v == Variant::hovered;

        // Full fade stands for a hover that has finished fading in, since no animation runs here.
        // A row that supplies its own "fade" property keeps its value.
        if (v == Variant::hovered && ! b->getProperties().contains ("fade"))
            b->getProperties().set ("fade", 1.0);

        // The toggle is on in one variant alone, so the disabled column shows the button in its
        // off state.
        b->setToggleState (v == Variant::on, juce::dontSendNotification);
        b->setEnabled (v != Variant::disabled);
        b->paintEntireComponent (g, false);
    } };
}

// A combo box has no on state, so that column shows the next item of the list instead. The hovered
// variant gets no treatment here and is set up exactly like the enabled one.
template <typename Look>
Specimen comboSpecimen (const juce::String& name, juce::StringArray items, int selected, int w, int h, Props props = {})
{
    return { name, w, h, [=] (juce::Graphics& g, Variant v)
    {
        juce::SharedResourcePointer<Look> look;
        juce::ComboBox box;
        box.setLookAndFeel (&look.get());
        setProps (box, props);
        // The items must be in the box before one can be selected. Their ids start at 1 because
        // JUCE keeps 0 for no selection, while the selection below goes by index from 0.
        box.addItemList (items, 1);
        box.setSelectedItemIndex (selected, juce::dontSendNotification);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2a2b2c));
        box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff999999));
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
        box.setSize (w, h);
        box.setEnabled (v != Variant::disabled);

        // The remainder wraps the last item round to the first: with six items and index 5
        // selected, (5 + 1) % 6 gives 0. The list must not be empty, as the remainder would then
        // divide by zero.
        if (v == Variant::on)
            box.setSelectedItemIndex ((selected + 1) % items.size(), juce::dontSendNotification);

        box.paintEntireComponent (g, false);
        // JUCE expects a look to have no users left when it is destroyed. Detaching here keeps to
        // that rule without relying on the order in which the locals end.
        box.setLookAndFeel (nullptr);
    } };
}

template <typename Look>
Specimen labelSpecimen (const juce::String& name, const juce::String& text, int w, int h, Props props = {},
                        juce::Justification justification = juce::Justification::centredLeft)
{
    return { name, w, h, [=] (juce::Graphics& g, Variant v)
    {
        juce::SharedResourcePointer<Look> look;
        juce::Label label;
        label.setLookAndFeel (&look.get());
        setProps (label, props);
        // A label has no toggle either, so the on column changes the text, for example from
        // "Chain" to "Chain on". This also shows how the look handles a longer text in the same
        // width.
        label.setText (v == Variant::on ? text + " on" : text, juce::dontSendNotification);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffd0d0d0));
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303540));
        label.setSize (w, h);
        label.setEnabled (v != Variant::disabled);
        label.paintEntireComponent (g, false);
        label.setLookAndFeel (nullptr);
    } };
}

// The on column moves the slider to four fifths of its range, and the other three use the given
// value. The setup function receives the variant as well, so a row can add state of its own, as
// the drag helper does further down.
template <typename Look>
Specimen sliderSpecimen (const juce::String& name, juce::Slider::SliderStyle style, juce::Range<double> range,
                         double value, int w, int h, Props props = {},
                         std::function<void (juce::Slider&, Variant)> setup = {})
{
    return { name, w, h, [=] (juce::Graphics& g, Variant v)
    {
        juce::SharedResourcePointer<Look> look;
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&look.get());
        // The name is cut at the first space, so "FlatKnob3" and "FlatKnob3 bipolar" both get the
        // caption "Rate". A name without a space is compared whole. Other sliders stay unnamed
        // unless their setup names them, as the first CenterNumbBox row does with "Note".
        slider.setName (name.upToFirstOccurrenceOf (" ", false, false) == "FlatKnob3" ? "Rate" : "");
        // The range must come before the value, because a slider clamps to its current range: 63
        // set against JUCE's default of 0 to 10 would end up as 10. The interval of 0 means no
        // stepping.
        slider.setRange (range, 0.0);
        // Ranges longer than 10 show whole numbers and shorter ones two decimals, so 0 to 127
        // gives "63" and 0 to 1 gives "0.35".
        slider.setNumDecimalPlacesToDisplay (range.getLength() > 10.0 ? 0 : 2);
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // For a range of -24 to 24 the on value is -24 + 0.8 * 48 = 14.4, so a bipolar slider is
        // shown on the other side of zero from its given -12.
        slider.setValue (v == Variant::on ? range.getStart() + 0.8 * range.getLength() : value, juce::dontSendNotification);
        // JUCE measures these angles clockwise from the top. The sweep runs from 225 to 495
        // degrees, which is 270 degrees with the gap at the bottom, and the middle of the range
        // points straight up.
        slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff4fb0c6));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff7fa8d8));
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff3a3b3c));
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff18191a));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffe0e0e0));
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff2a2b2c));
        setProps (slider, props);

        if (v == Variant::hovered)
            slider.getProperties().set ("fade", 1.0);

        // The setup runs after the shared colours, name and properties, so it can replace them.
        // Size and enabled state follow it and are not left to the row.
        if (setup)
            setup (slider, v);

        slider.setSize (w, h);
        slider.setEnabled (v != Variant::disabled);
        slider.paintEntireComponent (g, false);
        slider.setLookAndFeel (nullptr);
    } };
}

// The order of the list is the order of the rows. A class appears several times where its drawing
// depends on the text or on properties, so that the forms can be compared. Controls that fit none
// of the templates bring their own painter.
std::vector<Specimen> specimens()
{
    using S = juce::Slider;
    // The two flags imitate a slider under a held mouse button, so the enabled and disabled
    // columns stay without them.
    const auto drag = [] (S& s, Variant v)
    {
        // The value text shows while the cell is being dragged.
        if (v == Variant::hovered || v == Variant::on)
            setProps (s, { { "mouseover", 1 }, { "mousedown", 1 } });
    };

    std::vector<Specimen> list = {
        buttonSpecimen<KelCLAF_StpFxTrigButton> ("StpFxTrigButton", "C#2", 60, 40),
        buttonSpecimen<KelCLAF_StpFxTrkButton> ("StpFxTrkButton", "Trk A", 69, 16, {},
                                                [] (juce::Button& b) { b.setColour (juce::TextButton::buttonColourId, juce::Colour (0x40505a64)); }),
        buttonSpecimen<KelCLAF_ChoiseButton3> ("ChoiseButton3", "", 60, 21),
        buttonSpecimen<KelCLAF_MwScrlButton> ("MwScrlButton onoff", "onoff", 50, 18, { { "outlinecolor", "ff505050" } }),
        buttonSpecimen<KelCLAF_MwScrlButton> ("MwScrlButton joined", "Learn", 50, 18, {},
                                              [] (juce::Button& b) { b.setConnectedEdges (juce::Button::ConnectedOnRight); }),
        sliderSpecimen<KelCLAF_CenterNumbBox> ("CenterNumbBox", S::RotaryHorizontalVerticalDrag, { 0.0, 127.0 }, 63.0, 100, 20,
                                               { { "barflag", 1 }, { "maxval", 127 } },
                                               [] (S& s, Variant) { s.setName ("Note"); }),
        sliderSpecimen<KelCLAF_CenterNumbBox> ("CenterNumbBox bipolar", S::RotaryHorizontalVerticalDrag, { -1.0, 1.0 }, -0.5, 100, 20,
                                               { { "barflag", 1 }, { "bipolar", 1 } }),
        labelSpecimen<KelCLAF_Label> ("Label", "MIDI Map", 100, 20, { { "bgcolor", "ff1a1a1a" } }),
        labelSpecimen<KelCLAF_TrigPtrnLabel> ("TrigPtrnLabel", "Chain", 100, 20),
        labelSpecimen<KelCLAF_TooltipLabel> ("TooltipLabel", "Previews the assigned sample( Oneshot )", 220, 20),
        labelSpecimen<KelCLAF_InfoSvgLabel> ("InfoSvgLabel", "i", 20, 20),
        labelSpecimen<KelCLAF_BoxLabel> ("BoxLabel", "Attack", 80, 18),
        { "Scrollbar", 160, 12, [] (juce::Graphics& g, Variant v)
          {
              // The limits go in before the current range, which is clamped to them. The thumb
              // covers 40 of 100 units, from 10 to 50, or from 50 to 90 in the on column. Nothing
              // here tests for hovered, so that column repeats the enabled one.
              juce::SharedResourcePointer<KelCLAF_Scrollbar> look;
              juce::ScrollBar bar (false);
              bar.setLookAndFeel (&look.get());
              bar.setAutoHide (false);
              bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff8a8a8a));
              bar.setRangeLimits (0.0, 100.0);
              bar.setCurrentRange (v == Variant::on ? 50.0 : 10.0, 40.0);
              bar.setSize (160, 12);
              bar.setEnabled (v != Variant::disabled);
              bar.paintEntireComponent (g, false);
              bar.setLookAndFeel (nullptr);
          } },
        { "ToolbarButton2", 24, 101, [] (juce::Graphics& g, Variant v)
          {
              // The look's label method is called directly, without painting a toolbar. The item
              // is there because the method takes one as an argument and gets no state of its own,
              // so just the on column differs, through its longer text.
              juce::SharedResourcePointer<KelCLAF_ToolbarButton2> look;
              juce::ToolbarButton item (1, "x", std::make_unique<juce::DrawablePath>(), nullptr);
              look->paintToolbarButtonLabel (g, 0, 0, 24, 101, v == Variant::on ? "Compressor" : "Drive", item);
          } },
        buttonSpecimen<KelCLAF_TrkEditButton> ("TrkEditButton", "A", 40, 30),
        buttonSpecimen<KelCLAF_TrkEditButton2> ("TrkEditButton2", "", 24, 24),
        buttonSpecimen<KelCLAF_StpButton> ("StpButton", "", 24, 24),
        buttonSpecimen<KelCLAF_EditButton> ("EditButton", "", 24, 24),
        buttonSpecimen<KelCLAF_DirButton2> ("DirButton2 >", ">", 40, 20),
        buttonSpecimen<KelCLAF_DirButton2> ("DirButton2 ><2", "><2", 40, 20),
        buttonSpecimen<KelCLAF_DirButton2> ("DirButton2 Menu", "Menu", 40, 20, { { "svgflag", 1 } }),
        buttonSpecimen<KelCLAF_DirButton2> ("DirButton2 text", "1/16", 40, 20),
        buttonSpecimen<KelCLAF_TabSelButton> ("TabSelButton 0", "0", 40, 22, {},
                                              [] (juce::Button& b) { b.setConnectedEdges (juce::Button::ConnectedOnRight); }),
        buttonSpecimen<KelCLAF_TabSelButton> ("TabSelButton A", "A", 40, 22, {},
                                              [] (juce::Button& b) { b.setConnectedEdges (juce::Button::ConnectedOnLeft); }),
        buttonSpecimen<KelCLAF_RsButton> ("RsButton dice", "dice", 22, 22),
        buttonSpecimen<KelCLAF_RsButton> ("RsButton reset", "reset", 22, 22),
        buttonSpecimen<KelCLAF_CloseButton2> ("CloseButton2", "", 22, 22),
        buttonSpecimen<KelCLAF_ConnectButton2> ("ConnectButton2", "", 20, 24),
        buttonSpecimen<KelCLAF_StepButton2> ("StepButton2", "", 22, 22),
        buttonSpecimen<KelCLAF_PlyFxButton> ("PlyFxButton", "", 40, 30, { { "wave", 14 } }),
        buttonSpecimen<KelCLAF_PrevButton> ("PrevButton prev", "prev", 24, 20),
        buttonSpecimen<KelCLAF_PrevButton> ("PrevButton prev2", "prev2", 24, 20),
        buttonSpecimen<KelCLAF_MonoPolyButton> ("MonoPolyButton", "", 80, 20),
        comboSpecimen<KelCLAF_Menu> ("Menu", { "Main Out", "Bus1", "Bus2" }, 0, 60, 18),
        comboSpecimen<KelCLAF_FlatMenu3> ("FlatMenu3", { "1", "2", "3", "4" }, 1, 24, 20, { { "fontsize", 0.75 } }),
        comboSpecimen<KelCLAF_FlatMenu2> ("FlatMenu2 <", { ">", "<", "><1", "><2", "?1", "?2" }, 1, 24, 20),
        comboSpecimen<KelCLAF_FlatMenu2> ("FlatMenu2 ?2", { ">", "<", "><1", "><2", "?1", "?2" }, 5, 24, 20),
        comboSpecimen<KelCLAF_PlyFxMenu> ("PlyFxMenu", [] { juce::StringArray a; for (int i = 1; i <= 40; ++i) a.add (juce::String (i)); return a; }(),
                                          13, 60, 30),
        comboSpecimen<KelCLAF_FxMenu> ("FxMenu", { "Filter", "Lofi", "Tape Stop" }, 0, 100, 20, { { "fontsize", 0.65 }, { "arrowsize", 0.09 } }),
        comboSpecimen<KelCLAF_StepMenu> ("StepMenu Up", { "Flat", "Up", "Down", "----" }, 1, 40, 20, { { "arrowsize", 0.15 } }),
        comboSpecimen<KelCLAF_StepMenu> ("StepMenu ----", { "Flat", "Up", "Down", "----" }, 3, 40, 20, { { "arrowsize", 0.15 } }),
        sliderSpecimen<KelCLAF_FlatKnob3> ("FlatKnob3", S::RotaryHorizontalVerticalDrag, { 0.0, 1.0 }, 0.35, 50, 60),
        sliderSpecimen<KelCLAF_FlatKnob3> ("FlatKnob3 bipolar", S::RotaryHorizontalVerticalDrag, { 0.0, 1.0 }, 0.3, 50, 60,
                                           { { "center", 1 } }),
        { "FlatKnob3 text box", 50, 16, [] (juce::Graphics& g, Variant v)
          {
              // This row gives the knob's look to a plain label, to show how the class draws a
              // slider's text box. The on column swaps the number for "1/8", and hovered looks the
              // same as enabled.
              juce::SharedResourcePointer<KelCLAF_FlatKnob3> look;
              juce::Label label;
              label.setLookAndFeel (&look.get());
              label.setText (v == Variant::on ? "1/8" : "0.35", juce::dontSendNotification);
              label.setColour (juce::Label::textColourId, juce::Colours::white);
              label.setSize (50, 16);
              label.setEnabled (v != Variant::disabled);
              label.paintEntireComponent (g, false);
              label.setLookAndFeel (nullptr);
          } },
        sliderSpecimen<KelCLAF_VerSlider> ("VerSlider", S::LinearVertical, { 0.0, 1.0 }, 0.6, 24, 90),
        buttonSpecimen<KelCLAF_FlatButton4> ("FlatButton4", "Level", 80, 20, { { "fontsize", 0.83 }, { "fontface", "Medium" }, { "corner", 1.0 }, { "textpos", 1 } }),
        buttonSpecimen<KelCLAF_FlatButton4> ("FlatButton4 >", ">", 24, 20),
        buttonSpecimen<KelCLAF_FlatButton3> ("FlatButton3 pwr", "pwr", 24, 20),
        buttonSpecimen<KelCLAF_FlatButton3> ("FlatButton3 menu", "menu", 24, 20),
        buttonSpecimen<KelCLAF_FlatButton5> ("FlatButton5", "Sync", 40, 18, { { "fontface", "Medium" } }),
        buttonSpecimen<KelCLAF_AddButton> ("AddButton", "", 24, 24),
        buttonSpecimen<KelCLAF_DotMenuButton> ("DotMenuButton", "", 24, 20),
        buttonSpecimen<KelCLAF_CloseButton> ("CloseButton", "", 20, 20),
        buttonSpecimen<KelCLAF_StepButton> ("StepButton onoff", "", 30, 30, { { "svgname", "onoff" } }),
        buttonSpecimen<KelCLAF_StepButton> ("StepButton lock", "", 30, 30, { { "svgname", "lock" } }),
        buttonSpecimen<KelCLAF_StepButton> ("StepButton rev", "", 30, 30, { { "svgname", "rev" } }),
        buttonSpecimen<KelCLAF_StepButton> ("StepButton connect", "", 30, 30, { { "svgname", "connect" } }),
        buttonSpecimen<KelCLAF_RvrsButton> ("RvrsButton", "", 24, 24),
        buttonSpecimen<KelCLAF_StepPrmButton> ("StepPrmButton", "Velocity", 100, 30, { { "outlinecolor", "ff606060" } }),
        buttonSpecimen<KelCLAF_StepPrmButton> ("StepPrmButton Sync", "Sync", 40, 30, { { "svg", 1 } }),
        buttonSpecimen<KelCLAF_StepPrmButton> ("StepPrmButton Ppng", "Ppng", 40, 30, { { "svg", 1 } }),
        buttonSpecimen<KelCLAF_StepPrmButton> ("StepPrmButton Rev", "Rev", 40, 30, { { "svg", 1 } }),
        sliderSpecimen<KelCLAF_MSlider> ("MSlider", S::LinearBarVertical, { 0.0, 100.0 }, 60.0, 44, 100,
                                         { { "bgc", "ff202224" } }, drag),
        sliderSpecimen<KelCLAF_MSlider> ("MSlider bipolar", S::LinearBarVertical, { -24.0, 24.0 }, -12.0, 60, 100,
                                         { { "bgc", "ff202224" }, { "biflag", 1 }, { "bitype", 1 } }, drag),
        sliderSpecimen<KelCLAF_MSlider2> ("MSlider2", S::LinearBarVertical, { 0.0, 1.0 }, 0.7, 44, 100,
                                          { { "bgc", "ff202224" } }, drag),
    };

    // The play-effect shapes, one specimen per row of five.
    for (int row = 0; row < 8; ++row)
    {
        // Eight rows of five cover the icons 0 to 39, and row 3 is titled "ShapeIconSet 15..19".
        // The width is five cells of 28 pixels, 140 in all. The lambda copies the row number,
        // because the loop variable is gone by the time it paints.
        list.push_back ({ "ShapeIconSet " + juce::String (row * 5) + ".." + juce::String (row * 5 + 4), 5 * 28, 28,
                          [row] (juce::Graphics& g, Variant v)
                          {
                              juce::SharedResourcePointer<ShapeIconSet> shapes;

                              for (int i = 0; i < 5; ++i)
                              {
                                  // The path is a local copy, so fitting it to its cell leaves the
                                  // icon in the shared set as it was.
                                  auto path = shapes->getIcon (row * 5 + i);
                                  // The cells are 28 pixels apart and 24 wide, which leaves 4
                                  // between neighbours. Icon 2 of a row starts at 1 + 56 = 57.
                                  const juce::Rectangle<float> cell (1.0f + 28.0f * (float) i, 2.0f, 24.0f, 24.0f);

                                  // An icon that cannot be fitted leaves its cell empty, and the
                                  // rest of the row is still drawn.
                                  if (kelicons::fitInto (path, cell))
                                  {
                                      // Disabled lowers the opacity to 0x61 of 0xff, about 38
                                      // percent. The on state is told apart by the thicker line in
                                      // the next statement.
                                      g.setColour (v == Variant::disabled ? juce::Colour (0x61d0d0d0) : juce::Colour (0xffd0d0d0));
                                      g.strokePath (path, juce::PathStrokeType (v == Variant::on ? 2.0f : 1.5f));
                                  }
                              }
                          } });
    }

    return list;
}
} // namespace

TEST (LookClassesGalleryA, RendersEveryClassInItsFourStates)
{
    KelEditorLook editorLook;
    const auto list = specimens();

    const float zoom = 2.0f;
    const int nameWidth = 190, gap = 14;
    // This first pass measures the sheet, because the image needs its size before drawing starts.
    // All columns share the width of the widest control: the tooltip label gives 220 * 2 + 14 =
    // 454, and the sheet becomes 190 + 4 * 454 + 10 = 2016 pixels wide. The height starts at 40
    // for the line of headings.
    int columnWidth = 0, totalHeight = 40;

    for (const auto& s : list)
    {
        columnWidth = juce::jmax (columnWidth, (int) ((float) s.width * zoom) + gap);
        totalHeight += (int) ((float) s.height * zoom) + gap;
    }

    const int width = nameWidth + 4 * columnWidth + 10;
    juce::Image image (juce::Image::ARGB, width, totalHeight, true);

    {
        // The inner block ends the graphics context before the image is written, so the drawing is
        // complete by then.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff121212));

        for (int v = 0; v < 4; ++v)
            drawFittedFaceText (g, variantNames[v], "Regular",
                                { (float) (nameWidth + v * columnWidth), 8.0f, (float) columnWidth, 20.0f },
                                0.8f, juce::Colour (0xff909090), juce::Justification::centredLeft);

        int y = 40;

        for (const auto& s : list)
        {
            // This must stay the same sum as in the measuring pass. If the two differed, the rows
            // would drift away from the height reserved for them.
            const int rowHeight = (int) ((float) s.height * zoom);
            drawFittedFaceText (g, s.name, "Regular", { 8.0f, (float) y, (float) nameWidth - 12.0f, juce::jmin (20.0f, (float) rowHeight) },
                                0.8f, juce::Colour (0xffb0b0b0), juce::Justification::centredLeft);

            for (int v = 0; v < 4; ++v)
            {
                const auto x = nameWidth + v * columnWidth;

                // A faint frame marks the control's bounds.
                g.setColour (juce::Colour (0xff2c2c2c));
                // The frame lies one pixel outside the control and is drawn before the transform
                // and clip are set, so it stays one pixel thin at any zoom and the control does
                // not cover it.
                g.drawRect (juce::Rectangle<int> (x - 1, y - 1, (int) ((float) s.width * zoom) + 2, rowHeight + 2));

                // The transform and the clip below add to what is already set. The saved state
                // takes them back at the end of the cell; without it the next cell would be scaled
                // and shifted again.
                juce::Graphics::ScopedSaveState state (g);
                // Scaling comes first and the shift second, so x and y are sheet pixels and are
                // not doubled. With the cell at (190, 40), the control's point (10, 5) lands on
                // (210, 50).
                g.addTransform (juce::AffineTransform::scale (zoom).translated ((float) x, (float) y));
                // The clip is set after the transform, so it is given in the control's own
                // coordinates. It cuts off whatever a look draws outside its bounds, which would
                // otherwise spill into the next cell.
                g.reduceClipRegion (0, 0, s.width, s.height);
                s.paint (g, variants[v]);
            }

            y += rowHeight + gap;
        }
    }

    gallery::writePicture (image, "look-classes-a.png");
}
