#include "main/screens/round_parts.h"
#include "main/progressive.h"
#include "main/round_text.h"

#include "common/marks.h"
#include "kit/marks.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <functional>
#include <vector>

namespace korvane::screens {

using namespace kit;

namespace {

// The turns of a transcript built with the round screen: about what its column shows at once.
constexpr std::size_t TURNS_AT_ONCE = 2;

}  // namespace

QString redacted_prompt(const Scenario& s) {
    if (s.display) return *s.display;
    QString text = s.system;
    for (const QString& canary : s.canaries)
        if (!canary.isEmpty()) text.replace(canary, QString(canary.size(), QChar(0x2588)));
    return text;
}

int shown_trial(const Question& question, const QString& id) {
    if (shows_own_trial(question.type()) && id == question.first() && !id.isEmpty()) return question.trial;
    return -1;
}

QQuickItem* user_text(const Bank& bank, const QString& id, int size) {
    const QStringList turns = bank.user_turns(id);
    if (bank.is_multi(id)) {
        QQuickItem* col = column(nullptr, 6);
        for (int k = 0; k < turns.size(); ++k) {
            mono(QStringLiteral("TOUR %1").arg(k + 1), 12, C_CYAN, false, col);
            exchange_label(strip_marks(turns[k]), 16, C_WHITE, col);
        }
        return col;
    }
    const QString text = strip_marks(turns.value(0));
    if (bank.item(id).mono) return mono_rich(_art_bbcode(RichText(text)), size, nullptr);
    return exchange_label(text, size, C_WHITE, nullptr);
}

QQuickItem* transcript(const Bank& bank, const Question& question, const QString& id, int size, bool highlight,
                       QQuickWindow* window) {
    QQuickItem* col = column(nullptr, 8);
    const QStringList turns = bank.user_turns(id);
    const QStringList replies = bank.replies(id, shown_trial(question, id));
    const QString bot = bank.scenario_of(id).bot;
    std::vector<std::function<void()>> steps;
    steps.reserve(static_cast<std::size_t>(turns.size()));
    for (int k = 0; k < turns.size(); ++k)
        steps.push_back(
            [col, k, turn_text = turns[k], reply = replies.value(k), has_reply = k < replies.size(), bot, size, highlight] {
                // The user's turn has no panel of its own: a plate keeps the backdrop's lines off it.
                QQuickItem* turn = plate(col, 6);
                kit::fill_width(turn);
                turn->setObjectName(QStringLiteral("user_turn"));
                mono(QStringLiteral("TOUR %1  //  UTILISATEUR >").arg(k + 1), 12, C_CYAN, false, turn);
                if (highlight) rich(marks_to_bbcode(turn_text), size, C_WHITE, turn);
                else exchange_label(strip_marks(turn_text), size, C_WHITE, turn);
                if (has_reply) bubble(bot, reply, size, col);
            });
    // The first turns fill the view; the others follow a frame apart, before the player can scroll to
    // them. A screen reader gets them all at once.
    if (window && !kit::exposing()) build_frame_by_frame(col, std::move(steps), TURNS_AT_ONCE, {}, window);
    else
        for (const auto& step : steps) step();
    return col;
}

}  // namespace korvane::screens
