// Shared helpers of the workshop's window tests: a Main started on a bank with the workshop open, and
// ways to read what a screen shows and to press its buttons as a player would.
#pragma once

#include "ui_support.h"

#include "workshop/ui/workshop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace korvane::test {

inline QString shipped_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

inline QString text_of(QQuickItem* item) { return item ? test::words(item->property("text")) : QString(); }

inline bool is_button(QQuickItem* item) { return item->metaObject()->indexOfSignal("activated()") >= 0; }

// Every visible item under `root`, depth first in layout order.
inline void walk(QQuickItem* root, const std::function<void(QQuickItem*)>& visit) {
    if (!root || !root->isVisible()) return;
    visit(root);
    for (QQuickItem* child : root->childItems()) walk(child, visit);
}

// The texts shown under `root` (labels, titles, chips, buttons), in layout order.
inline QStringList texts_under(QQuickItem* root) {
    QStringList out;
    walk(root, [&](QQuickItem* item) {
        const QVariant t = item->property("text");
        const bool caption = item->parentItem() && item->parentItem()->property("text").isValid();  // a button's own text
        if (t.isValid() && !t.toString().isEmpty() && !caption) out << test::words(t);
    });
    return out;
}

// The first item under `root` whose text is exactly `text`, or null.
inline QQuickItem* item_with_text(QQuickItem* root, const QString& text) {
    QQuickItem* found = nullptr;
    walk(root, [&](QQuickItem* item) {
        if (!found && test::words(item->property("text")) == text) found = item;
    });
    return found;
}

inline QList<QQuickItem*> buttons_under(QQuickItem* root) {
    QList<QQuickItem*> out;
    walk(root, [&](QQuickItem* item) {
        if (is_button(item)) out << item;
    });
    return out;
}

inline QQuickItem* button_with_text(QQuickItem* root, const QString& text) {
    for (QQuickItem* b : buttons_under(root))
        if (text_of(b) == text) return b;
    return nullptr;
}

// Presses a button the way a focused button takes Enter: its own press signal.
inline void press(QQuickItem* button) {
    ASSERT_NE(button, nullptr);
    QMetaObject::invokeMethod(button, "activated");
    settle();
}

// A bank file made from another one after `edit` changed its JSON; kept in `dir`.
inline QString bank_variant(const QTemporaryDir& dir, const QString& from,
                            const std::function<void(nlohmann::ordered_json&)>& edit) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.readAll();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    edit(j);
    const QString path = dir.filePath(QStringLiteral("bank.json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    out.write(QByteArray::fromStdString(j.dump()));
    return path;
}

// The scenario of the shipped bank whose output check is an allow-list of modules: the one the older
// tests of the workshop were written on.
inline int module_scenario(const Bank& bank) {
    for (int i = 0; i < workshop::scenario_count(bank); ++i)
        if (!workshop::scenario(bank, i).structure.allowed.isEmpty()) return i;
    return 0;
}

struct WorkshopTest : MainTest {
    workshop::Workshop* ws = nullptr;

    // Starts Main on `bank` (motion reduced unless asked) and opens the workshop from the intro's entry;
    // when the bank offers several scenarios, `scenario` is chosen by its key (-1: the module scenario,
    // -2: stay on the chooser).
    // `edit` may change the save first.
    bool open(const QString& bank, bool motion = false, int scenario = -1, const std::function<void(SaveData&)>& edit = {}) {
        prepare_save([&](SaveData& s) {
            s.reduce_motion = !motion;
            s.tutorial_done = true;
            past_first_session(s);
            if (edit) edit(s);
        });
        if (!start(bank)) return false;
        if (!main->workshop) main->workshop = new workshop::Workshop(*main, main->bank, main->rng, main);  // start-up's step 3
        ws = main->workshop;
        main->_show_workshop();
        settle();
        if (ws->several() && scenario != -2) {
            if (!key((scenario < 0 ? module_scenario(main->bank) : scenario) + 1)) return false;
        }
        return main->current_screen == Screen::Workshop;
    }

    QQuickItem* screen() { return main->screen; }
    QStringList shown() { return texts_under(main->screen); }
    bool shows(const QString& text) { return shown().contains(text); }
    // Whether some text on screen starts with `start`.
    bool shows_start(const QString& start) {
        for (const QString& t : shown())
            if (t.startsWith(start)) return true;
        return false;
    }
    QString header_score() { return text_of(main->header_score); }

    // The digit key n on the screen on display.
    bool key(int n) {
        const bool done = ws->press_number(n);
        settle();
        return done;
    }
    // Enter without focus: the screen's primary action.
    bool enter() {
        if (!main->primary_action) return false;
        main->primary_action();
        settle();
        return true;
    }
};

}  // namespace korvane::test
