// The journal in the save file: its `[journal]` section read and written (save_data.cpp calls these).
#pragma once

#include "save_data/journal.h"

#include <toml++/toml.h>

#include <string>

namespace korvane {

// The journal of the `[journal]` section of a file (nullptr: none). Entries whose day does not read are
// left out, counts are kept within 0 and `count_max` and right answers never exceed answers; of a day
// written twice the first wins.
Journal read_journal(const toml::table* section, int day_max, int count_max);
// Appends the `[journal]` section, preceded by a blank line, to a file's text.
void write_journal(std::string& out, const Journal& journal);

}  // namespace korvane
