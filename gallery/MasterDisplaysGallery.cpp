// The track-effect displays, the effect-order strip, the envelope curve and
// the set-up helpers' controls at twice their size: master-displays.png.
#include "GalleryPictures.h"

#include "gui/look/KelCLAF_ConnectButton.h"
#include "gui/look/KelCLAF_FlatKnob.h"
#include "gui/look/KelFonts.h"
#include "gui/look/LookTestHelpers.h"
#include "gui/master/CompMeterDisplay.h"
#include "gui/master/EnvGraphCurve.h"
#include "gui/master/FxOrderPanel3.h"
#include "gui/master/LofiDispPanel2.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/master/TiltEqDispPanel2.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <functional>

namespace
{
// Turns a table of captions and factories into one picture, with each widget already put into the
// state its caption names. The test lists the rows, and paintGallery calls each factory once,
// measures the results, then paints them. A factory has to return a component that already has its
// size, because the layout reads it straight away. The specimen structs bundle a display with what
// it needs alongside it, such as a meter queue, a tree or a look.
constexpr float galleryZoom = 2.0f;

// Holds a factory instead of a component, so the table can be filled from initializer lists, which
// copy their elements; a unique_ptr could not be copied. Nothing is built until paintGallery runs.
struct GalleryItem
{
    juce::String caption;
    std::function<std::unique_ptr<juce::Component>()> make;
};

// Lays the items out in rows of a fixed width and paints each at twice its
// size under its caption.
juce::Image paintGallery (const std::vector<std::vector<GalleryItem>>& rows)
{
    const int margin = 16, captionHeight = 22;

    // The image's size depends on every component, so a first pass builds and measures them all.
    // They stay owned here, at the same row and item index as their captions, until the second
    // pass has painted them.
    std::vector<std::vector<std::unique_ptr<juce::Component>>> built;
    int height = margin, width = 0;

    for (const auto& row : rows)
    {
        auto& line = built.emplace_back();
        int rowHeight = 0, rowWidth = margin;

        for (const auto& item : row)
        {
            line.push_back (item.make());
            rowHeight = juce::jmax (rowHeight, (int) (line.back()->getHeight() * galleryZoom));
            // Each item claims its zoomed width plus 32. Two displays 200 wide give 16 + 432 + 432
            // = 880.
            rowWidth += (int) (line.back()->getWidth() * galleryZoom) + margin * 2;
        }

        height += captionHeight + rowHeight + margin;
        width = juce::jmax (width, rowWidth);
    }

    // The present table comes to 1864 x 1306: the compressor row is the widest, and five rows add
    // 338, 238, 338, 198 and 178 to the top margin of 16.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff121212));

    int y = margin;

    for (size_t r = 0; r < rows.size(); ++r)
    {
        int x = margin, rowHeight = 0;

        for (size_t i = 0; i < rows[r].size(); ++i)
        {
            auto& c = *built[r][i];
            const int w = (int) (c.getWidth() * galleryZoom), h = (int) (c.getHeight() * galleryZoom);

            // The caption may be wider than its item, which a narrow one needs: the order strip is
            // 112 wide when zoomed, its caption box 152.
            drawFittedFaceText (g, rows[r][i].caption, "Regular", { (float) x, (float) y, (float) w + 40.0f, 18.0f },
                                0.8f, juce::Colour (0xffb0b0b0), juce::Justification::centredLeft, 0.6f);

            g.setColour (juce::Colour (0xff202020));
            g.fillRect (x, y + captionHeight, w, h);

            {
                // Restores the transform and the clip after each item; without it the next one
                // would be scaled and shifted on top of this one.
                juce::Graphics::ScopedSaveState state (g);
                // Scaling comes before the move, so the offset counts in image pixels. For an item
                // placed at (16, 38), its own point (10, 10) lands at (36, 58).
                g.addTransform (juce::AffineTransform::scale (galleryZoom).translated ((float) x, (float) (y + captionHeight)));
                // Set after the transform, so the clip is in the component's own unzoomed units.
                // It keeps a display from painting over its neighbours.
                g.reduceClipRegion (0, 0, c.getWidth(), c.getHeight());
                c.paintEntireComponent (g, false);
            }

            x += w + margin * 2;
            rowHeight = juce::jmax (rowHeight, h);
        }

        y += captionHeight + rowHeight + margin;
    }

    return image;
}

// The order text goes into the child tree before the strip is given the root, so the strip can
// find it there when setTree runs.
std::unique_ptr<juce::Component> galleryOrderStrip (const juce::String& text)
{
    juce::ValueTree root ("mastertree");
    juce::ValueTree stepMode ("stepmodetree");
    root.appendChild (stepMode, nullptr);
    stepMode.setProperty ("B_C_A_R_Z_a", text, nullptr);

    auto strip = std::make_unique<FxOrderPanel3> (0);
    strip->setSize (56, 150);
    strip->setTree (root);
    return strip;
}

std::unique_ptr<juce::Component> galleryTilt (float q, float amount, float frequency, bool enabled, bool hovered = false)
{
    auto d = std::make_unique<TiltEqDispPanel2>();
    d->setSize (200, 100);
    d->setEnabled (enabled);
    d->setValues (q, amount, frequency);
    if (hovered)
    {
        // The handle is worked out for the same 200 x 100 size and the values just set, so the
        // faked mouse move lands on its centre. handleFor takes the frequency before the amount,
        // the reverse of setValues.
        const auto handle = TiltEqDispPanel2::handleFor (200.0f, 100.0f, frequency, amount);
        d->mouseMove (widgettest::mouseAt (*d, handle.hitArea.getCentre(), widgettest::none));
    }
    return d;
}

// A compressor display with its own meter source, polled once. It sits in a
// window while it lives: the level dot shows only on a display that is
// showing.
struct CompSpecimen : juce::Component
{
    CompSpecimen (const CompDisplayStyle& style, int w, int h, float threshold, float ratio, float level,
                  float reduction, bool enabled)
        : display (queue, published, style)
    {
        looktest::tolerateXErrors();
        setSize (w, h);
        addAndMakeVisible (display);
        display.setBounds (getLocalBounds());
        display.setThresholdAndRatio (threshold, ratio);
        setVisible (true);
        addToDesktop (0);
        display.setEnabled (enabled);
        // Both readings are in place before the single poll, and updateMeter follows it, so the
        // specimen does not depend on a timer firing before it is painted.
        published = reduction;
        queue.push (level);
        display.pollMeters();
        display.updateMeter();
    }

    // Closes the window while the display and its meter sources still exist; the base destructor
    // runs only after the members are gone.
    ~CompSpecimen() override { removeFromDesktop(); }

    // The queue and the published value are declared before the display that is constructed with
    // them, so they are built first and destroyed last.
    MeterQueue queue;
    Relaxed<float> published { 0.0f };
    CompMeterDisplay display;
};

// Calls the wave timer's callback by hand once the rate and steps are set, since the test paints
// without waiting for a real tick.
std::unique_ptr<juce::Component> galleryLofi (int rate, int steps, bool enabled)
{
    auto d = std::make_unique<LofiDispPanel2>();
    d->setSize (160, 80);
    d->setRateAndSteps (rate, steps);
    d->timerCallback (LofiDispPanel2::waveTimer);
    d->setEnabled (enabled);
    return d;
}

// The value is stored before the button is attached to the tree. The tree is declared first, so it
// also outlives the button.
struct LofiModeSpecimen : juce::Component
{
    explicit LofiModeSpecimen (int stored)
    {
        tree.setProperty ("B_C_A_R_C_h", stored, nullptr);
        setSize (90, 20);
        addAndMakeVisible (mode);
        mode.setBounds (getLocalBounds());
        mode.setTree (tree, "B_C_A_R_C_h");
    }

    juce::ValueTree tree { "stepmodetree" };
    LofiTypeButton2 mode;
};

struct EnvSpecimen : juce::Component
{
    EnvSpecimen (float a, float h, float d) : attack (a), hold (h), decay (d) { setSize (120, 50); }

    void paint (juce::Graphics& g) override
    {
        // At 120 x 50 the frame runs from x 4 to 116 and from y 6 to 46, and the curve is built in
        // the same box.
        const float x0 = 4.0f, top = 6.0f, bottom = (float) getHeight() - 4.0f, w = (float) getWidth() - 8.0f;
        g.setColour (juce::Colour (0xff3a3a3a));
        g.drawRect (juce::Rectangle<float> (x0, top, w, bottom - top), 0.5f);
        auto curve = EnvGraphCurve::makePath (x0, w, top, bottom, attack, hold, decay);
        // Only the copy is closed for filling. Closing the curve itself would make the stroke draw
        // a line from its end back to its start.
        auto filled = curve;
        filled.closeSubPath();
        g.setColour (juce::Colour (0x40ffffff));
        g.fillPath (filled);
        g.setColour (juce::Colour (0xffe0e0e0));
        g.strokePath (curve, juce::PathStrokeType (1.0f));
    }

    float attack, hold, decay;
};

struct SetupSpecimen : juce::Component
{
    SetupSpecimen()
    {
        setSize (170, 70);
        setupButton (sync, "Sync", 0.6f, 2.0f, juce::Colour (0xffbbbbbb), juce::Colour (0xff212223),
                     juce::Colour (0xff101112), juce::Colour (0xff909090), *this);
        sync.setLookAndFeel (&connect.get());
        sync.setBounds (6, 24, 50, 20);
        // Shows the button switched on without telling any listener of a click.
        sync.setToggleState (true, juce::dontSendNotification);

        setupRotaryKnobWithTextBox (knob, "Feedback", juce::Colour (0xffd0d0d0), juce::Colour (0xfffaca55),
                                    juce::Colour (0xff5f5f5f), 0.8f, *this);
        knob.setLookAndFeel (&flatKnob.get());
        knob.setValue (0.6);
        knob.setBounds (70, 2, 90, 66);
    }

    ~SetupSpecimen() override
    {
        // A component does not own its look, so both are detached before the shared pointers let
        // go of them and perhaps delete them.
        sync.setLookAndFeel (nullptr);
        knob.setLookAndFeel (nullptr);
    }

    juce::SharedResourcePointer<KelCLAF_ConnectButton> connect;
    juce::SharedResourcePointer<KelCLAF_FlatKnob> flatKnob;
    juce::TextButton sync;
    juce::Slider knob;
};

// Copies the arguments into the factory, so it stays usable after this call returns, and each run
// builds a new T from them.
template <typename T, typename... Args>
std::function<std::unique_ptr<juce::Component>()> galleryMake (Args... args)
{
    return [=] { return std::unique_ptr<juce::Component> (new T (args...)); };
}
} // namespace

TEST (MasterDisplaysGallery, RendersEveryDisplayForTheEye)
{
    const auto track = CompDisplayStyle::track();
    const auto master = CompDisplayStyle::master();

    // Pairs share values so that one difference stands out: the disabled compressor repeats the
    // first one's numbers. Others sit at the ends of a range or repeat an entry, as in "TB:2 2 3
    // 4". The 24 x 100 tilt is resized after its set-up, so its factory calls updateResponse again
    // before returning it.
    const std::vector<std::vector<GalleryItem>> rows = {
        { { "order TB:1 2 3 4", [] { return galleryOrderStrip ("TB:1 2 3 4"); } },
          { "order TB:3 1 2 4", [] { return galleryOrderStrip ("TB:3 1 2 4"); } },
          { "TB:2 2 3 4", [] { return galleryOrderStrip ("TB:2 2 3 4"); } },
          { "tilt defaults", [] { return galleryTilt (0.5f, 0.5f, 0.5f, true); } },
          { "tilt 1, hovered", [] { return galleryTilt (0.5f, 1.0f, 0.5f, true, true); } } },
        { { "tilt 0, fc 0.2, Q 1", [] { return galleryTilt (1.0f, 0.0f, 0.2f, true); } },
          { "tilt 0.8, fc 0.9, Q 0", [] { return galleryTilt (0.0f, 0.8f, 0.9f, true); } },
          { "tilt disabled", [] { return galleryTilt (0.5f, 1.0f, 0.5f, false); } },
          { "tilt 24 x 100", [] { auto d = galleryTilt (0.5f, 0.7f, 1.0f, true); d->setSize (24, 100); static_cast<TiltEqDispPanel2&> (*d).updateResponse(); return d; } } },
        { { "comp t 0.5 r 1, level 0.3", galleryMake<CompSpecimen> (track, 200, 110, 0.5f, 1.0f, 0.3f, 0.4f, true) },
          { "comp t 1 r 0.5, level 0.05", galleryMake<CompSpecimen> (track, 200, 110, 1.0f, 0.5f, 0.05f, 0.1f, true) },
          { "comp disabled", galleryMake<CompSpecimen> (track, 200, 110, 0.5f, 1.0f, 0.3f, 0.4f, false) },
          { "master comp t 0.6 r 0.7", galleryMake<CompSpecimen> (master, 260, 150, 0.6f, 0.7f, 0.5f, 0.6f, true) } },
        { { "lofi 44100 / 65535", [] { return galleryLofi (44100, 65535, true); } },
          { "lofi 11025 / 16", [] { return galleryLofi (11025, 16, true); } },
          { "lofi 22050 / 8", [] { return galleryLofi (22050, 8, true); } },
          { "lofi 5000 / 2", [] { return galleryLofi (5000, 2, true); } },
          { "lofi disabled", [] { return galleryLofi (11025, 16, false); } } },
        { { "mode stored 1", galleryMake<LofiModeSpecimen> (1) },
          { "mode stored 5", galleryMake<LofiModeSpecimen> (5) },
          { "env 0 0 0", galleryMake<EnvSpecimen> (0.0f, 0.0f, 0.0f) },
          { "env 0.3 0.2 0.7", galleryMake<EnvSpecimen> (0.3f, 0.2f, 0.7f) },
          { "env 1 1 1", galleryMake<EnvSpecimen> (1.0f, 1.0f, 1.0f) },
          { "setupButton, knob", galleryMake<SetupSpecimen>() } },
    };

    gallery::writePicture (paintGallery (rows), "master-displays.png");
}
