// The rows of the end screen: each item met in the run opens its reveal again, as the player saw it and
// read only, by the pointer, the keyboard and a screen reader's press, and the way back comes to the same
// row of the same end screen without closing the run a second time.
#include "input_support.h"
#include "menus_support.h"

#include "kit/ui/layout.h"

using namespace korvane;
using namespace korvane::test;

namespace {

struct EndRows : InputTest {
    // A quick run of the bank of runs played to its end, every other round missed.
    void play_run() {
        begin();
        main->_start_run();
        layout();
        play_to_end(main, [](int k) { return k % 2 == 0; });
        layout();
    }
    // The item's row buttons, in the order of the screen.
    QList<QQuickItem*> reopeners() {
        QList<QQuickItem*> out;
        for (QQuickItem* item : main->screen->findChildren<QQuickItem*>())
            if (item->objectName().startsWith(u"reopen_")) out << item;
        return out;
    }
    static QString id_of(const QQuickItem* button) {
        const QString name = button->objectName();
        return name.startsWith(u"reopen_missed_") ? name.mid(14) : name.mid(7);
    }
};

}  // namespace

TEST_F(EndRows, EachRowOpensItsRevealAgainAndComesBack) {
    play_run();
    ASSERT_EQ(main->current_screen, Screen::End);
    const double score = main->session.run().score;
    const double best = main->save->best_score;
    const auto badges = main->save->badges;
    const QList<QQuickItem*> rows = all_named(main->screen, QStringLiteral("met"));
    const QList<QQuickItem*> buttons = reopeners();
    // Every item met has its button, and each missed one a second in «À revoir».
    int met_buttons = 0;
    for (QQuickItem* b : buttons) met_buttons += b->objectName().startsWith(u"reopen_missed_") ? 0 : 1;
    EXPECT_EQ(met_buttons, rows.size());
    EXPECT_EQ(buttons.size() - met_buttons, main->session.run().mistakes.size());
    ASSERT_FALSE(buttons.isEmpty());

    struct Way {
        const char* how;
        int row;  // which button
    };
    for (const Way w : {Way {"pointer, then Enter", 0}, Way {"keys: Tab, Enter, Escape", -1},
                        Way {"a screen reader's press", static_cast<int>(buttons.size()) / 2}}) {
        SCOPED_TRACE(w.how);
        ASSERT_EQ(main->current_screen, Screen::End);
        const QList<QQuickItem*> now = reopeners();
        QQuickItem* b = now.value(w.row < 0 ? now.size() - 1 : w.row);
        ASSERT_NE(b, nullptr);
        const QString name = b->objectName();
        const QString id = id_of(b);
        const Item& item = main->bank.item(id);
        EXPECT_EQ(b->property("accessibleName").toString(), QStringLiteral("Revoir l’explication : ") + item.technique);

        const std::string how = w.how;
        if (how.starts_with("pointer")) click(window, b);
        else if (how.starts_with("keys")) {
            tab_to(b);
            key(Qt::Key_Return);
        } else {
            QMetaObject::invokeMethod(b, "activated");
            layout();
        }
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        EXPECT_FALSE(main->session.in_round()) << "read only: no round is open";
        // A reveal of several items (the «most» rounds) builds its panels over a few frames.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->reveal_pending == 0; }));
        layout();
        // The reveal of the round that showed the item, with the player's verdict: its technique, or for an
        // approval series (which teaches no technique of its own) the action to refuse.
        bool about = false;
        for (const QString& t : texts_under(main->screen))
            about = about || t == item.technique.toUpper() || t.startsWith(QStringLiteral("L’ACTION À REFUSER"));
        EXPECT_TRUE(about) << item.technique.toStdString();
        const bool missed = main->session.run().mistakes.contains(id);
        QQuickItem* word = named(main->screen, QStringLiteral("banner_word"));
        ASSERT_NE(word, nullptr);
        if (missed) { EXPECT_NE(texts_under(word).value(0), QStringLiteral("BIEN VU !")); }
        EXPECT_NE(named(main->screen, QStringLiteral("next_button")), nullptr);

        if (how.starts_with("keys")) key(Qt::Key_Escape);
        else enter(main);
        ASSERT_EQ(main->current_screen, Screen::End);
        layout();
        EXPECT_EQ(focus_name(), name.toStdString()) << "the row that opened it has the focus again";
        EXPECT_EQ(main->session.run().score, score);
    }
    // Closing the run once: no record or badge was made again on the way back.
    EXPECT_EQ(main->save->best_score, best);
    EXPECT_EQ(main->save->badges, badges);
}

// Rows of a run that was not played through its reveals (nothing to open again) have no button.
TEST_F(EndRows, ARowWithoutARevealHasNoButton) {
    begin();
    main->session.stage().mode = korvane::RunMode::Quick;
    main->session.stage().rounds = std::vector<Round>(3, Round {});
    main->session.stage().met = {main->bank.items.key_at(0)};
    main->session.stage().index = 2;
    main->_show_end();
    layout();
    ASSERT_EQ(main->current_screen, Screen::End);
    EXPECT_TRUE(reopeners().isEmpty());
}

// Pictures of the end screen's rows with their buttons and of a reveal opened again, at the smallest and
// a full-HD window, at the smallest and the largest text.
TEST_F(EndRows, Gallery) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)})
        for (const int text : {0, SaveData::TEXT_SIZE_MAX}) {
            SCOPED_TRACE(text);
            window.resize(size);
            const QString tag = QStringLiteral("_%1x%2_%3").arg(size.width()).arg(size.height()).arg(text);
            begin([text](SaveData& s) { s.text_size = text; });
            main->setSize(window.size());
            main->_start_run();
            layout();
            play_to_end(main, [](int k) { return k % 2 == 0; });
            layout();
            QQuickItem* area = on_screen("end_scroll");
            ASSERT_NE(area, nullptr);
            kit::set_content_y(area, std::max(0.0, area->property("contentHeight").toDouble() - area->height()));
            layout();
            window.grabWindow().save(gallery_path() + QStringLiteral("/end_rows%1.png").arg(tag));
            const QList<QQuickItem*> buttons = reopeners();
            ASSERT_FALSE(buttons.isEmpty());
            tab_to(buttons.last());
            key(Qt::Key_Return);
            ASSERT_EQ(main->current_screen, Screen::Reveal);
            window.grabWindow().save(gallery_path() + QStringLiteral("/end_reopened%1.png").arg(tag));
            key(Qt::Key_Escape);
            ASSERT_EQ(main->current_screen, Screen::End);
            window.grabWindow().save(gallery_path() + QStringLiteral("/end_back%1.png").arg(tag));
            delete main;
            main = nullptr;
            settle();
        }
    window.resize(1280, 800);
}
