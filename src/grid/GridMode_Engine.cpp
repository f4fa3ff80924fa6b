#include "grid/GridMode_Engine.h"

void GridMode_Engine::setModelTree (juce::ValueTree root)
{
    gridTreeHandle.referTo (root, "gridtree", nullptr);
    focusedTrackHandle.referTo (root, "focusedgridtrack", nullptr);
}

void GridMode_Engine::loadTrackSample (int) {}
