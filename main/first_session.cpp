// The newcomer's path as Main plays it: the guided first run, and each round type introduced once.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "game/first_session.h"

namespace korvane {

void Main::_start_first() { _begin(session.plan(RunMode::First)); }

QString Main::_meet_round_type(RoundType type) {
    const std::optional<QString> line = session.meet_round_type(type);
    if (!line) return {};
    menu::write_save(*this);
    return *line;
}

}  // namespace korvane
