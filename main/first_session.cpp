// The newcomer's path as Main plays it: the guided first run, and each round type introduced once.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "game/first_session.h"

namespace korvane {

void Main::_start_first() {
    run.bias = 0;
    std::vector<Round> rounds = build_first_session(bank, rng);
    if (rounds.empty()) {
        _start_run();  // a bank without a first act: the quick run is all there is
        return;
    }
    _begin(QStringLiteral("first"), rounds);
}

QString Main::_meet_round_type(RoundType type) {
    if (!save || type_met(save->types_met, type)) return {};
    save->types_met = with_type_met(save->types_met, type);
    menu::write_save(*this);
    return round_type_intro(type);
}

}  // namespace korvane
