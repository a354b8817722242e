// The row of badges the menus show, and the badges a run or the workshop earns, written to the save.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>


namespace korvane {

using namespace kit;

std::vector<Badge> Main::_award_badges(bool from_workshop) {
    if (!save) return {};
    const BadgeFacts facts = BadgeFacts::of(*save, run.mode == u"review", from_workshop, workshop_score, returning);
    std::vector<Badge> earned = award_badges(*save, facts, save->today());
    if (!earned.empty()) menu::write_save(*this);
    return earned;
}

QQuickItem* Main::_badges_row(QQuickItem* parent) {
    QQuickItem* r = flow(parent, 8);
    QQuickItem* count = mono(QStringLiteral("BADGES %1/%2 :").arg(save ? save->badges.size() : 0).arg(BADGES.size()), 13,
                             C_CYAN, false, r);
    count->setObjectName(QStringLiteral("badges_count"));
    for (const Badge& b : BADGES) {
        const bool got = save && save->badges.contains(b.id);
        // A chip's look on a control: the keyboard and the joypad stop on it and show its description as
        // the pointer does, and a screen reader hears the name, whether it is earned, and how.
        QQuickItem* c = button(QString(), got ? C_GREEN : C_OFF, r);
        apply_face(c, fit(font_title(), 14), 14);
        kit::set_text(c, (got ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + b.name);
        kit::set_text_color(c, qcolor(got ? C_BLACK : C_WHITE));
        kit::set_border_width(c, 2);
        kit::set_pad(c, 5);
        kit::set_shadow(c, false);
        kit::box_min_width(c, 0);
        kit::box_min_height(c, 0);
        kit::set_checkable(c, true);
        kit::set_checked(c, got);
        kit::set_accessible_name(c, QStringLiteral("Badge %1, %2 : %3")
                                             .arg(b.name, got ? QStringLiteral("obtenu") : QStringLiteral("à obtenir"), b.how));
        menu::set_tooltip(c, b.how);
    }
    return r;
}

}  // namespace korvane
