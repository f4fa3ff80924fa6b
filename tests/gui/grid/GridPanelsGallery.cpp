// Renders the grid mode's panels as a user would see them into PNGs next to
// the test program in the build folder: grid-main-panel.png (the main panel
// with blocks, named tracks and slices), grid-step-editor.png (the same with
// the step editor open on the velocity lane, and the editor's reverse and
// roll lanes below it) and grid-panels-close-up.png (a track unit, the pitch
// section and the small menus at twice their size). The tests fail only when
// a file cannot be written.
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/SamplerPitchPanel.h"
#include "gui/look/KelEditorLook.h"

#include "gui/editor/EditorTestHelpers.h"
#include "gui/grid/GridTestHelpers.h"

namespace
{
// Paints the component and its children into a new image over a plain dark background. The
// component needs no window for this, only a size, since the image is its width and height times
// the scale, rounded: a panel of 400 by 120 at scale 2 gives 800 by 240.
juce::Image gridSnapshot (juce::Component& component, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1a1b1c));
    // The scale goes onto the drawing context, not onto a finished image, so text and curves are
    // drawn at the larger size. The background is filled before it, while coordinates are still
    // plain image pixels.
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

// A thumbnail of a decaying tone, as the processor's units hold them.
struct GalleryThumbnail
{
    // Half a second at 44100 Hz. The frequency is in radians per sample, so 0.01 is about 70 Hz
    // and 0.2 about 1400 Hz, and the level falls from 1 to exp (-4), about 0.02, at the end.
    GalleryThumbnail (float frequency)
    {
        const int n = 22050;
        juce::AudioBuffer<float> buffer (1, n);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, std::exp (-4.0f * (float) i / (float) n) * std::sin (frequency * (float) i));

        // The reset fixes the channel count, rate and length that the block is then added under,
        // so it has to come first.
        thumbnail.reset (1, 44100.0, n);
        thumbnail.addBlock (0, buffer, 0, n);
    }

    // The thumbnail keeps references to the formats and the cache, so both are declared before it
    // and destroyed after it.
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 4 };
    juce::AudioThumbnail thumbnail { 64, formats, cache };
};

// A filled grid state with a main panel bound to it, shared by the three pictures. The panel is
// declared last because it is built from the model and the thumbnails, and so it is also destroyed
// before them.
struct Gallery
{
    Gallery()
    {
        const char* names[] = { "Kick", "Snare", "Hat", "Open Hat", "Clap", "Rim" };
        for (int t = 0; t < 6; ++t)
            grid.settingsTrack (t).setProperty ("trkname", names[t], nullptr);

        // Tracks 3 and 5 get a name but no slice, so empty slots show too. The keys carry the
        // track's letter: track 2 stores "D_C_slu" 0, "D_C_slp1" 0.2 and "D_C_slp2" 0.8. The unit
        // is 0 or 1, as many as the panel has thumbnails.
        for (int t : { 0, 1, 2, 4 })
        {
            auto track = grid.settingsTrack (t);
            track.setProperty ("D_" + juce::String::charToString ((juce::juce_wchar) ('A' + t)) + "_slu", t % 2, nullptr);
            track.setProperty ("D_" + juce::String::charToString ((juce::juce_wchar) ('A' + t)) + "_slp1", 0.1 * t, nullptr);
            track.setProperty ("D_" + juce::String::charToString ((juce::juce_wchar) ('A' + t)) + "_slp2", 0.6 + 0.1 * t, nullptr);
        }

        juce::ValueTree blocks ("gridptrn1");
        const char* stored[] = { "0_0_1", "0_8_1", "0_16_1", "0_24_1", "1_4_1", "1_12_1", "1_20_1", "1_28_1",
                                 "2_0_16", "2_18_3", "4_12_1", "4_28_2", "5_30_1", "9_0_32", "15_31_1" };
        // The property names count from 1, "Y_G_1" to "Y_G_15". Each text begins with the block's
        // row, so row 3 stays empty.
        for (int k = 0; k < (int) std::size (stored); ++k)
            blocks.setProperty ("Y_G_" + juce::String (k + 1), stored[k], nullptr);
        grid.gridTree().getChildWithName ("gridptrnmaintree").appendChild (blocks, nullptr);

        panel.setSize (1280, 800);
        // Binding comes after the names, slices and blocks are in the tree, because nothing later
        // in here asks the panel to load them again.
        panel.setModelTree (grid.root);
        panel.setFocusTrack (2);
        // Without a notification only the look of the two buttons changes; their listeners do not
        // run.
        panel.getTrackColumn().getUnit (1).getMuteButton().setToggleState (true, juce::dontSendNotification);
        panel.getTrackColumn().getUnit (3).getSoloButton().setToggleState (true, juce::dontSendNotification);

        std::array<int, 16> steps;
        steps.fill (-1);
        steps[0] = 8;
        steps[2] = 8;
        steps[9] = 8;
        panel.getLedLayer().getLeds();
        grid.model.gridSeqData.playPositions.publish (0, 8);
        grid.model.gridSeqData.playPositions.publish (2, 8);
        grid.model.gridSeqData.playPositions.publish (9, 8);
        // The change is marked after the three positions are published, and the poll is then
        // called by hand, since no message loop runs before the snapshot to fire the timer.
        grid.model.gridSeqData.playPositions.markChanged();
        panel.getLedLayer().timerCallback (GridLedPanel::pollTimer);
    }

    KelEditorLook editorLook;
    gridtest::GridModel grid;
    GalleryThumbnail low { 0.01f }, high { 0.2f };
    GridMainPanel panel { grid.model, { &low.thumbnail, &high.thumbnail } };
};

// A failed write is recorded with the file's name and does not stop the test.
void writeGalleryPng (const juce::Image& image, const char* name)
{
    EXPECT_TRUE (editortest::writePng (image, editortest::besideTheTests (name))) << name;
}
} // namespace

TEST (GridPanelsGallery, WritesTheMainPanel)
{
    Gallery gallery;
    writeGalleryPng (gridSnapshot (gallery.panel), "grid-main-panel.png");
}

TEST (GridPanelsGallery, WritesTheStepEditor)
{
    Gallery gallery;
    auto tree = gridstep::patternTree (gallery.grid.root, 2, 0);
    // A lane shows only while its switch is on, so the three lanes to be pictured are switched on
    // before the editor is made.
    for (int lane : { 0, 2, 3 })
        tree.setProperty (gridstep::laneSwitchKey (2, lane), true, nullptr);
    for (int s = 0; s < 32; ++s)
    {
        // The values swing between 0.3 and 0.9: step 0 gets 0.3 and step 4 about 0.9, as sin (1.6)
        // is almost 1. The rolls repeat 1, 2, 3, and steps 0, 5, 10 up to 30 are reversed.
        tree.setProperty (gridstep::valueKey (0, 2, s), 0.3 + 0.6 * std::abs (std::sin (0.4 * s)), nullptr);
        tree.setProperty (gridstep::rollKey (2, s), 1 + s % 3, nullptr);
        tree.setProperty (gridstep::reverseKey (2, s), s % 5 == 0, nullptr);
    }

    gallery.panel.createStepEditor (2, gallery.panel.getPatternArea().getBounds());
    auto& editor = *gallery.panel.getStepEditor();
    // The editor would look at its lanes only after a delay, which never passes here without a
    // message loop.
    editor.updateLaneVisibility();
    // Taken before the loop below, which switches the same editor to other lanes.
    const auto withEditor = gridSnapshot (gallery.panel);

    // The reverse and roll lanes of the same editor, below it.
    std::vector<juce::Image> lanes;
    for (int lane : { 2, 3 })
    {
        // The synchronous notification changes the lane within this call, so the snapshot after it
        // already shows the new lane.
        editor.getSelector().getLaneButton (lane).setToggleState (true, juce::sendNotificationSync);
        lanes.push_back (gridSnapshot (editor));
    }

    // Both lane pictures come from one editor and are equally high. With an editor 222 high under
    // the 800 of the panel, the sheet is 800 + 2 * 232 = 1264 high, and the second lane runs from
    // 1042 to its bottom edge.
    juce::Image sheet (juce::Image::ARGB, withEditor.getWidth(), withEditor.getHeight() + 2 * (lanes[0].getHeight() + 10), true);
    {
        // The inner block ends the Graphics before the sheet is written, so the drawing is
        // finished by then.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff303030));
        g.drawImageAt (withEditor, 0, 0);
        g.drawImageAt (lanes[0], 0, withEditor.getHeight() + 10);
        g.drawImageAt (lanes[1], 0, withEditor.getHeight() + lanes[0].getHeight() + 20);
    }
    writeGalleryPng (sheet, "grid-step-editor.png");
}

TEST (GridPanelsGallery, WritesCloseUps)
{
    Gallery gallery;
    auto& unit = gallery.panel.getTrackColumn().getUnit (0);
    const auto unitImage = gridSnapshot (unit, 3.0f);

    // This panel stands outside the main panel, so it gets its size and its tree here instead of
    // from a parent.
    SamplerPitchPanel pitch (2, gallery.grid.model.gridSeqData);
    pitch.setSize (400, 120);
    pitch.setModelTree (gallery.grid.root);
    const auto pitchImage = gridSnapshot (pitch, 2.0f);

    // Leaves 10 pixels around the pictures and 10 between them, which makes 20 in the width and 30
    // in the height.
    juce::Image sheet (juce::Image::ARGB, juce::jmax (unitImage.getWidth(), pitchImage.getWidth()) + 20,
                       unitImage.getHeight() + pitchImage.getHeight() + 30, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff303030));
        g.drawImageAt (unitImage, 10, 10);
        g.drawImageAt (pitchImage, 10, unitImage.getHeight() + 20);
    }
    writeGalleryPng (sheet, "grid-panels-close-up.png");
}
