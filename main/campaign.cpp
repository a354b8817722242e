// The campaign screen: the acts as the save has them, and what their buttons start.
#include "main/main_window.h"
#include "main/screens/campaign_screen.h"

#include "game/run_end.h"

namespace korvane {

void Main::_show_campaign() {
    session.leave_round();
    _update_header();

    screens::CampaignView view;
    view.run_length = RUN_LENGTH;
    for (int act = 1; act <= 3; ++act) {
        const std::size_t k = static_cast<std::size_t>(act - 1);
        view.open[k] = _act_unlocked(act);
        view.rounds[k] = act_rounds(bank, act, RUN_LENGTH);
        view.needed[k] = _act_threshold(act);
        view.best[k] = save ? save->act_best.value(QString::number(act), 0.0) : 0.0;
        const auto name = Bank::ACT_NAMES.find(act);
        view.names[k] = name != Bank::ACT_NAMES.end() ? name->second : QString();
    }
    QQuickItem* page = screens::campaign_screen(view, {[this](int act) { _start_act(act); }, [this] { _show_intro(); }});

    current_screen = Screen::Campaign;
    _set_screen(page, [this] { _start_act(1); });
}

}  // namespace korvane
