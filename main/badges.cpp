// The badges a run or the workshop earns, as the session awards them, written to the save.
#include "main/main_window.h"
#include "main/menu_widgets.h"

namespace korvane {

using namespace kit;

std::vector<Badge> Main::_award_badges(bool from_workshop) {
    std::vector<Badge> earned = session.award_badges(from_workshop, workshop_score, returning);
    if (!earned.empty()) menu::write_save(*this);
    return earned;
}

}  // namespace korvane
