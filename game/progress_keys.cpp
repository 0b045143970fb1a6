/*
 * Builds the store keys for levels, designs, make-up and dress-up items and decides which of them
 * start locked. Each default function looks its number up in a table of locked entries and negates
 * the result, so a number in no table is open. write_unlock_defaults() pairs key with default and
 * stores them through put().
 */
#include "game/progress_keys.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/system/store.h"

namespace progress {

namespace {

constexpr std::array kLockedLevels{3, 6, 9, 12, 15};
constexpr std::array kLockedDesigns{4, 7, 10};
constexpr std::array kLockedMakeupCategories{8, 10, 11};
constexpr std::array kLockedMakeupItems{4, 7, 10};
constexpr std::array kLockedDressupItems{1, 4, 7};  // of category 1 only

template <class A> bool among(const A& a, int v) { return std::find(a.begin(), a.end(), v) != a.end(); }

// Two full-width ints make a key of at most 38 characters, so 64 bytes hold it. One-index formats
// leave b unused, which printf allows.
std::string format(const char* fmt, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

void put(const std::string& key, bool value) {
    engine::store().set_bool(key, value);
    engine::store().flush();
}

}  // namespace

std::string level_open_key(int level) { return format("Level_Open[%d]", level); }
std::string hmehndi_open_key(int design) { return format("HMehndi_Open[%d]", design); }
std::string makeup_open_key(int category, int item) { return format("Makeup_Open[%d][%d]", category, item); }
std::string dressup_open_key(int category, int item) { return format("Dressup_Open[%d][%d]", category, item); }

bool level_open_default(int level) { return !among(kLockedLevels, level); }
bool hmehndi_open_default(int design) { return !among(kLockedDesigns, design); }
// Both tests must hold: category 8 item 4 is locked, while category 8 item 5 and category 9 item 4
// are open.
bool makeup_open_default(int category, int item) {
    return !(among(kLockedMakeupCategories, category) && among(kLockedMakeupItems, item));
}
bool dressup_open_default(int category, int item) { return !(category == 1 && among(kLockedDressupItems, item)); }

// Stored values are overwritten unread. The level loop is the longest and carries the others: i =
// 11 writes one level key and ten make-up keys, but no design or dress-up key.
void write_unlock_defaults() {
    for (int i = 1; i <= kLevels; ++i) {
        put(level_open_key(i), level_open_default(i));
        if (i <= kHandMehndiDesigns) put(hmehndi_open_key(i), hmehndi_open_default(i));
        if (i <= kMakeupCategories)
            for (int j = 1; j <= kItemsPerCategory; ++j) put(makeup_open_key(i, j), makeup_open_default(i, j));
        if (i <= kDressupCategories)
            for (int j = 1; j <= kItemsPerCategory; ++j) put(dressup_open_key(i, j), dressup_open_default(i, j));
    }
}

}  // namespace progress
