// The badges a run or the workshop earns, written to the save.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "game/milestones.h"


namespace korvane {

using namespace kit;

std::vector<Badge> Main::_award_badges(bool from_workshop) {
    if (!save) return {};
    const BadgeFacts facts = BadgeFacts::of(*save, session.mode() == RunMode::Review, from_workshop, workshop_score, returning);
    std::vector<Badge> earned = award_badges(*save, facts, save->today());
    for (Badge& b : award_milestones(*save, bank, save->today())) earned.push_back(std::move(b));
    if (!earned.empty()) menu::write_save(*this);
    return earned;
}

}  // namespace korvane
