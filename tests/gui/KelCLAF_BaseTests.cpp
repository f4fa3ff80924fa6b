/*
 * Checks three things about the shared look: which embedded typeface a font name leads to, how
 * long the look stays the default while editors open and close, and what it draws. Fonts resolve
 * through the default look, so the text tests use a fixture that holds a KelEditorLook open, and
 * the lifetime tests first put the framework's own look in place. Drawing is mostly judged from
 * the calls caught by guitest::record, by face, height, colour and position, so the results do not
 * depend on how a machine rasterises glyphs.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/look/LookTestHelpers.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/look/KelEditorLook.h"
#include "ProgramFaces.h"

#include <gtest/gtest.h>

namespace
{
// Holds the getter itself and not its result, so building the static table loads no typeface; that
// happens when a test calls expected().
struct FaceCase
{
    const char* name;
    juce::Typeface::Ptr (*expected)();
};

// Nine names share seven faces: Thin is drawn in Light, and Black in Bold. The rows after Trig are
// fallbacks and all lead to Medium.
const FaceCase faceCases[] = {
    { "Thin", getRubikLightTypeface },       { "Light", getRubikLightTypeface },
    { "Regular", getRubikRegularTypeface },  { "Medium", getRubikMediumTypeface },
    { "SemiBold", getRubikSemiBoldTypeface }, { "Bold", getRubikBoldTypeface },
    { "Black", getRubikBoldTypeface },       { "Numb", getAudiowideTypeface },
    { "Trig", getRighteousTypeface },
    // Names are matched exactly; everything else is the ordinary text face.
    { "medium", getRubikMediumTypeface },    { "bold", getRubikMediumTypeface },
    { "", getRubikMediumTypeface },          { "Arial", getRubikMediumTypeface },
};
} // namespace

TEST (EmbeddedTypefaces, AreTheSevenFontFiles)
{
    struct Case { juce::Typeface::Ptr face; const char* family; const char* style; };
    const Case cases[] = {
        { getRubikLightTypeface(), "Rubik", "Light" },       { getRubikRegularTypeface(), "Rubik", "Regular" },
        { getRubikMediumTypeface(), "Rubik", "Medium" },     { getRubikSemiBoldTypeface(), "Rubik", "SemiBold" },
        { getRubikBoldTypeface(), "Rubik", "Bold" },         { getAudiowideTypeface(), "Audiowide", "Regular" },
        { getRighteousTypeface(), "Righteous", "Regular" },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.face, nullptr) << c.family << " " << c.style;
        // Only the start is compared, because some font layers report the style as part of the
        // name, such as "Rubik Medium".
        EXPECT_TRUE (c.face->getName().startsWith (c.family)) << c.face->getName();
       #if JUCE_WINDOWS
        // Windows' font layer names no style for some regular faces.
        const auto style = c.face->getStyle().isEmpty() ? juce::String ("Regular") : c.face->getStyle();
       #else
        const auto style = c.face->getStyle();
       #endif
        // Name and style are joined so that the style may sit in either: "Rubik SemiBold" with
        // "Regular" passes, and so does "Rubik" with "SemiBold".
        EXPECT_TRUE ((c.face->getName() + " " + style).contains (c.style))
            << c.face->getName() << " / " << c.face->getStyle();
    }

    // Each getter hands out the one typeface it built.
    EXPECT_EQ (getRubikMediumTypeface(), getRubikMediumTypeface());
}

TEST (KelCLAF_Base, MapsEveryFaceNameToItsTypeface)
{
    // Asked directly and never made the default, so this covers the mapping alone, without the
    // framework's typeface cache. That is also why the empty name can be tried here.
    KelCLAF_Base look;

    for (const auto& c : faceCases)
    {
        for (const auto* style : { "Regular", "Bold" })   // only the name counts
            EXPECT_EQ (look.getTypefaceForFont (juce::Font (c.name, style, 12.0f)), c.expected())
                << "\"" << c.name << "\" " << style;
    }

    // JUCE returns a placeholder here and not the name of a real family, so it has to reach the
    // text face through the fallback.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain)),
               getRubikMediumTypeface());
}

// The test programs draw with the program's faces throughout, as an open
// editor does, so that no test measures a text in a face the machine chose.
TEST (TestProgramFaces, EveryFaceNameResolvesToTheEmbeddedFaceWithNoEditorOpen)
{
    // With no editor open, the faces below can only come from the default look that the test
    // program itself has set up.
    ASSERT_EQ (KelEditorLook::getNumOpenEditors(), 0);

    for (const auto& c : faceCases)
    {
        if (juce::String (c.name).isNotEmpty())
        {
            for (const auto* style : { "Regular", "Bold" })
                EXPECT_EQ (juce::Font (c.name, style, 12.0f).getTypefacePtr(), c.expected()) << "\"" << c.name << "\" " << style;
        }
    }

    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), getRubikMediumTypeface());
    // The monospaced placeholder gets no fixed-width face either; it falls back to Medium like any
    // other unknown name.
    EXPECT_EQ (juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain).getTypefacePtr(),
               getRubikMediumTypeface());
}

TEST (KelEditorLook, FontsMadeWhileAnEditorIsOpenResolveToTheEmbeddedFaces)
{
    const testhelpers::FrameworkDefaultLook hostProcess;

    // A font resolved before any editor exists fills the framework's cache with
    // a system face under these names.
    for (const auto& c : faceCases)
        if (juce::String (c.name).isNotEmpty())
            (void) juce::Font (c.name, "Bold", 12.0f).getTypefacePtr();

    // Opening an editor has to displace the faces cached just above, or the same fonts would go on
    // resolving to system faces.
    KelEditorLook look;

    for (const auto& c : faceCases)
    {
        if (juce::String (c.name).isNotEmpty())
        {
            // Same name and same "Bold" style as in the loop before the editor opened, so this
            // asks again for exactly what was cached then.
            EXPECT_EQ (juce::Font (c.name, "Bold", 12.0f).getTypefacePtr(), c.expected()) << "\"" << c.name << "\"";
        }
    }

    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), getRubikMediumTypeface())
        << "the framework's default font is drawn in the ordinary text face";
}

TEST (KelEditorLook, TheDefaultLookFollowsTheOpenEditors)
{
    const testhelpers::FrameworkDefaultLook hostProcess;

    const auto baseIsDefault = []
    {
        return dynamic_cast<KelCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
    };

    // Without this starting point, the check after the first editor opens would pass even if
    // opening it changed nothing.
    ASSERT_FALSE (baseIsDefault());

    auto first = std::make_unique<KelEditorLook>();
    EXPECT_TRUE (baseIsDefault());
    // Compares addresses, so the default must be the very object that get() hands out and not
    // another instance of the same class.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->get());

    auto second = std::make_unique<KelEditorLook>();
    EXPECT_EQ (&second->get(), &first->get()) << "one shared base";

    // The count of open editors falls from 2 to 1 here. Only the step from 1 to 0 may give the
    // default back, whichever editor closes first.
    first.reset();
    EXPECT_TRUE (baseIsDefault()) << "the other editor is still open";

    second.reset();
    EXPECT_FALSE (baseIsDefault());
    EXPECT_EQ (KelEditorLook::getNumOpenEditors(), 0);

    // Text after the last editor goes back to the framework's faces.
    EXPECT_NE (juce::Font ("Numb", 12.0f, juce::Font::plain).getTypefacePtr(), getAudiowideTypeface());
}

TEST (KelEditorLook, TheLastEditorToClosePutsBackTheLookItFound)
{
    const testhelpers::FrameworkDefaultLook hostProcess;
    juce::LookAndFeel_V4 programsOwn;
    // Replaces the framework's look before any editor opens, so the test can tell "the look it
    // found" from "the framework's look".
    juce::LookAndFeel::setDefaultLookAndFeel (&programsOwn);

    {
        KelEditorLook first;
        // Opens while the base is already the default. If this one recorded the look it found, the
        // base would later be put back in place of programsOwn.
        KelEditorLook second;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first.get());
    }
    // Locals are destroyed in reverse order, so second closed before first; the restore belongs to
    // the last to close and not to a particular editor.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &programsOwn);

    // A look that was deleted while an editor was open is not put back.
    {
        auto shortLived = std::make_unique<juce::LookAndFeel_V4>();
        juce::LookAndFeel::setDefaultLookAndFeel (shortLived.get());
        KelEditorLook editor;
        // The look that the editor found on opening is gone from here on, and the editor closes at
        // the end of this scope. Putting back a plain pointer would leave the default pointing at
        // a deleted object.
        shortLived.reset();
    }
    EXPECT_EQ (dynamic_cast<KelCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the framework's own look instead";
}

namespace
{
struct CountingLook : KelCLAF_Base
{
    CountingLook()  { ++constructed; }
    ~CountingLook() override { ++destroyed; }
    // The counters are static so that they can still be read after the instance they count has
    // been destroyed.
    static inline int constructed = 0;
    static inline int destroyed = 0;
};
} // namespace

TEST (SharedLooks, OneInstancePerClassLivesFromTheFirstHolderToTheLast)
{
    // Static counts carry over when the test is repeated in one process, so each run starts them
    // from zero.
    CountingLook::constructed = CountingLook::destroyed = 0;

    // Each holder sits in a unique_ptr so that the test can release it at a chosen moment instead
    // of at the end of the scope.
    auto first = std::make_unique<juce::SharedResourcePointer<CountingLook>>();
    auto second = std::make_unique<juce::SharedResourcePointer<CountingLook>>();

    EXPECT_EQ (CountingLook::constructed, 1);
    EXPECT_EQ (&first->get(), &second->get());

    first.reset();
    EXPECT_EQ (CountingLook::destroyed, 0);

    second.reset();
    EXPECT_EQ (CountingLook::destroyed, 1);

    juce::SharedResourcePointer<CountingLook> again;
    EXPECT_EQ (CountingLook::constructed, 2) << "a fresh instance after the count fell to zero";
}

namespace
{
// Faces resolve through the default look-and-feel, which an open editor sets.
struct WithEditorLook : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so every test opens its own editor look and
    // closes it again at the end.
    KelEditorLook editorLook;
};

using DrawFittedFaceText = WithEditorLook;
using DrawFittedPointText = WithEditorLook;
using KelCLAF_BaseText = WithEditorLook;
} // namespace

TEST_F (DrawFittedFaceText, DrawsInTheNamedFaceAtTheAreasHeightTimesTheFactor)
{
    const auto rec = guitest::record ([] (juce::Graphics& g)
    {
        drawFittedFaceText (g, "Step 16", "Numb", { 10.0f, 5.0f, 200.0f, 40.0f }, 0.5f,
                            juce::Colours::red, juce::Justification::centred);
    });

    const auto glyphs = rec.glyphs();
    ASSERT_FALSE (glyphs.empty());

    for (const auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.font.getTypefacePtr(), getAudiowideTypeface());
        // The area is 40 high and the factor 0.5, so the font height is 40 x 0.5 = 20.
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 20.0f);
        EXPECT_EQ (glyph.colour, juce::Colours::red);
        // The area runs from x = 10 to 10 + 200 = 210, and each glyph has to start within it.
        EXPECT_GE (glyph.transform.getTranslationX(), 10.0f);
        EXPECT_LE (glyph.transform.getTranslationX(), 210.0f);
    }
}

TEST_F (DrawFittedFaceText, SqueezesALongLineButNeverWrapsIt)
{
    struct Case { float minimumScale; };

    // The text is far too wide in both cases: 0.95 allows hardly any squeezing and 0.3 a great
    // deal, yet neither may lead to a second line.
    for (auto c : { Case { 0.95f }, Case { 0.3f } })
    {
        const juce::Rectangle<float> area (0.0f, 0.0f, 60.0f, 20.0f);
        const auto rec = guitest::record ([&] (juce::Graphics& g)
        {
            drawFittedFaceText (g, "A text far too long for sixty pixels", "Medium", area, 0.8f,
                                juce::Colours::white, juce::Justification::centredLeft, c.minimumScale);
        });

        const auto glyphs = rec.glyphs();
        ASSERT_FALSE (glyphs.empty());
        EXPECT_EQ (guitest::baselinesOf (glyphs).size(), 1u) << "one line only";

        for (const auto& glyph : glyphs)
        {
            // The squeeze must stop at the given minimum; the 0.001 only absorbs float rounding.
            EXPECT_GE (glyph.font.getHorizontalScale(), c.minimumScale - 0.001f);
            // Holds even at 0.95, where squeezing alone cannot bring the line down to 60 pixels.
            EXPECT_LT (glyph.transform.getTranslationX(), area.getRight());
        }
    }

    // A line break is the one way to get two lines.
    const auto twoLines = guitest::record ([] (juce::Graphics& g)
    {
        // At 40 x 0.4 = 16 per line, both lines fit into the height of 40.
        drawFittedFaceText (g, "Up\nDown", "Medium", { 0.0f, 0.0f, 100.0f, 40.0f }, 0.4f,
                            juce::Colours::white, juce::Justification::centred);
    });
    EXPECT_EQ (guitest::baselinesOf (twoLines.glyphs()).size(), 2u);
}

TEST_F (DrawFittedPointText, UsesTheMediumFaceForAnEmptyNameAtThePointHeight)
{
    const auto rec = guitest::record ([] (juce::Graphics& g)
    {
        drawFittedPointText (g, "Label", "", { 0.0f, 0.0f, 200.0f, 40.0f }, juce::Colours::white,
                             juce::Justification::centred, 15.0f);
    });

    const auto glyphs = rec.glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs.front().font.getTypefacePtr(), getRubikMediumTypeface());
    // Compared in points, because JUCE keeps that measure apart from a font's plain height. The 40
    // of the area plays no part: the size is the 15 passed in.
    EXPECT_NEAR (glyphs.front().font.getHeightInPoints(), 15.0f, 0.01f);
}

TEST_F (KelCLAF_BaseText, LabelTextIsOpaqueWhenEnabledAndDimmedWhenDisabled)
{
    auto& look = editorLook.get();
    juce::Label label ({}, "Swing");
    label.setLookAndFeel (&look);
    label.setSize (120, 30);
    // Alpha 0x80 matches neither expected result, so the checks show that the look sets its own
    // alpha, 0xff or 0x61, and takes only the colour from the label.
    label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    label.setFont (juce::Font ("Medium", 20.0f, juce::Font::plain));

    for (bool enabled : { true, false })
    {
        label.setEnabled (enabled);
        const auto rec = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
        const auto glyphs = rec.glyphs();
        ASSERT_FALSE (glyphs.empty());

        for (const auto& glyph : glyphs)
        {
            EXPECT_EQ (glyph.colour, juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0xff : 0x61)));
            EXPECT_EQ (glyph.font.getTypefacePtr(), getRubikMediumTypeface());
            EXPECT_NEAR (glyph.font.getHeight(), 20.0f, 0.01f) << "a Medium font keeps its height";
        }
    }

    label.setLookAndFeel (nullptr);
}

TEST_F (KelCLAF_BaseText, AFullyTransparentLabelStaysUnseen)
{
    auto& look = editorLook.get();
    juce::Label label ({}, "Hidden");
    label.setLookAndFeel (&look);
    label.setSize (120, 30);

    // The two differ in their colour parts but both have alpha 0, so it is the alpha that decides.
    for (auto colour : { juce::Colours::transparentBlack, juce::Colours::transparentWhite })
        for (bool enabled : { true, false })
        {
            label.setColour (juce::Label::textColourId, colour);
            label.setEnabled (enabled);
            const auto rec = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
            // Looks at all records and not just glyphs, so a background or outline would fail the
            // test as well.
            EXPECT_TRUE (rec.records.empty()) << "enabled " << enabled;
        }

    // The least visible alpha is still a text to show, at the common alpha.
    label.setEnabled (true);
    // Alpha 1 is the smallest step above hidden and already comes out as 0xff: text is left out at
    // exactly 0 and is never faded in between.
    label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 1));
    const auto glyphs = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); }).glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs.front().colour.getAlpha(), 0xff);

    label.setLookAndFeel (nullptr);
}

// While a label is edited its editor shows the text; the label's own text,
// the value being replaced, would show through the editor beside what is
// typed.
TEST_F (KelCLAF_BaseText, ALabelBeingEditedLeavesItsTextToTheEditor)
{
    auto& look = editorLook.get();
    juce::Label label ({}, "97 BPM");
    label.setLookAndFeel (&look);
    label.setSize (120, 30);
    label.setEditable (true);

    // The pass without editing comes first and proves that this label does draw its text, so the
    // empty result in the second pass means something.
    for (bool editing : { false, true })
    {
        if (editing)
            label.showEditor();

        ASSERT_EQ (label.isBeingEdited(), editing);
        // Calls drawLabel alone, which does not paint child components, so any glyph found is the
        // label's own and not the editor's.
        const auto glyphs = guitest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); }).glyphs();
        EXPECT_EQ (glyphs.empty(), editing) << "editing " << editing;
    }

    // Passing true discards what the editor holds, so the label keeps its text while the editor is
    // closed.
    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}

// The save chooser's "File already exists" question and the chooser's "New
// Folder" box are the framework's alert windows, drawn by the default look
// that an open editor sets. Each keeps its message a second time in a
// transparent label for screen readers; the message must show once.
TEST_F (KelCLAF_BaseText, FrameworkAlertsShowTheirMessageOnce)
{
    struct AlertCase { const char* title; const char* message; bool withTextField; };
    const AlertCase cases[] = {
        { "File already exists", "There's already a file called: Kit.zip\n\nAre you sure you want to overwrite it?", false },
        { "New Folder", "Please enter the name for the folder", true },
    };

    // An alert is a window of its own on the desktop.
    looktest::tolerateXErrors();

    for (const auto& c : cases)
    {
        juce::AlertWindow alert (c.title, c.message, juce::MessageBoxIconType::WarningIcon);
        if (c.withTextField)
            alert.addTextEditor ("Folder Name", "", "", false);
        alert.addButton ("OK", 1);
        alert.addButton ("Cancel", 0);
        alert.setSize (500, 220);
        alert.setLookAndFeel (&editorLook.get());

        juce::Label* readerCopy = nullptr;
        // endsWith also accepts a label that puts other text, such as the title, before the
        // message.
        for (auto* child : alert.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().endsWith (c.message))
                readerCopy = label;

        ASSERT_NE (readerCopy, nullptr) << c.title << ": the framework no longer keeps a reader's copy";
        // If the copy were hidden already, hiding it below could not change the count and the
        // comparison would prove nothing.
        ASSERT_TRUE (readerCopy->isVisible());

        // The alert is painted twice, with the copy and without it. Equal glyph counts mean that
        // the copy draws nothing.
        const auto shown = guitest::recordComponent (alert).glyphs().size();

        // For the eye: the alert as the user sees it.
        const auto picture = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                 .getSiblingFile ("alert-" + juce::String (c.title).replaceCharacter (' ', '-') + ".png");
        // FileOutputStream appends to a file that exists, so a picture from an earlier run has to
        // go first.
        picture.deleteFile();
        if (juce::FileOutputStream out (picture); out.openedOk())
            juce::PNGImageFormat().writeImageToStream (guitest::renderComponent (alert), out);

        readerCopy->setVisible (false);
        const auto withoutCopy = guitest::recordComponent (alert).glyphs().size();

        // Guards against both counts being equal because no message was drawn. "Please enter the
        // name for the folder" has 30 characters without its spaces, and the title and buttons add
        // more.
        EXPECT_GT (withoutCopy, juce::String (c.message).removeCharacters (" \n").length()) << c.title;
        EXPECT_EQ (shown, withoutCopy) << c.title << ": no glyph comes from the reader's copy";

        alert.setLookAndFeel (nullptr);
    }
}

TEST (KelCLAF_Base, BubbleArrowBaseIsAFractionOfTheSmallerSideUpToFifteen)
{
    struct Case { float width, height, expectedBase; };
    // The first case gives 6 for a smaller side of 40, a fraction of 0.15. The same fraction of
    // 200 would be 30, so the second case meets the limit of 15.
    const Case cases[] = { { 200.0f, 40.0f, 6.0f }, { 400.0f, 200.0f, 15.0f } };

    // BubbleComponent is abstract, so both methods need a body; the test passes body and tip to
    // drawBubble itself.
    struct Bubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    KelCLAF_Base look;
    Bubble bubble;

    for (auto c : cases)
    {
        const juce::Rectangle<float> body (0.0f, 0.0f, c.width, c.height);
        // Centred and 20 below the body, so the arrow leaves through the bottom edge, where it is
        // measured.
        const juce::Point<float> tip (c.width * 0.5f, c.height + 20.0f);

        const auto rec = guitest::record ([&] (juce::Graphics& g) { look.drawBubble (g, bubble, tip, body); });
        const auto fills = rec.fills();
        ASSERT_GE (fills.size(), 1u);

        // The framework's bubble takes the base width as the reach either side
        // of the tip; measured just below the body, where the arrow is widest.
        const auto& bubblePath = fills.front().path;
        const float y = c.height + 0.01f;
        // Starts inside out, so the first hit sets both ends. With no hit the width comes out
        // negative and the check fails.
        float left = c.width, right = 0.0f;

        for (float x = 0.0f; x <= c.width; x += 0.01f)
        {
            if (bubblePath.contains (x, y))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
        }

        // Half the measured width is the reach to one side: about 12 across for an expected 6. The
        // tolerance covers the 0.01 scan step and the slight narrowing of the arrow at y.
        EXPECT_NEAR (0.5f * (right - left), c.expectedBase, 0.05f) << c.width << " x " << c.height;
    }
}

TEST (KelCLAF_Base, CallOutShadowIsComputedOnceAndReused)
{
    KelCLAF_Base look;
    juce::Component parent;
    parent.setSize (400, 300);
    juce::Label content;
    content.setSize (100, 60);
    // Refers to content and is placed inside parent, so it is declared last and destroyed before
    // both.
    juce::CallOutBox box (content, { 150, 10, 20, 20 }, &parent);

    juce::Path outline;
    outline.addRoundedRectangle (10.0f, 10.0f, 100.0f, 60.0f, 3.0f);

    // Starts out null, and this same image goes into both calls: the first has to fill it, the
    // second has to find it filled.
    juce::Image cached;
    (void) guitest::record ([&] (juce::Graphics& g) { look.drawCallOutBoxBackground (box, g, outline, cached); });
    ASSERT_TRUE (cached.isValid());
    const auto* firstShadow = cached.getPixelData();

    const auto second = guitest::record ([&] (juce::Graphics& g) { look.drawCallOutBoxBackground (box, g, outline, cached); });
    // The same pixel data object means that the second call kept the image and did not replace it
    // with a new one.
    EXPECT_EQ (cached.getPixelData(), firstShadow);
    EXPECT_EQ (second.ofKind (guitest::Recorded::Kind::image).size(), 1u) << "the cached shadow is still drawn";
}

TEST (KelCLAF_Base, ComboBoxTextLetsClicksThroughToTheBox)
{
    KelCLAF_Base look;
    juce::ComboBox box;
    // The look returns a new label that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<juce::Label> label (look.createComboBoxTextBox (box));

    // Both start as true, so a false below must come from the label. With both off, a click on the
    // text reaches the combo box, which opens its menu.
    bool self = true, children = true;
    label->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
