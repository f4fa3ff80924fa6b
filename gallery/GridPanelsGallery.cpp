// The grid mode's panels as a user would see them: grid-main-panel.png (the
// main panel with blocks, named tracks and slices), grid-step-editor.png (the
// same with the step editor open on the velocity lane, and the editor's
// reverse and roll lanes below it) and grid-panels-close-up.png (a track
// unit and the pitch section, enlarged).
#include "GalleryPictures.h"

#include "gui/grid/GridMainPanel.h"
#include "gui/grid/SamplerPitchPanel.h"
#include "gui/look/KelEditorLook.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
// A thumbnail of a decaying tone, as the processor's units hold them.
struct GalleryThumbnail
{
    GalleryThumbnail (float frequency)
    {
        // Half a second at 44100 Hz.
        const int n = 22050;
        juce::AudioBuffer<float> buffer (1, n);
        // The frequency is in radians per sample: 0.01 is about 70 Hz and 0.2 about 1400 Hz at
        // this rate. The envelope falls from 1 to exp(-4), about 0.018, by the end.
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, std::exp (-4.0f * (float) i / (float) n) * std::sin (frequency * (float) i));

        // The reset fixes channel count, rate and length, so it has to come before the samples are
        // added.
        thumbnail.reset (1, 44100.0, n);
        thumbnail.addBlock (0, buffer, 0, n);
    }

    // No format is registered, as the thumbnail is filled from memory and never opens a file. The
    // manager and the cache stand before the thumbnail because it keeps references to both.
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 4 };
    juce::AudioThumbnail thumbnail { 64, formats, cache };
};

// A filled grid model with a panel showing it, built anew for each test so that changes made for
// one picture cannot reach another.
struct GridGallery
{
    GridGallery()
    {
        const char* names[] = { "Kick", "Snare", "Hat", "Open Hat", "Clap", "Rim" };
        for (int t = 0; t < 6; ++t)
            grid.settingsTrack (t).setProperty ("trkname", names[t], nullptr);

        // The property names carry the track as a letter. Track 4 becomes E, so D_E_slu is 0,
        // D_E_slp1 is 0.4 and D_E_slp2 is 1.0; tracks 3 and 5 are left without these values.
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
        // Keys count from 1, so the fifteen entries become Y_G_1 to Y_G_15. In each entry the
        // second and third numbers add up to at most 32, which 9_0_32 and 15_31_1 reach.
        for (int k = 0; k < (int) std::size (stored); ++k)
            blocks.setProperty ("Y_G_" + juce::String (k + 1), stored[k], nullptr);
        // The parent must already be in the model's tree: a lookup that finds nothing returns an
        // invalid tree, which cannot take children.
        grid.gridTree().getChildWithName ("gridptrnmaintree").appendChild (blocks, nullptr);

        panel.setSize (1280, 800);
        // The tree is complete by now, so the panel is handed the names and blocks in one go.
        panel.setModelTree (grid.root);
        panel.setFocusTrack (2);
        // Without a notification only the button's look changes; its listeners are not told.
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
        // The change is marked after all three positions are published, and the poll is then
        // called by hand, so the picture does not depend on a running timer.
        grid.model.gridSeqData.playPositions.markChanged();
        panel.getLedLayer().timerCallback (GridLedPanel::pollTimer);
    }

    KelEditorLook editorLook;
    gridtest::GridModel grid;
    GalleryThumbnail low { 0.01f }, high { 0.2f };
    // Declared last because it is given the model and the thumbnails' addresses: members are built
    // in order and destroyed in reverse, so those outlive the panel.
    GridMainPanel panel { grid.model, { &low.thumbnail, &high.thumbnail } };
};
} // namespace

TEST (GridPanelsGallery, WritesTheMainPanel)
{
    GridGallery scene;
    gallery::writePicture (gallery::snapshot (scene.panel, 1.0f, gallery::gridBackground), "grid-main-panel.png");
}

TEST (GridPanelsGallery, WritesTheStepEditor)
{
    GridGallery scene;
    // A ValueTree is a handle to shared data, so the properties set through this copy change the
    // pattern itself.
    auto tree = gridstep::patternTree (scene.grid.root, 2, 0);
    for (int lane : { 0, 2, 3 })
        tree.setProperty (gridstep::laneSwitchKey (2, lane), true, nullptr);
    for (int s = 0; s < 32; ++s)
    {
        // Stays between 0.3 and 0.9; step 0 gives 0.3 and step 4 about 0.9. The rolls below cycle
        // through 1, 2 and 3, and every fifth step from 0 to 30 is reversed.
        tree.setProperty (gridstep::valueKey (0, 2, s), 0.3 + 0.6 * std::abs (std::sin (0.4 * s)), nullptr);
        tree.setProperty (gridstep::rollKey (2, s), 1 + s % 3, nullptr);
        tree.setProperty (gridstep::reverseKey (2, s), s % 5 == 0, nullptr);
    }

    // Creates the editor that the next line dereferences, after the pattern has its values.
    scene.panel.createStepEditor (2, scene.panel.getPatternArea().getBounds());
    auto& editor = *scene.panel.getStepEditor();
    editor.updateLaneVisibility();
    const auto withEditor = gallery::snapshot (scene.panel, 1.0f, gallery::gridBackground);

    // The reverse and roll lanes of the same editor, below it.
    std::vector<juce::Image> lanes;
    for (int lane : { 2, 3 })
    {
        // The synchronous notification runs the button's listeners before the snapshot in the next
        // line; the main picture was taken earlier and keeps the lane it opened with.
        editor.getSelector().getLaneButton (lane).setToggleState (true, juce::sendNotificationSync);
        lanes.push_back (gallery::snapshot (editor, 1.0f, gallery::gridBackground));
    }

    // Each lane adds its height and a gap of 10 above it, so the second starts at the main height
    // plus one lane plus 20.
    juce::Image sheet (juce::Image::ARGB, withEditor.getWidth(), withEditor.getHeight() + 2 * (lanes[0].getHeight() + 10), true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff303030));
        g.drawImageAt (withEditor, 0, 0);
        g.drawImageAt (lanes[0], 0, withEditor.getHeight() + 10);
        g.drawImageAt (lanes[1], 0, withEditor.getHeight() + lanes[0].getHeight() + 20);
    }
    gallery::writePicture (sheet, "grid-step-editor.png");
}

TEST (GridPanelsGallery, WritesCloseUps)
{
    GridGallery scene;
    auto& unit = scene.panel.getTrackColumn().getUnit (0);
    // The scale is applied while painting, so shapes and text are drawn at three times the size
    // instead of being stretched from a small picture.
    const auto unitImage = gallery::snapshot (unit, 3.0f, gallery::gridBackground);

    // A separate panel outside the main one, so it needs its own size and model tree; 400 by 120
    // at scale 2 gives 800 by 240 pixels.
    SamplerPitchPanel pitch (2, scene.grid.model.gridSeqData);
    pitch.setSize (400, 120);
    pitch.setModelTree (scene.grid.root);
    const auto pitchImage = gallery::snapshot (pitch, 2.0f, gallery::gridBackground);

    juce::Image sheet (juce::Image::ARGB, juce::jmax (unitImage.getWidth(), pitchImage.getWidth()) + 20,
                       unitImage.getHeight() + pitchImage.getHeight() + 30, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff303030));
        g.drawImageAt (unitImage, 10, 10);
        g.drawImageAt (pitchImage, 10, unitImage.getHeight() + 20);
    }
    gallery::writePicture (sheet, "grid-panels-close-up.png");
}
