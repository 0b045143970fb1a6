// Moved to game/globals.h (below common/); kept while branches that include it here merge.
#pragma once

#include "game/globals.h"
