#include "gui/grid/MasterPanel.h"
