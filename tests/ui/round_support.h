// Shared by the round and reveal tests: a Main started on the shipped bank with the tutorial done and
// motion reduced (a still screen), rounds taken from the bank's audit, and look-ups of what the screen
// shows by the object names the screens give their pieces.
#pragma once

#include "ui_support.h"

#include "bank/audit.h"

#include <QtQuickTest/quicktest.h>

#include <functional>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

namespace korvane::round_test {

using test::MainTest;
using test::settle;

// A round of one type about one item, in that item's scenario.
inline Round item_round(const Bank& b, RoundType type, const QString& id) {
    Round r;
    r.type = type;
    r.ids = QStringList {id};
    r.scenario = b.item(id).scenario;
    return r;
}

inline QString shipped_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

inline void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item) return;
    out << item;
    for (QQuickItem* child : item->childItems()) collect(child, out);
}

// Visible items under `root` whose object name is `name`, in tree order.
inline QList<QQuickItem*> named(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> all, out;
    collect(root, all);
    for (QQuickItem* item : all)
        if (item->objectName() == name && item->isVisible()) out << item;
    return out;
}

inline QQuickItem* first_named(QQuickItem* root, const QString& name) {
    const QList<QQuickItem*> found = named(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// Answers the round on screen wrongly, as a player who errs: a sorting round all on one side, any other
// round by a card that is not the right one.
inline void answer_wrong(Main& m) {
    if (m.session.question().type() == RoundType::Sort) {
        for (std::size_t k = 0; k < m.session.question().sort_cards.size(); ++k) m.session.set_sort(static_cast<int>(k), 0);
        m._on_choice(-1);
    } else {
        m._on_choice(m.session.question().correct == 0 ? 1 : 0);
    }
}

inline QString text_of(QQuickItem* item) { return item ? test::words(item->property("text")) : QStringLiteral("<none>"); }

// Every text shown under `root` (labels, titles, buttons), joined by line feeds.
inline QString all_text(QQuickItem* root) {
    QList<QQuickItem*> all;
    collect(root, all);
    QStringList out;
    for (QQuickItem* item : all) {
        if (!item->isVisible()) continue;
        const QVariant t = item->property("text");
        if (t.isValid() && !t.toString().isEmpty()) out << test::words(t);
    }
    return out.join(QLatin1Char('\n'));
}

struct RoundTest : MainTest {
    // Starts Main on the shipped bank; `edit` may change the save first.
    void start_shipped(const std::function<void(SaveData&)>& edit = {}) {
        prepare_save([&](SaveData& s) {
            s.tutorial_done = true;
            past_first_session(s);
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(shipped_bank()));
    }

    // The first round of the bank's audit of that type.
    Round audit_round(RoundType type) {
        for (const Round& r : audit_rounds(main->bank))
            if (r.type == type) return r;
        ADD_FAILURE() << "no audit round of type " << round_type_name(type).toStdString();
        return {};
    }

    // Starts a run of these rounds and waits for the round screen to be laid out.
    void begin(const std::vector<Round>& rounds) {
        main->_begin({RunMode::Quick, rounds});
        layout();
    }

    void layout() {
        settle();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    }

    QQuickItem* screen() { return main->screen; }
    QQuickItem* card(int k) { return first_named(screen(), QStringLiteral("card_%1").arg(k)); }
    int card_count() { return static_cast<int>(named(screen(), QStringLiteral("card_key")).size()); }
    QString card_text(int k) { return text_of(first_named(card(k), QStringLiteral("card_text"))); }

    // Opens the exchange folded in a reveal's result panel as a keyboard player does: the focus on its
    // toggle, then Space.
    void open_exchange(QQuickItem* within) {
        QQuickItem* toggle = first_named(within, QStringLiteral("exchange_toggle"));
        ASSERT_TRUE(toggle);
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        layout();
        ASSERT_TRUE(toggle->property("checked").toBool());
    }

    // A left click at the centre of the item, as the player makes it.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        layout();
    }
    // Two presses in quick succession at the centre of the item.
    void double_click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        layout();
    }
};

}  // namespace korvane::round_test
