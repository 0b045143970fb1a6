// Moved to game/progress_keys.h (below common/); kept while branches that include it here merge.
#pragma once

#include "game/progress_keys.h"
