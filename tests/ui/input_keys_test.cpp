// The game from the keyboard only: whole runs, the campaign, the settings and the pause played with
// keys typed on the window, and the rules of the key handler, the back action and the focus.
#include "input_support.h"

#include "main/screens/tutorial_screen.h"
#include "workshop/ui/workshop.h"

#include "game/round_type.h"
using korvane::RoundType;

using namespace korvane;
using namespace korvane::test;

namespace {

using KeyPlay = InputTest;

bool ring_shown(QQuickItem* button) {
    // The kit's ring: the transparent frame drawn outside the button, in the focus colour.
    for (QQuickItem* child : button->childItems())
        if (child->isVisible() && child->x() < 0 && child->property("color").value<QColor>().alpha() == 0 &&
            child->property("border").isValid())
            return true;
    return false;
}

}  // namespace

TEST_F(KeyPlay, QuickRunFromTheIntroToTheEndAndHome) {
    begin();
    key(Qt::Key_Return);  // no focus on the intro screen: a quick run
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Quick);
    play_by_keys([](int k) { return k % 3 != 0; });
    EXPECT_EQ(main->session.run().best_streak, 2) << "rounds 1, 4, 7 and 10 missed";
    key(Qt::Key_Escape);  // nothing on the end screen
    EXPECT_EQ(main->current_screen, Screen::End);
    // The first arrow: the first row's «Revoir», the screen's first control; Tab goes on along the rows
    // to «Rejouer», then the arrow to «Accueil» beside it.
    key(Qt::Key_Down);
    EXPECT_EQ(focus_name(), ("reopen_missed_" + main->session.run().mistakes.value(0)).toStdString());
    tab_to(on_screen("again"));
    EXPECT_EQ(focus_name(), "again");
    key(Qt::Key_Right);
    EXPECT_EQ(focus_name(), "home");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    key(Qt::Key_Escape);  // nothing on the intro screen
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(KeyPlay, CampaignActFromTheFocusedButtonBackToTheCampaign) {
    begin();
    // Arrows: the first places the focus on the daily button, the next one goes to the mode below it.
    key(Qt::Key_Down);
    EXPECT_EQ(focus_name(), "daily");
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "campaign");
    key(Qt::Key_Space);  // taken by the focused button
    ASSERT_EQ(main->current_screen, Screen::Campaign);

    // Acts 2 and 3 are closed: the first arrow goes to act 1's button.
    QQuickItem* act1 = named(on_screen("act1"), QStringLiteral("play"));
    key(Qt::Key_Up);
    EXPECT_EQ(focused(), act1);
    key(Qt::Key_Escape);
    ASSERT_EQ(main->current_screen, Screen::Intro);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Campaign);

    key(Qt::Key_Return);  // no focus yet on the new screen: act 1
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Act);
    EXPECT_EQ(main->session.run().act, 1);
    play_by_keys([](int) { return true; });
    key(Qt::Key_Space);  // no focus on the end screen: «Rejouer», the same act again
    EXPECT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Act);
    EXPECT_EQ(main->session.run().act, 1);
    EXPECT_TRUE(main->_act_unlocked(2));
}

TEST_F(KeyPlay, SettingsFromTheIntroKeyToEveryButtonAndBack) {
    begin();
    key(Qt::Key_O);
    ASSERT_EQ(main->current_screen, Screen::Settings);
    EXPECT_EQ(focus_name(), "landing") << "arriving by key, no control has the focus: the heading has it";

    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "sound");
    key(Qt::Key_Return);  // the sound button: the screen is rebuilt, its sound button focused again
    EXPECT_TRUE(main->muted());
    EXPECT_EQ(focus_name(), "sound");
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "motion");
    key(Qt::Key_Space);
    EXPECT_FALSE(main->reduce_motion());
    EXPECT_EQ(focus_name(), "motion");
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "text_size");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(main->save->text_size, 1);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("TAILLE DU TEXTE : GRANDE")));

    key(Qt::Key_M);  // the global keys, here as everywhere
    EXPECT_FALSE(main->muted());
    key(Qt::Key_R);
    EXPECT_TRUE(main->reduce_motion());
    EXPECT_TRUE(shows(main->screen, QStringLiteral("SON : ACTIVÉ")));

    // Each rebuild gave the focus back to the control that had it; Shift+Tab from the first control
    // goes round to the last one.
    EXPECT_EQ(focus_name(), "text_size");
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    ASSERT_EQ(focus_name(), "sound");
    key(Qt::Key_Backtab);
    ASSERT_EQ(focus_name(), "back");
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Intro);

    key(Qt::Key_O);
    key(Qt::Key_Escape);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    key(Qt::Key_O);
    key(Qt::Key_Return);  // the settings' primary action: home
    EXPECT_EQ(main->current_screen, Screen::Intro);

    SaveData s;
    s.path = save_file();
    ASSERT_TRUE(s.load_file());
    EXPECT_FALSE(s.muted);
    EXPECT_TRUE(s.reduce_motion);
    EXPECT_EQ(s.text_size, 1);
}

TEST_F(KeyPlay, PauseOverARoundAndItsReveal) {
    begin();
    begin_card_rounds(2);

    key(Qt::Key_Escape);
    ASSERT_TRUE(main->paused);
    // Nothing but back, M and R while paused.
    for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_G, Qt::Key_C, Qt::Key_L, Qt::Key_O, Qt::Key_J, Qt::Key_H}) {
        key(k);
        EXPECT_TRUE(main->paused);
        EXPECT_FALSE(main->session.answered());
        EXPECT_EQ(main->session.confidence(), 1);
        EXPECT_EQ(main->current_screen, Screen::Round);
    }
    key(Qt::Key_M);
    EXPECT_TRUE(main->muted());
    EXPECT_TRUE(main->paused);

    // The overlay's controls, from the keyboard: settings, back to main, then resume without focus.
    key(Qt::Key_Down);
    EXPECT_EQ(focus_name(), "resume");
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "settings");
    key(Qt::Key_Return);
    ASSERT_TRUE(main->pause_settings);
    key(Qt::Key_Down);
    EXPECT_EQ(focus_name(), "sound") << "the first arrow in the settings state";
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->pause_settings);
    EXPECT_TRUE(main->paused);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "home");
    key(Qt::Key_Return);
    ASSERT_TRUE(main->pause_confirm);
    key(Qt::Key_Space);  // without focus: back to the main state
    EXPECT_FALSE(main->pause_confirm);
    EXPECT_TRUE(main->paused);
    key(Qt::Key_Return);  // without focus: the round goes on
    EXPECT_FALSE(main->paused);
    EXPECT_EQ(main->current_screen, Screen::Round);

    answer_by_keys(true);
    key(Qt::Key_Escape);  // the reveal belongs to the round
    ASSERT_TRUE(main->paused);
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->paused);
    key(Qt::Key_Return);  // the next round
    EXPECT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().index, 1);

    // Leaving from the confirm state.
    key(Qt::Key_Escape);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "yes");
    key(Qt::Key_Return);
    EXPECT_FALSE(main->paused);
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(KeyPlay, RoundKeysActOnlyBeforeTheAnswer) {
    begin();
    begin_card_rounds(1);
    const int n = static_cast<int>(main->session.question().options.size());
    ASSERT_LT(n, 9);

    struct Case {
        int key;
        int confidence;
    };
    for (const Case c : {Case {Qt::Key_G, 0}, Case {Qt::Key_C, 2}, Case {Qt::Key_P, 1}}) {
        key(c.key);
        EXPECT_EQ(main->session.confidence(), c.confidence);
    }
    key(Qt::Key_L);  // not a loupe round
    EXPECT_FALSE(main->loupe_on);
    key(Qt::Key_1 + n);                  // one past the last option
    key(Qt::Key_1, Qt::KeypadModifier);  // the keypad's digits
    held_key(Qt::Key_1);                 // a held key's repeats
    EXPECT_FALSE(main->session.answered());
    EXPECT_EQ(main->current_screen, Screen::Round);

    key(Qt::Key_C);
    key(Qt::Key_1 + main->session.question().correct);
    ASSERT_TRUE(main->session.answered());
    EXPECT_EQ(main->session.run().score, 1.0);
    EXPECT_EQ(main->session.run().sure[1], 1);
    for (int k = 0; k < n; ++k) key(Qt::Key_1 + k);  // answered: the digits do nothing
    key(Qt::Key_G);
    EXPECT_EQ(main->session.run().score, 1.0);
    EXPECT_EQ(main->session.confidence(), 2);
    EXPECT_EQ(main->current_screen, Screen::Reveal);
}

TEST_F(KeyPlay, LoupeKeyFlipsTheViewOfALoupeRound) {
    begin();
    Round loupe;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Loupe) loupe = r;
    if (loupe.type != RoundType::Loupe) GTEST_SKIP() << "no loupe round in this bank";
    main->_begin({RunMode::Quick, {loupe}});
    layout();
    ASSERT_EQ(main->session.question().type(), RoundType::Loupe);
    key(Qt::Key_L);
    EXPECT_TRUE(main->loupe_on);
    key(Qt::Key_L);
    EXPECT_FALSE(main->loupe_on);
    key(Qt::Key_1 + main->session.question().correct);
    key(Qt::Key_L);
    EXPECT_FALSE(main->loupe_on);
}

TEST_F(KeyPlay, GlobalKeysActOnceEvenHeld) {
    begin();
    key(Qt::Key_M);
    EXPECT_TRUE(main->muted());
    held_key(Qt::Key_M);
    held_key(Qt::Key_M);
    EXPECT_TRUE(main->muted());
    key(Qt::Key_M, Qt::ShiftModifier);  // modifiers are not looked at
    EXPECT_FALSE(main->muted());
    held_key(Qt::Key_R);
    EXPECT_TRUE(main->reduce_motion());
}

TEST_F(KeyPlay, IntroKeysAndBackFromEveryMenu) {
    struct Case {
        int key;
        const char* screen;  // after the key on the intro screen
        int back;            // the key that leaves it again
    };
    const Case cases[] = {
        {Qt::Key_O, "settings", Qt::Key_Escape},
        {Qt::Key_H, "tutorial", Qt::Key_Escape},
        {Qt::Key_J, "round", 0},
    };
    for (const Case& c : cases) {
        begin();
        key(c.key);
        EXPECT_EQ(screen_key(main->current_screen), QString::fromLatin1(c.screen)) << c.screen;
        if (c.back) {
            key(c.back);
            EXPECT_EQ(main->current_screen, Screen::Intro) << c.screen;
        }
        TearDown();
        SetUp();
    }
    begin();
    key(Qt::Key_J);
    EXPECT_EQ(main->session.run().mode, RunMode::Daily);

    // The tutorial that waits before a run: leaving it drops the run and does not mark it done.
    TearDown();
    SetUp();
    begin([](SaveData& s) { s.tutorial_done = false; });
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Tutorial);
    key(Qt::Key_Escape);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_FALSE(main->save->tutorial_done);
    EXPECT_FALSE(main->tuto_then);
    key(Qt::Key_H);
    for (std::size_t page = 0; page + 1 < korvane::screens::TUTORIAL_PAGES.size(); ++page) key(Qt::Key_Return);
    EXPECT_EQ(main->current_screen, Screen::Tutorial);
    key(Qt::Key_Return);  // the last page ends it, with no run to start
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_TRUE(main->save->tutorial_done);
}

TEST_F(KeyPlay, LibraryAndWorkshopKeys) {
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(focus_name(), "codex");
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Codex);
    key(Qt::Key_Space);  // its primary action: home
    ASSERT_EQ(main->current_screen, Screen::Intro);

    main->_show_workshop();
    layout();
    ASSERT_EQ(main->current_screen, Screen::Workshop);
    ASSERT_TRUE(main->workshop);
    const std::size_t clauses = main->workshop->keys.size();
    ASSERT_GT(clauses, 0u);
    key(Qt::Key_1 + static_cast<int>(clauses));  // past the last clause
    key(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(main->workshop->wave, 0);
    EXPECT_EQ(main->workshop->keys.size(), clauses);
    key(Qt::Key_1);  // the first clause: its first wave
    EXPECT_EQ(main->workshop->clause, 0);
    EXPECT_EQ(main->current_screen, Screen::Workshop);
    EXPECT_EQ(main->workshop->keys.size(), 3u);
    key(Qt::Key_Escape);  // abandons the workshop
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(KeyPlay, FirstFocusablePassesOverHiddenAndDisabledControls) {
    begin();
    // On the intro screen with nothing to review, the review button is disabled.
    EXPECT_FALSE(on_screen("review")->isEnabled());
    EXPECT_EQ(Main::_first_focusable(main->screen), on_screen("daily"));

    QQuickItem* parent = kit::column(main->screen);
    QQuickItem* hidden_box = kit::column(parent);
    kit::button(QStringLiteral("a"), kit::C_YELLOW, hidden_box);
    hidden_box->setVisible(false);
    QQuickItem* off = kit::button(QStringLiteral("b"), kit::C_YELLOW, parent);
    off->setEnabled(false);
    kit::label(QStringLiteral("c"), 17, kit::C_WHITE, true, parent);
    QQuickItem* on = kit::toggle(QStringLiteral("d"), false, parent);
    EXPECT_EQ(Main::_first_focusable(parent), on);
    on->setVisible(false);
    EXPECT_EQ(Main::_first_focusable(parent), nullptr);
    EXPECT_EQ(Main::_first_focusable(nullptr), nullptr);
}

TEST_F(KeyPlay, FocusedControlsShowTheirRingOrLook) {
    begin();
    QQuickItem* daily = on_screen("daily");  // an option button
    QQuickItem* quick = on_screen("quick");  // a push button
    EXPECT_FALSE(ring_shown(daily));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), daily);
    EXPECT_TRUE(ring_shown(daily));
    tab_to(quick);
    EXPECT_TRUE(ring_shown(quick));
    EXPECT_FALSE(ring_shown(daily));

    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(focus_name(), "landing") << "a new screen starts with its heading focused, no control";
    begin_card_rounds(1);
    QQuickItem* panel = named(named(main->screen, QStringLiteral("card_0")), QStringLiteral("card_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->property("borderWidth").toInt(), 3);
    tab_to(named(panel, QStringLiteral("card_input")));
    EXPECT_EQ(panel->property("borderWidth").toInt(), 6);
    EXPECT_EQ(panel->property("borderColor").value<QColor>(), kit::qcolor(kit::C_CYAN));
    key(Qt::Key_Space);  // the focused card chooses its option
    EXPECT_TRUE(main->session.answered());
}

TEST_F(KeyPlay, ArrowsFollowTheGeometryOfTheScreen) {
    begin();
    struct Case {
        int key;
        const char* to;
    };
    key(Qt::Key_Right);  // the first press only places the focus
    ASSERT_EQ(focus_name(), "daily");
    // The intro screen: four option buttons in a row above six entries, the review one disabled.
    const Case path[] = {
        {Qt::Key_Right, "settings"}, {Qt::Key_Right, "tutorial"}, {Qt::Key_Right, "quit"},
        {Qt::Key_Right, "progress"},  // nothing further in its row: the nearest one beyond, below
        {Qt::Key_Right, "progress"},  // nothing further that way
        {Qt::Key_Up, "quit"},        {Qt::Key_Left, "tutorial"},  {Qt::Key_Left, "settings"},
        {Qt::Key_Left, "daily"},     {Qt::Key_Down, "campaign"},   // the mode under the daily button
        {Qt::Key_Up, "daily"},       {Qt::Key_Up, "open_bank"},    // the page's corner button, above the row
        {Qt::Key_Down, "quick"},                                   // the first entry under it
        {Qt::Key_Right, "campaign"}, {Qt::Key_Right, "workshop"},  // the disabled review is passed over
        {Qt::Key_Right, "codex"},    {Qt::Key_Right, "progress"}, {Qt::Key_Left, "codex"},
        {Qt::Key_Tab, "progress"},   {Qt::Key_Backtab, "codex"},
    };
    for (const Case& c : path) {
        key(c.key);
        EXPECT_EQ(focus_name(), c.to) << "towards " << c.to;
    }
}

TEST_F(KeyPlay, FocusMovedInAScrollAreaIsScrolledIntoView) {
    begin();
    QQuickItem* list = kit::column(nullptr, 10);
    for (int k = 0; k < 20; ++k)
        kit::button(QStringLiteral("Choix %1").arg(k), kit::C_YELLOW, list)->setObjectName(QStringLiteral("b%1").arg(k));
    QQuickItem* area = kit::scroll(list, 200, main->screen);
    area->setProperty("fillHeight", false);
    area->setImplicitHeight(200);
    area->setHeight(200);
    layout();
    ASSERT_EQ(area->property("contentY").toDouble(), 0.0);
    QQuickItem* first = Main::_first_focusable(area);
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus(Qt::TabFocusReason);
    for (int k = 0; k < 19; ++k) key(Qt::Key_Down);
    ASSERT_EQ(focus_name(), "b19");
    const QRectF shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    const QRectF last = focused()->mapRectToScene(QRectF(0, 0, focused()->width(), focused()->height()));
    EXPECT_GT(area->property("contentY").toDouble(), 0.0);
    EXPECT_TRUE(shown.top() <= last.top() && last.bottom() <= shown.bottom())
        << "the focused button lies inside the visible part of the area: " << last.top() << "–" << last.bottom() << " in "
        << shown.top() << "–" << shown.bottom();
    key(Qt::Key_Backtab);
    key(Qt::Key_Up);
    EXPECT_EQ(focus_name(), "b17");
}

TEST_F(KeyPlay, ControlFocusedBeneathThePauseKeepsNoKey) {
    begin();
    begin_card_rounds(1);
    tab_to(named(named(main->screen, QStringLiteral("card_0")), QStringLiteral("card_input")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(main->paused);
    EXPECT_EQ(focus_name(), "landing") << "the overlay's heading takes the focus from the card beneath";
    key(Qt::Key_Return);  // resumes, as the overlay says, instead of reaching the card
    EXPECT_FALSE(main->paused);
    EXPECT_FALSE(main->session.answered());
    EXPECT_EQ(focus_name(), "card_input") << "given back as the round goes on";

    key(Qt::Key_Escape);
    ASSERT_TRUE(main->paused);
    key(Qt::Key_Tab);  // into the overlay, not along the cards beneath
    EXPECT_EQ(focus_name(), "resume");
    key(Qt::Key_Return);
    EXPECT_FALSE(main->paused);
    key(Qt::Key_1 + main->session.question().correct);
    EXPECT_TRUE(main->session.answered());
}

TEST_F(KeyPlay, SortingRoundFromTheKeyboard) {
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    std::vector<Round> sort;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Sort && sort.empty()) sort.push_back(r);
    ASSERT_EQ(sort.size(), 1u);
    main->_begin({RunMode::Quick, sort});
    layout();
    ASSERT_EQ(main->session.question().type(), RoundType::Sort);
    key(Qt::Key_Return);  // no focus: validates, which waits for every card
    EXPECT_FALSE(main->session.answered());
    key(Qt::Key_1);  // sorts the first card, and answers nothing
    EXPECT_EQ(main->session.sort_choice().front(), 0);
    EXPECT_FALSE(main->session.answered());
    answer_by_keys(true);  // a side per card with Tab and Enter, then "Valider"
    EXPECT_EQ(main->session.run().score, 1.0);
}

namespace {

// A screen of `lines` lines of text in one scroll area, with `top` and `bottom` buttons above and below
// the text inside the area when asked; returns the area.
QQuickItem* text_screen(Main* main, int lines, bool buttons = false) {
    QQuickItem* page = kit::margin(24, 10, 24, 14, nullptr);
    QQuickItem* body = kit::column(nullptr, 6);
    if (buttons) kit::button(QStringLiteral("En haut"), kit::C_YELLOW, body)->setObjectName(QStringLiteral("top"));
    for (int k = 0; k < lines; ++k)
        kit::label(QStringLiteral("Ligne %1 du texte à lire").arg(k + 1), 17, kit::C_WHITE, true, body);
    if (buttons) kit::button(QStringLiteral("En bas"), kit::C_YELLOW, body)->setObjectName(QStringLiteral("bottom"));
    QQuickItem* area = kit::scroll(body, 120, page);
    main->_set_screen(page);
    return area;
}

double view_of(QQuickItem* area) { return area->property("contentY").toDouble(); }
double end_of(QQuickItem* area) { return area->property("contentHeight").toDouble() - area->height(); }

}  // namespace

TEST_F(KeyPlay, KeysAndTheJoypadScrollAnAreaThatHoldsOnlyText) {
    begin();
    QQuickItem* area = text_screen(main, 120);
    layout();
    ASSERT_GT(end_of(area), 3 * area->height()) << "the text runs well below the window";
    ASSERT_EQ(view_of(area), 0.0);

    // Each step, from where the previous one left the view: how the view moves.
    enum Move { Down, Up, Top, Bottom, PageDown, PageUp };
    struct Step {
        const char* what;
        std::function<void()> press;
        Move move;
    };
    const Step steps[] = {
        {"Down", [&] { key(Qt::Key_Down); }, Down},
        {"Down held", [&] { held_key(Qt::Key_Down); }, Down},
        {"Up", [&] { key(Qt::Key_Up); }, Up},
        {"Page Down", [&] { key(Qt::Key_PageDown); }, PageDown},
        {"Page Down held", [&] { held_key(Qt::Key_PageDown); }, PageDown},
        {"Page Up", [&] { key(Qt::Key_PageUp); }, PageUp},
        {"joypad down",
         [&] {
             main->_on_pad(PadInput::Down);
             layout();
         },
         Down},
        {"joypad down held",
         [&] {
             main->_on_pad(PadInput::Down, true);
             layout();
         },
         Down},
        {"joypad up",
         [&] {
             main->_on_pad(PadInput::Up);
             layout();
         },
         Up},
        {"End", [&] { key(Qt::Key_End); }, Bottom},
        {"Down at the end", [&] { key(Qt::Key_Down); }, Bottom},
        {"Home", [&] { key(Qt::Key_Home); }, Top},
        {"Up at the top", [&] { key(Qt::Key_Up); }, Top},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const double before = view_of(area);
        s.press();
        const double after = view_of(area);
        switch (s.move) {
        case Down: EXPECT_GT(after, before); break;
        case Up: EXPECT_LT(after, before); break;
        case PageDown: EXPECT_GE(after - before, area->height() / 2); break;
        case PageUp: EXPECT_GE(before - after, area->height() / 2); break;
        case Top: EXPECT_EQ(after, 0.0); break;
        case Bottom: EXPECT_DOUBLE_EQ(after, end_of(area)); break;
        }
        EXPECT_EQ(focus_name(), "landing") << "no control to focus: the keys only move the view";
    }
}

TEST_F(KeyPlay, TextBetweenTwoControlsIsScrolledThroughBeforeTheFocusMoves) {
    begin();
    QQuickItem* area = text_screen(main, 80, true);
    layout();
    key(Qt::Key_Down);  // places the focus on the first control
    ASSERT_EQ(focus_name(), "top");
    // Down scrolls through the lines, then reaches the button below them, in view with its ring.
    int presses = 0;
    while (focus_name() == "top" && presses < 200) {
        const double before = view_of(area);
        key(Qt::Key_Down);
        ++presses;
        if (focus_name() == "top") { ASSERT_GT(view_of(area), before) << "a press that neither scrolls nor moves"; }
    }
    ASSERT_EQ(focus_name(), "bottom");
    EXPECT_GT(presses, 3) << "the lines were passed over";
    QQuickItem* bottom = focused();
    const QRectF shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    // Its own rectangle, without the lift of a focused button.
    const QRectF b = bottom->parentItem()->mapRectToScene(QRectF(bottom->x(), bottom->y(), bottom->width(), bottom->height()));
    EXPECT_TRUE(shown.top() <= b.top() && b.bottom() <= shown.bottom())
        << b.top() << "–" << b.bottom() << " in " << shown.top() << "–" << shown.bottom();
    EXPECT_TRUE(ring_shown(bottom));
    // And back up the same way.
    while (focus_name() == "bottom" && presses < 400) {
        key(Qt::Key_Up);
        ++presses;
    }
    EXPECT_EQ(focus_name(), "top");
    EXPECT_LT(view_of(area), 60.0);
}

TEST_F(KeyPlay, APressedConfidenceOptionKeepsTheFocus) {
    begin();
    begin_card_rounds(1);
    QQuickItem* sure = on_screen("confidence_2");
    tab_to(sure);
    key(Qt::Key_Return);
    ASSERT_EQ(main->session.confidence(), 2);
    // The row was built anew: the new "Certain" has the focus, and Tab goes on from it, not from the
    // screen's start, so a Tab then Enter does not change the confidence behind the player's back.
    EXPECT_EQ(focus_name(), "confidence_2");
    EXPECT_NE(focused(), nullptr);
    key(Qt::Key_Tab);
    EXPECT_NE(focus_name(), "confidence_0");
    key(Qt::Key_Return);
    EXPECT_EQ(main->session.confidence(), 2);
}

TEST_F(KeyPlay, EndAndHomeReachBothEndsOfTheLongScreensInTheSmallestWindow) {
    window.resize(960, 600);
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    // The screen's largest scroll area, the one the page keys move when nothing inside has the focus.
    auto largest = [&] {
        std::vector<QQuickItem*> all;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (!child->isVisible()) continue;
                if (child->property("contentY").isValid() && child->property("contentHeight").isValid()) all.push_back(child);
                walk(child);
            }
        };
        walk(main->screen);
        QQuickItem* best = nullptr;
        for (QQuickItem* a : all)
            if (!best || a->width() * a->height() > best->width() * best->height()) best = a;
        return best;
    };
    int long_screens = 0;
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        layout();
        QQuickItem* area = largest();
        ASSERT_NE(area, nullptr);
        if (end_of(area) < 1.0) return;  // the whole screen fits: nothing to reach
        ++long_screens;
        key(Qt::Key_End);
        EXPECT_DOUBLE_EQ(view_of(area), end_of(area));
        key(Qt::Key_PageUp);
        EXPECT_LT(view_of(area), end_of(area));
        key(Qt::Key_Home);
        EXPECT_EQ(view_of(area), 0.0);
    };
    main->_show_codex();
    for (int k = 0; k < 40; ++k) layout();  // the library's cards arrive over a few turns
    check("library");
    std::vector<Round> one;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Technique && one.empty()) one.push_back(r);
    main->_begin({RunMode::Quick, one});
    layout();
    main->_on_choice(main->session.question().correct == 0 ? 1 : 0);
    check("reveal");
    main->_on_next();
    check("end");
    EXPECT_GE(long_screens, 2) << "the smallest window holds the library and the reveal whole";
}
