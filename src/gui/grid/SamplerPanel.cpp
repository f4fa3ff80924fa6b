#include "gui/grid/SamplerPanel.h"

SamplerPanel::SamplerPanel (int t, MasterData& m) : track (t), model (m)
{
}
