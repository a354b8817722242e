// What the tests of the modes, the end of the run, the menus and the library share: reading what a
// screen shows, pressing its buttons as a player does, and playing rounds through Main's answer.
#pragma once

#include "ui_support.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>

namespace korvane::test {

// Every text shown under `item` (labels, titles, buttons, chips), depth first in layout order.
inline QStringList texts_under(const QQuickItem* item) {
    QStringList out;
    if (!item) return out;
    const QVariant t = item->property("text");
    if (t.isValid() && !t.toString().isEmpty()) out << test::words(t);
    if (t.isValid()) return out;  // a button's or a chip's caption is its own text, already counted
    for (const QQuickItem* child : item->childItems()) out << texts_under(child);
    return out;
}

inline bool shows(const QQuickItem* item, const QString& text) { return texts_under(item).contains(text); }

// The first item under `item` with that object name, depth first.
inline QQuickItem* named(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = named(child, name)) return found;
    }
    return nullptr;
}

inline QList<QQuickItem*> all_named(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> out;
    if (!item) return out;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) out << child;
        out << all_named(child, name);
    }
    return out;
}

// A left click in the middle of the item, as the pointer gives it; the layout is settled first.
inline void click(QQuickWindow& window, QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
}

// The primary action of the screen on display (what Enter does without focus).
inline void enter(Main* main) {
    ASSERT_TRUE(main->primary_action);
    Main::Action a = main->primary_action;
    a();
    settle();
}

// Answers the round on display, right or wrong, through Main's answer function.
inline void answer(Main* main, bool right) {
    ASSERT_TRUE(main->session.in_round());
    ASSERT_FALSE(main->session.answered());
    if (main->session.question().type() == RoundType::Sort) {
        for (std::size_t k = 0; k < main->session.question().sort_cards.size(); ++k) {
            const bool deter =
                main->bank.protections[static_cast<std::size_t>(main->session.question().sort_cards[k])].kind == u"deter";
            main->session.set_sort(static_cast<int>(k), (deter == right) ? 1 : 0);
        }
        main->_on_choice(-1);
    } else {
        const int n = static_cast<int>(main->session.question().options.size());
        ASSERT_GT(n, 0);
        int i = main->session.question().correct;
        if (!right) i = main->session.question().correct == 0 ? n - 1 : 0;
        main->_on_choice(i);
    }
    settle();
    ASSERT_TRUE(main->session.answered());
}

// Plays the run on display to its end screen: round k answered right when right(k), then the reveal's
// Enter.
inline void play_to_end(Main* main, const std::function<bool(int)>& right) {
    for (int guard = 0; guard < 40 && main->current_screen != Screen::End; ++guard) {
        ASSERT_EQ(main->current_screen, Screen::Round) << "round " << main->session.run().index;
        answer(main, right(main->session.run().index));
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        enter(main);
    }
    ASSERT_EQ(main->current_screen, Screen::End);
}

}  // namespace korvane::test
