// The grid mode's second set of panels and the reserve widgets:
// grid-sampler-pages.png (a track's main and effects pages),
// grid-modulation-pages.png (the five source pages), grid-master-section.png
// (the mixer, a send page and the master effects) and
// grid-reserve-panels.png (dialogs, order lists, step widgets, the step
// track-effect page).
#include "GalleryPictures.h"

#include "gui/grid/ConfirmWindow.h"
#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/GridModeModMainPanel.h"
#include "gui/grid/InactiveWindows.h"
#include "gui/grid/MasterPanel.h"
#include "gui/grid/ModSourceUnits.h"
#include "gui/grid/SamplerPanel.h"
#include "gui/lanes/StepMode_TrackFX.h"
#include "gui/look/KelEditorLook.h"
#include "gui/slicer/SlicerMenuPanel.h"
#include "gui/step/InactiveStepWidgets.h"

#include "gui/grid/GridTestHelpers.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
// Stacks images top to bottom, each under its caption.
juce::Image stackImages (const std::vector<std::pair<juce::String, juce::Image>>& images)
{
    // The height starts at 10 for the top margin, and a picture adds its own height plus 30: 20
    // for the caption and 10 for the gap below. Two pictures 186 pixels high give 10 + 2 * 216 =
    // 442. The width is that of the widest picture, with 10 pixels added on both sides further
    // down. An empty list still gives a sheet of 20 by 10.
    int width = 0, height = 10;
    for (const auto& [caption, image] : images)
    {
        width = juce::jmax (width, image.getWidth());
        height += image.getHeight() + 30;
    }

    juce::Image sheet (juce::Image::ARGB, width + 20, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff303030));
    int y = 10;

    for (const auto& [caption, image] : images)
    {
        g.setColour (juce::Colours::white);
        g.setFont (14.0f);
        g.drawText (caption, 10, y, width, 18, juce::Justification::centredLeft);
        // The caption takes 18 pixels from y, so drawing at y + 20 leaves two free below it. The
        // step that follows must match the 30 used in the height sum, or the last picture would
        // run off the sheet.
        g.drawImageAt (image, 10, y + 20);
        y += image.getHeight() + 30;
    }

    return sheet;
}

// GoogleTest builds a new fixture for every test, so model values set in one picture do not reach
// the next. The editor look is a member declared before the model, so it is in place before a test
// creates its panels and is destroyed after them.
struct Gallery2 : ::testing::Test
{
    Gallery2()
    {
        looktest::tolerateXErrors();
        // Index 2 is the track that the sampler, modulation and mixer pictures below are made
        // from, so the name goes there before a panel is built.
        grid.settingsTrack (2).setProperty ("trkname", "Snare", nullptr);
    }

    KelEditorLook editorLook;
    gridtest::GridModel grid;
};
} // namespace

TEST_F (Gallery2, WritesTheSamplerPages)
{
    SamplerPanel panel (2, grid.model);
    panel.setSize (1260, 124);
    panel.setModelTree (grid.root);
    panel.getMainPage().getAmplitude().getKnob (1).getSlot (0).setSource (13.0);
    panel.getMainPage().getAmplitude().getKnob (1).getSlot (0).setAmount (0.6);
    panel.getMainPage().getFilter().getKnob (0).setValue (0.6);
    panel.getMainPage().getFilter().getKnob (1).setValue (0.7);
    // JUCE timers fire from the message loop, which this test does not run. The callback is called
    // by hand so that the display has done its timed work on the new knob values before the
    // snapshot.
    panel.getMainPage().getFilter().timerCallback();
    const auto main = gallery::snapshot (panel, 1.5f, gallery::gridBackground);

    // The command is handed over directly instead of being posted, because a posted message would
    // wait for a message loop. The main page's picture has been taken by now, so the same panel
    // can be switched and reused.
    panel.handleCommandMessage (3001);
    // The synchronous notification makes the switches' listeners run inside this loop, before the
    // sections are applied and the displays are refreshed below.
    for (int s = 0; s < 3; ++s)
        panel.getFxPage().getBackground().getSwitch (s).setToggleState (true, juce::sendNotificationSync);
    for (int s = 0; s < 4; ++s)
        panel.getFxPage().applySectionSwitch (s);
    // As with the filter above, the timed displays are driven by hand. The argument is the timer's
    // id, and the callbacks come after the switches so that they run with the sections already
    // set.
    panel.getFxPage().getTilt().timerCallback (0);
    panel.getFxPage().getLofi().getDisplay().timerCallback (LofiDispPanel2::waveTimer);
    const auto fx = gallery::snapshot (panel, 1.5f, gallery::gridBackground);

    gallery::writePicture (stackImages ({ { "Sampler panel, main page (1260 x 124, x1.5)", main },
                                     { "Sampler panel, effects page", fx } }),
                      "grid-sampler-pages.png");
}

TEST_F (Gallery2, WritesTheModulationPages)
{
    GridTrkModPanel page (2, grid.model);
    page.setSize (1270, 160);
    page.setModelTree (grid.root);
    // On the desktop the displays show, as they would in the editor.
    page.addToDesktop (0);
    // A JUCE component starts out invisible, and putting it on the desktop does not change that.
    page.setVisible (true);

    // A ValueTree is a handle on shared data, so the properties set through it land in the model's
    // own node. The child is modtree3 while the page is built for index 2, so another track index
    // needs another child name here. A name that is not found gives an invalid tree, which takes
    // no properties.
    auto tree = grid.gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("modtree3");
    for (auto key : { "G_C_B_a", "G_C_D_a", "G_C_F_a", "G_C_H_a", "G_C_E_a" })
        tree.setProperty (key, 1, nullptr);
    tree.setProperty ("G_C_B_e", 1, nullptr);
    tree.setProperty ("G_C_D_b", 3, nullptr);
    tree.setProperty ("G_C_H_b", 0.3, nullptr);
    tree.setProperty ("G_C_H_c", 0.4, nullptr);
    // Running the message loop lets callbacks queued by the property changes finish before the
    // display values are written into the model.
    testhelpers::runMessageLoopFor (50);
    grid.model.gridTracks[2].lfo[0].displayPhase = 0.3f;
    grid.model.gridTracks[2].lfo2d[0].displayX = 0.4f;
    grid.model.gridTracks[2].lfo2d[0].displayY = -0.2f;

    std::vector<std::pair<juce::String, juce::Image>> pages;
    const char* names[] = { "track sources", "LFOs", "2D LFOs", "S&Hs", "envelopes" };

    // The page number serves as the command offset, 1000 to 1004, and as the index into the names,
    // so both must keep the same order.
    for (int p = 0; p < 5; ++p)
    {
        page.handleCommandMessage (1000 + p);

        // The content is fetched again after each switch of page. A page whose content is not a
        // pair panel gives null here and is photographed as it stands.
        if (auto* pair = dynamic_cast<ModSourcePairPanel*> (page.getPages().getCurrentContentComponent()))
            for (int u = 0; u < 2; ++u)
            {
                auto& unit = pair->getUnit (u);
                unit.enableUnit();
                // The display follows the power switch, so its state is read after the unit has
                // been enabled.
                unit.getDisplay().setEnabled (unit.getPowerSwitch().getToggleState());

                // The first two casts test the unit's display, the third tests the unit itself. A
                // unit that matches none of them gets no further refresh than the message loop run
                // below.
                if (auto* lfo = dynamic_cast<LfoWaveDispPanel*> (&unit.getDisplay()))
                {
                    lfo->rebuildWavePath();
                    lfo->followLiveValues();
                }
                else if (auto* twoD = dynamic_cast<TwoDLfoWaveDispPanel*> (&unit.getDisplay()))
                {
                    twoD->rebuildShapePath();
                    twoD->updateDot();
                }
                else if (auto* env = dynamic_cast<EnvUnitPanel*> (&unit))
                {
                    env->timerCallback (0);
                }
            }

        testhelpers::runMessageLoopFor (150);
        pages.push_back ({ juce::String ("Modulation page ") + juce::String (p) + ": " + names[p] + " (1270 x 160, x1.25)",
                           gallery::snapshot (page, 1.25f, gallery::gridBackground) });
    }

    page.removeFromDesktop();
    gallery::writePicture (stackImages (pages), "grid-modulation-pages.png");
}

TEST_F (Gallery2, WritesTheMasterSection)
{
    MasterPanel panel (grid.model);
    panel.setSize (1270, 160);
    panel.setTree (grid.root);
    panel.selectTrackStrip (2);
    const auto mixer = gallery::snapshot (panel, 1.25f, gallery::gridBackground);

    // The toggle is set silently and the click handler is then called once by hand. The handler
    // thus finds the button already on, and the page has changed before the next line uses it. A
    // notifying toggle could run the handler a second time.
    auto& delay = panel.getSelector().getButton (1);
    delay.setToggleState (true, juce::dontSendNotification);
    panel.getSelector().buttonClicked (&delay);
    panel.getDelaySends().knobs[2].setValue (0.6);
    const auto sends = gallery::snapshot (panel, 1.25f, gallery::gridBackground);

    auto& effects = panel.getSelector().getButton (3);
    effects.setToggleState (true, juce::dontSendNotification);
    panel.getSelector().buttonClicked (&effects);
    for (auto power : { "H_A_a", "H_B_a", "H_C_a", "H_D_a" })
        grid.gridTree().setProperty (power, true, nullptr);
    grid.gridTree().setProperty ("H_C_b", 1, nullptr);
    grid.gridTree().setProperty ("H_A_b", 0.7, nullptr);
    // The effects were switched on through the tree, so the message loop gets time to deliver what
    // that has queued before the picture is taken.
    testhelpers::runMessageLoopFor (200);
    const auto masterEffects = gallery::snapshot (panel, 1.25f, gallery::gridBackground);

    gallery::writePicture (stackImages ({ { "Grid master section: mixer (1270 x 160, x1.25)", mixer },
                                     { "Grid master section: delay send levels", sends },
                                     { "Grid master section: the grid chain's master effects", masterEffects } }),
                      "grid-master-section.png");
}

TEST_F (Gallery2, WritesTheReservePanels)
{
    std::vector<std::pair<juce::String, juce::Image>> images;

    {
        // The blocks in this test keep their widgets to themselves: they are destroyed at the
        // closing brace, while the pictures live on in the vector.
        ConfirmWindow window;
        window.setSize (292, 100);
        images.push_back ({ "ConfirmWindow (292 x 100, x1.5)", gallery::snapshot (window, 1.5f, gallery::gridBackground) });
    }

    {
        // The plain parent lets several widgets share one picture. It is declared before its
        // children, so they are destroyed first and detach themselves from a parent that still
        // exists.
        juce::Component row;
        row.setSize (640, 150);
        FxOrderPanel list;
        FxOrderPanel2 strip (4);
        strip.setTree (grid.root);
        KelMidiLearnWndw learn;
        KelSaveAsWndw saveAs;
        // The list type is written out because pointers to different widget classes have no common
        // type that the compiler could deduce.
        for (auto* c : std::initializer_list<juce::Component*> { &list, &strip, &learn, &saveAs })
            row.addAndMakeVisible (c);
        list.setBounds (0, 0, 100, 120);
        strip.setBounds (120, 0, 50, 140);
        learn.setBounds (190, 0, 200, 100);
        learn.buttons[0].setButtonText ("Learn");
        learn.buttons[1].setButtonText ("Clear");
        learn.labels[0].setText ("CC 21", juce::dontSendNotification);
        saveAs.setBounds (410, 0, 220, 150);
        images.push_back ({ "FxOrderPanel, FxOrderPanel2, KelMidiLearnWndw, KelSaveAsWndw (x1.5)", gallery::snapshot (row, 1.5f, gallery::gridBackground) });
    }

    {
        juce::Component row;
        row.setSize (1060, 250);
        DirButton dir;
        TrkButton tracks;
        // The lane gets a model of its own, declared before it so that the model is destroyed
        // after the lane.
        gridtest::GridModel other;
        ConnectLane connect (other.model);
        StepMode_LedPanel2 leds;
        SlicerMenuPanel menu;
        PrmAddPopup add;
        PrmLanePopupMenuPanel popup1 (1), popup2 (2), popup4 (4);
        for (auto* c : std::initializer_list<juce::Component*> { &dir, &tracks, &connect, &leds, &menu, &add, &popup1, &popup2, &popup4 })
            row.addAndMakeVisible (c);
        dir.setBounds (0, 0, 102, 24);
        tracks.setBounds (120, 0, 150, 24);
        connect.setBounds (0, 30, 1060, 28);
        connect.cells.getCell (3).setToggleState (true, juce::dontSendNotification);
        menu.setBounds (0, 64, 600, 30);
        leds.setBounds (0, 100, 1000, 40);
        add.setBounds (620, 150, 100, 100);
        popup1.setBounds (300, 150, 90, 90);
        popup2.setBounds (400, 150, 90, 90);
        popup4.setBounds (500, 150, 90, 100);
        const char* texts[] = { "<", ">", "Clear", "Reset", "B1", "B2", "C1", "C2", "C3", "C4" };
        // The texts are taken by button index, so the array needs at least numButtons entries.
        for (auto* p : { &popup1, &popup2, &popup4 })
            for (int i = 0; i < PrmLanePopupMenuPanel::numButtons; ++i)
                p->getButton (i).setButtonText (texts[i]);
        images.push_back ({ "DirButton, TrkButton, ConnectLane, SlicerMenuPanel, StepMode_LedPanel2, lane pop-ups", gallery::snapshot (row, 1.0f, gallery::gridBackground) });
    }

    {
        StepMode_TrackFX page (1, grid.model);
        page.setSize (1000, 300);
        page.setTree (grid.root);
        auto stepMode = grid.root.getChildWithName ("stepmodetree");
        for (auto key : { "B_C_B_R_A_a", "B_C_B_R_B_a", "B_C_B_R_C_a", "B_C_B_R_D_a" })
            stepMode.setProperty (key, true, nullptr);
        // The properties were set after the page got its tree, so queued updates run here before
        // the page is switched and the display timer is called by hand.
        testhelpers::runMessageLoopFor (50);
        page.handleCommandMessage (1000);
        page.getLofi().getDisplay().timerCallback (LofiDispPanel2::waveTimer);
        images.push_back ({ "StepMode_TrackFX (1000 x 300)", gallery::snapshot (page, 1.0f, gallery::gridBackground) });
    }

    gallery::writePicture (stackImages (images), "grid-reserve-panels.png");
}
