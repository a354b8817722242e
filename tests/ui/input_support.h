// What the input tests share: a Main started as the program starts it (focus on Main, input started),
// keys typed on the window as a player types them, and the focus read back from the window.
#pragma once

#include "menus_support.h"

#include "bank/audit.h"

#include <QKeyEvent>

#include <string>

namespace korvane::test {

// Gives the key events that reach Main to its key handler and to nothing else of Main, as its key press
// handler does; what the handler leaves unaccepted goes on to Main's parents.
class KeyRoute : public QObject {
public:
    explicit KeyRoute(Main* main) : QObject(main), main_(main) { main->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != main_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        main_->_on_key(key);
        return true;
    }

private:
    Main* main_;
};

struct InputTest : MainTest {
    static constexpr int DAY = 20000;

    // A player who finished the tutorial, with a still window and a fixed day, on the bank of runs.
    void begin(const std::function<void(SaveData&)>& edit = {}, const QString& bank = fixture("run_bank.json")) {
        prepare_save([&](SaveData& s) {
            s.tutorial_done = true;
            past_first_session(s);
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(bank, {QStringLiteral("--today=%1").arg(DAY)}));
        new KeyRoute(main);
        main->_start_input();
        main->forceActiveFocus();
        layout();
        ASSERT_EQ(main->current_screen, Screen::Intro);
    }

    void layout() {
        settle();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    }

    // A run of `n` rounds of the bank's audit answered by picking a card (no sorting, no loupe), on
    // display: the same rounds whatever the run builder would draw.
    void begin_card_rounds(int n) {
        std::vector<Round> rounds;
        for (const Round& r : audit_rounds(main->bank))
            if ((r.type == RoundType::Technique || r.type == RoundType::Legit || r.type == RoundType::Verdict) &&
                static_cast<int>(rounds.size()) < n)
                rounds.push_back(r);
        ASSERT_EQ(static_cast<int>(rounds.size()), n);
        main->_begin({RunMode::Quick, rounds});
        layout();
        ASSERT_EQ(main->current_screen, Screen::Round);
        ASSERT_GT(main->session.question().options.size(), 1);
    }

    // One key typed on the window: pressed and released.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&window, static_cast<Qt::Key>(k), mods);
        layout();
    }
    // A key press that the keyboard repeats while the key is held.
    void held_key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&window, &e);
        layout();
    }

    QQuickItem* focused() { return window.activeFocusItem(); }
    // The object name of the focused item ("main" for Main itself, "none" without focus).
    std::string focus_name() {
        QQuickItem* f = focused();
        if (!f) return "none";
        if (f == main) return "main";
        // The heading a new screen (or the pause) gives the focus to, which holds no key.
        if (!f->activeFocusOnTab() && f->property("kitLanding").toBool()) return "landing";
        return f->objectName().toStdString();
    }
    QQuickItem* on_screen(const char* name) { return named(main->screen, QString::fromLatin1(name)); }
    QQuickItem* in_pause(const char* name) { return named(main->pause_layer, QString::fromLatin1(name)); }

    // Tab until `target` has the focus (the focus goes along the layout order).
    void tab_to(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        for (int guard = 0; guard < 80 && focused() != target; ++guard) key(Qt::Key_Tab);
        ASSERT_EQ(focused(), target);
    }

    // Answers the round on display from the keyboard: its digit key, or for a sorting round a toggle
    // per card then the validate button, reached with Tab and pressed with Enter.
    void answer_by_keys(bool right) {
        ASSERT_TRUE(main->session.in_round());
        ASSERT_FALSE(main->session.answered());
        const double before = main->session.run().score;
        if (main->session.question().type() == RoundType::Sort) {
            for (std::size_t k = 0; k < main->session.question().sort_cards.size(); ++k) {
                const bool deter =
                    main->bank.protections[static_cast<std::size_t>(main->session.question().sort_cards[k])].kind == u"deter";
                const int side = (deter == right) ? 1 : 0;
                tab_to(named(main->screen, QStringLiteral("sort_%1_%2").arg(k).arg(side)));
                key(Qt::Key_Return);
            }
            tab_to(on_screen("validate"));
            key(Qt::Key_Return);
        } else {
            const int n = static_cast<int>(main->session.question().options.size());
            ASSERT_GT(n, 0);
            ASSERT_LE(n, 9);
            int i = main->session.question().correct;
            if (!right) i = main->session.question().correct == 0 ? n - 1 : 0;
            key(Qt::Key_1 + i);
        }
        ASSERT_TRUE(main->session.answered());
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        // The answer given was the one meant: a full point when right, less otherwise.
        if (right) EXPECT_EQ(main->session.run().score, before + 1.0) << "round " << main->session.run().index;
        else EXPECT_LT(main->session.run().score, before + 1.0) << "round " << main->session.run().index;
    }

    // Plays the run on display to its end screen from the keyboard: round k right when right(k), then
    // Enter on the reveal.
    void play_by_keys(const std::function<bool(int)>& right) {
        for (int guard = 0; guard < 40 && main->current_screen != Screen::End; ++guard) {
            ASSERT_EQ(main->current_screen, Screen::Round) << "round " << main->session.run().index;
            answer_by_keys(right(main->session.run().index));
            key(Qt::Key_Return);
        }
        ASSERT_EQ(main->current_screen, Screen::End);
    }
};

}  // namespace korvane::test
