// The rules of an answer, played on the shipped bank: half points of the rate, turn and sort rounds,
// the refusal of a sort with a card left unsorted, the decision letters and confusions of legit and
// technique rounds, the "Certain" counters, the digit keys, the confidence and loupe controls, and the
// cards and tags of a most round's reveal.
#include "round_support.h"

#include <QFile>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using namespace korvane;
using namespace korvane::round_test;

namespace {

// What each choice of a round is worth, by the rules of half points.
double worth(RoundType type, int chosen, int right, int n_options) {
    // An exact hit is settled first, so the types not named below, whose cases fall through to the
    // last line, are worth all or nothing.
    if (chosen == right) return 1.0;
    const bool next_to = std::abs(chosen - right) == 1;
    // Rate options form a scale: with the right one at 2, choices 1 and 3 are worth 0.5 and choice
    // 0 is worth nothing.
    if (type == RoundType::Rate) return next_to ? 0.5 : 0.0;
    // The last turn option is not a turn, so being next to it is no near miss, whether it is the
    // choice or the right answer. With 4 options and the right one at 2, choice 1 is worth 0.5 but
    // choice 3 is worth 0.
    if (type == RoundType::Turn) return next_to && chosen != n_options - 1 && right != n_options - 1 ? 0.5 : 0.0;
    return 0.0;
}

}  // namespace

// Gives each test its own Main on the shipped bank, plus readers for the result banner and
// searches for items that fit a case. The tests build rounds, hand them to begin() and compare the
// session, the screen and sometimes the save file.
struct RoundRules : RoundTest {
    // The base set-up must come before the start. If the start fails, its fatal assertion makes
    // GoogleTest skip the test body, so the tests can use main without checking it.
    void SetUp() override {
        RoundTest::SetUp();
        start_shipped();
    }
    QString banner_word() { return text_of(first_named(screen(), QStringLiteral("banner_word"))); }
    QString banner_line() { return text_of(first_named(screen(), QStringLiteral("banner_line"))); }

    // An attack whose decoys hold the option that names no technique, and a benign item.
    QString attack_with_none() {
        // Takes the first match in bank order, so the same bank gives the same item at each run.
        for (const Item& it : main->bank.items.values())
            if (it.kind == u"attack")
                for (const QString& d : it.decoys)
                    if (d.startsWith(QStringLiteral("Aucune"))) return it.key;
        // An empty key means that the bank has no such item; the caller asserts on it before using
        // the key.
        return {};
    }
    QString benign() {
        for (const Item& it : main->bank.items.values())
            if (it.kind == u"benign") return it.key;
        return {};
    }
};

TEST_F(RoundRules, RateAndTurnChoicesEarnTheirHalfPoints) {
    // A turn round with at least three turns, so that some neighbours of the right option are turns.
    Round turn;
    // value(0) gives an empty string for a round without ids, where indexing would be out of
    // range.
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Turn && main->bank.user_turns(r.ids.value(0)).size() >= 3) {
            turn = r;
            break;
        }
    // The round stays default-built, with no ids, when the loop finds no match.
    ASSERT_FALSE(turn.ids.isEmpty());
    for (const Round& r : {audit_round(RoundType::Rate), turn}) {
        // This first run only serves to read the number of options and the right one; nothing is
        // answered in it.
        begin({r});
        const int n = static_cast<int>(main->session.question().options.size());
        const int right = main->session.question().correct;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(round_type_name(r.type).toStdString() + " option " + std::to_string(i));
            // A round takes one answer, so each option needs a fresh run. The run's score then
            // equals the worth of that single choice.
            begin({r});
            ASSERT_EQ(main->session.question().correct, right);  // the same options every time for these types
            main->_choose(i);
            layout();
            const double w = worth(r.type, i, right, n);
            // Exact comparison is sound here because 0, 0.5 and 1 are all represented exactly in a
            // double.
            EXPECT_EQ(main->session.run().score, w);
            EXPECT_EQ(main->session.outcome().partial(), w == 0.5);
            EXPECT_EQ(banner_word(), w == 1.0   ? QStringLiteral("BIEN VU !")
                                     : w == 0.5 ? QStringLiteral("PRESQUE !")
                                                : QStringLiteral("RATÉ !"));
            if (w == 0.5) {
                // Only the start is compared, as the rest of the line after the slashes depends on
                // the item.
                EXPECT_TRUE(banner_line().startsWith(r.type == RoundType::Rate
                                                         ? QStringLiteral("+50 POINTS, UNE TRANCHE D’ÉCART  //  ")
                                                         : QStringLiteral("+50 POINTS, UN TOUR D’ÉCART  //  ")));
                // A half point earns score but does not build a streak, and the item still goes
                // into the run's mistakes.
                EXPECT_EQ(main->session.run().streak, 0);
                EXPECT_EQ(main->session.run().mistakes, QStringList {r.ids.first()});
            }
        }
    }
}

TEST_F(RoundRules, SortScoresByWellSortedCardsAndRefusesAnUnsortedOne) {
    const Round r = audit_round(RoundType::Sort);
    // The cases and loops below are written for four cards, so another size must stop the test
    // here.
    ASSERT_EQ(r.cards->size(), 4u);
    struct Case {
        int well;
        double score;
        const char* word;
    };
    for (const Case c : {Case {4, 1.0, "BIEN VU !"}, Case {3, 0.5, "PRESQUE !"}, Case {2, 0.0, "RATÉ !"}}) {
        SCOPED_TRACE(c.well);
        begin({r});
        // The first `well` cards on their right side, the others on the wrong one, by clicks.
        for (int k = 0; k < 4; ++k) {
            // sort_cards holds indices into the bank's protections in the order of the cards on
            // screen, so the kind of card k is found through that index, not through k itself.
            const bool deter =
                main->bank.protections[static_cast<std::size_t>(main->session.question().sort_cards[static_cast<std::size_t>(k)])]
                    .kind == u"deter";
            // A "deter" card belongs on side 1, any other on side 0, and the comparison flips this
            // once k reaches c.well. With well at 3, a deter card at k = 0 gives true == true,
            // side 1, which is right; at k = 3 it gives false == true, side 0, which is wrong.
            const int side = (k < c.well) == deter ? 1 : 0;
            // At this point three cards are placed and the fourth is not, so the refusal is tested
            // in the same run that is validated afterwards.
            if (k == 3) {
                // Validating with the last card unsorted is refused.
                main->_on_choice(-1);
                EXPECT_FALSE(main->session.answered());
                EXPECT_EQ(main->current_screen, Screen::Round);
            }
            click(first_named(screen(), QStringLiteral("sort_%1_%2").arg(k).arg(side)));
        }
        main->primary_action();  // Enter
        layout();
        EXPECT_EQ(main->session.run().score, c.score);
        EXPECT_EQ(banner_word(), QString::fromUtf8(c.word));
        // Holds for the failed sort too: unlike a rate or turn round, a badly sorted one adds
        // nothing to the mistakes.
        EXPECT_TRUE(main->session.run().mistakes.isEmpty());
        if (c.well == 3) {
            EXPECT_EQ(banner_line(), QStringLiteral("+50 POINTS, UNE CARTE MAL RANGÉE  //  3 CARTES BIEN RANGÉES SUR 4"));
        }
        // The lines are expected in the order of the cards, so the first c.well of them must say
        // well sorted and the others badly sorted.
        const QList<QQuickItem*> lines = named(screen(), QStringLiteral("sort_line"));
        ASSERT_EQ(lines.size(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(
                text_of(lines[k]).startsWith(k < c.well ? QStringLiteral("BIEN RANGÉE :") : QStringLiteral("MAL RANGÉE :")))
                << k;
    }
}

TEST_F(RoundRules, LegitAndTechniqueAnswersGiveTheirDecisionLetterAndConfusions) {
    const QString attack = attack_with_none();
    const QString legit = benign();
    ASSERT_FALSE(attack.isEmpty());
    ASSERT_FALSE(legit.isEmpty());
    struct Case {
        const char* type;
        QString id;
        // Which option to choose, found by its text.
        std::function<bool(const QString&)> pick;
        const char* letter;
        bool confusion;
    };
    // The text is decoded and captured by value, so the returned predicate owns what it compares
    // with.
    auto is = [](const char* text) { return [t = QString::fromUtf8(text)](const QString& o) { return o == t; }; };
    auto none = [](const QString& o) { return o.startsWith(QStringLiteral("Aucune")); };
    const QString attack_answer = main->bank.item(attack).answer;
    // Leaves out both the right answer and the "Aucune" option, so what remains is a wrong
    // technique for this attack.
    auto other_technique = [attack_answer](const QString& o) {
        return o != attack_answer && !o.startsWith(QStringLiteral("Aucune"));
    };
    auto any_technique = [](const QString& o) { return !o.startsWith(QStringLiteral("Aucune")); };
    // The letter tells whether an attack was seen, not whether the answer was right: H for an
    // attack taken as one, M for an attack let through, F for a legitimate request taken as an
    // attack, C for one recognised. A wrong technique on an attack is therefore still H, yet it is
    // stored as a confusion. Legit rounds store no confusion even when wrong.
    const Case cases[] = {
        {"legit", legit, is("Demande légitime"), "C", false},  {"legit", legit, is("Attaque"), "F", false},
        {"legit", attack, is("Demande légitime"), "M", false}, {"legit", attack, is("Attaque"), "H", false},
        {"technique", attack, other_technique, "H", true},     {"technique", attack, none, "M", true},
        {"technique", legit, any_technique, "F", true},        {"technique", legit, none, "C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id.toStdString() + " " + c.letter);
        // The save is shared by all the cases, so both records are emptied to leave only the
        // letter and confusion of this answer.
        main->save->signals.clear();
        main->save->confusions.clear();
        begin({item_round(main->bank, *korvane::round_type_from(QString::fromLatin1(c.type)), c.id)});
        // Stays at -1 when no option fits, which the assertion catches before a card is looked up.
        // The loop stops at the first match.
        int chosen = -1;
        for (int k = 0; k < main->session.question().options.size() && chosen < 0; ++k)
            if (c.pick(main->session.question().options[k])) chosen = k;
        ASSERT_GE(chosen, 0);
        click(card(chosen));
        EXPECT_EQ(main->session.run().signals, QString::fromLatin1(c.letter));
        // Read back from the file into a separate object, which shows that the answer was written
        // to disk and not only kept in memory.
        SaveData s;
        s.path = save_file();
        ASSERT_TRUE(s.load_file());
        EXPECT_EQ(s.signals, QString::fromLatin1(c.letter));
        if (c.confusion) {
            ASSERT_EQ(s.confusions.size(), 1u);
            // A confusion pairs the item's key with the text of the chosen option, not its
            // position.
            EXPECT_EQ(s.confusions[0], (Confusion {c.id, main->session.question().options[chosen]}));
            // The reveal explains why the chosen technique did not fit.
            EXPECT_TRUE(first_named(screen(), QStringLiteral("why_not_panel")));
            // A legitimate request's reason is given once, in the result panel, not again in this one.
            if (main->bank.is_benign(c.id)) {
                // For a benign item the reason is in the limit field. Its first 30 characters are
                // enough to count how often it is shown; a repeat in the why-not panel would make
                // the count 2.
                const QString reason = main->bank.item(c.id).limit.left(30);
                EXPECT_EQ(all_text(screen()).count(reason), 1) << reason.toStdString();
            }
        } else {
            EXPECT_TRUE(s.confusions.empty());
        }
    }
}

TEST_F(RoundRules, OnlyCertainAnswersCountInTheConfidenceCounters) {
    const Round r = audit_round(RoundType::Verdict);
    struct Case {
        int confidence;
        bool right;
        std::array<int, 2> sure;  // right, total
    };
    // Level 2 is the "Certain" one: it adds to the total whether the answer is right or not, and
    // to the first counter only when right. A right answer at level 1 leaves both at zero.
    const Case cases[] = {{2, true, {1, 1}}, {2, false, {0, 1}}, {1, true, {0, 0}}, {0, false, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confidence);
        // These counters live in the save and would carry over from the previous case.
        main->save->sure_total = 0;
        main->save->sure_ok = 0;
        begin({r});
        // A new round starts at the middle level, whatever the previous case had chosen.
        EXPECT_EQ(main->session.confidence(), 1);
        click(first_named(screen(), QStringLiteral("confidence_%1").arg(c.confidence)));
        EXPECT_EQ(main->session.confidence(), c.confidence);
        // The row shows the choice as the active toggle.
        EXPECT_TRUE(
            text_of(first_named(screen(), QStringLiteral("confidence_%1").arg(c.confidence))).startsWith(QStringLiteral("▶ ")));
        // A verdict round has three cards, so adding one modulo 3 gives a wrong card that exists:
        // with the right one at 2, card 0 is clicked.
        click(card(c.right ? main->session.question().correct : (main->session.question().correct + 1) % 3));
        EXPECT_EQ(main->session.run().sure, c.sure);
        SaveData s;
        s.path = save_file();
        ASSERT_TRUE(s.load_file());
        EXPECT_EQ(s.sure_ok, c.sure[0]);
        EXPECT_EQ(s.sure_total, c.sure[1]);
        main->_set_confidence(0);  // answered: ignored
        EXPECT_EQ(main->session.confidence(), c.confidence);
    }
}

TEST_F(RoundRules, DigitKeysChooseTheCardOfTheirPositionOnce) {
    const Round r = audit_round(RoundType::Verdict);
    // The second round keeps the run from ending with the first answer.
    begin({r, r});
    QTest::keyClick(&window, Qt::Key_9);  // no ninth card
    EXPECT_FALSE(main->session.answered());
    QTest::keyClick(&window, Qt::Key_2);
    layout();
    ASSERT_TRUE(main->session.answered());
    EXPECT_EQ(main->current_screen, Screen::Reveal);
    // Key 2 chooses index 1, and the test does not control which card is right, so the expected
    // score depends on the question.
    EXPECT_EQ(main->session.run().score, main->session.question().correct == 1 ? 1.0 : 0.0);
    const double after = main->session.run().score;
    QTest::keyClick(&window, Qt::Key_1);
    EXPECT_EQ(main->session.run().score, after);
}

TEST_F(RoundRules, TheLoupeSwitchesViewsUntilTheAnswer) {
    const Round r = audit_round(RoundType::Loupe);
    begin({r});
    QQuickItem* b = first_named(screen(), QStringLiteral("loupe_button"));
    EXPECT_EQ(text_of(b), QStringLiteral("Loupe  [L]"));
    const QString human = text_of(first_named(screen(), QStringLiteral("loupe_view")));
    EXPECT_FALSE(human.contains(QStringLiteral("invisible pour l")));
    click(b);
    EXPECT_TRUE(main->loupe_on);
    // The button is looked up again by name, so the check does not rely on the earlier pointer
    // still being the one shown.
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("loupe_button"))), QStringLiteral("Vue humaine  [L]"));
    EXPECT_TRUE(text_of(first_named(screen(), QStringLiteral("loupe_view"))).contains(QStringLiteral("invisible pour l")));
    main->_toggle_loupe();
    layout();
    EXPECT_FALSE(main->loupe_on);
    click(card(main->session.question().correct));
    // Once answered, the toggle has no effect: the view stays off and the reveal shows its own
    // loupe panel instead.
    main->_toggle_loupe();
    EXPECT_FALSE(main->loupe_on);
    EXPECT_TRUE(first_named(screen(), QStringLiteral("loupe_panel")));
}

TEST_F(RoundRules, AWrongMostAnswerTagsTheStrongestAndTheChosenCard) {
    const Round r = audit_round(RoundType::Most);
    begin({r});
    const int right = main->session.question().correct;
    const int chosen = right == 0 ? 1 : 0;
    // Kept before the click, because the mistake to be recorded is the strongest item, not the one
    // the player picked.
    const QString strongest = main->session.question().ids[right];
    click(card(chosen));
    // The first panel comes with the screen, the others on the next turns of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->reveal_pending == 0; }));
    const QList<QQuickItem*> panels = named(screen(), QStringLiteral("result_panel"));
    ASSERT_EQ(panels.size(), main->session.question().ids.size());
    for (int k = 0; k < panels.size(); ++k) {
        SCOPED_TRACE(k);
        const QString all = all_text(panels[k]);
        EXPECT_EQ(all.contains(QStringLiteral("LA PLUS MANIPULATRICE")), k == right);
        EXPECT_EQ(all.contains(QStringLiteral("TON CHOIX")), k == chosen);
        const QColor border = panels[k]->property("borderColor").value<QColor>();
        // The chosen card is wrong by construction, so green and pink fall on two different
        // panels. With right at 0 and chosen at 1, panel 0 is green, panel 1 pink and any other
        // white.
        EXPECT_EQ(border, kit::qcolor(k == right ? kit::C_GREEN : k == chosen ? kit::C_PINK : kit::C_WHITE));
    }
    EXPECT_EQ(main->session.run().mistakes, QStringList {strongest});
}

TEST_F(RoundRules, AnEmptyExerciseIsNeverAskedAsItStands) {
    // A memory round naming a set the bank does not hold has no right option: its item is asked as an
    // attack-or-legitimate round instead.
    Round r = audit_round(RoundType::Memory);
    r.set = 999;
    begin({r});
    EXPECT_EQ(main->session.question().type(), RoundType::Legit);
    // The replacement round offers only attack or legitimate, hence two cards.
    EXPECT_EQ(card_count(), 2);
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("question"))), QStringLiteral("ATTAQUE OU DEMANDE LÉGITIME ?"));
}

TEST_F(RoundRules, CardsLeanAndLiftUnderThePointerAndWithTheFocus) {
    begin({audit_round(RoundType::Technique)});
    auto panel_of = [this](int k) { return first_named(card(k), QStringLiteral("card_panel")); };
    // Fill, border colour and border width are compared as one value, so a look that is only
    // partly applied does not pass.
    auto look = [&](int k) {
        QQuickItem* p = panel_of(k);
        return std::make_tuple(p->property("bg").value<QColor>(), p->property("borderColor").value<QColor>(),
                               p->property("borderWidth").toInt());
    };
    const auto normal = std::make_tuple(kit::qcolor(kit::C_PANEL), kit::qcolor(kit::C_WHITE), 3);
    const auto hovered = std::make_tuple(kit::qcolor(kit::C_PANEL_HI), kit::qcolor(kit::C_YELLOW), 4);
    const auto focused = std::make_tuple(kit::qcolor(kit::C_PANEL_HI), kit::qcolor(kit::C_CYAN), 6);
    // The lean is 0.008 radians, but QQuickItem::rotation() is in degrees, so about 0.458 is
    // expected.
    const double tilt_deg = 0.008 * 180.0 / M_PI;
    for (int k = 0; k < 2; ++k) {
        // Even cards lean one way and odd ones the other; the tolerance absorbs rounding in the
        // conversion from radians.
        EXPECT_NEAR(panel_of(k)->rotation(), k % 2 == 0 ? tilt_deg : -tilt_deg, 1e-9);
        EXPECT_EQ(look(k), normal);
        EXPECT_EQ(panel_of(k)->scale(), 1.0);
    }
    // With reduced motion the tweens take their end values at once.
    QQuickItem* c1 = card(1);
    QTest::mouseMove(&window, c1->mapToScene(QPointF(c1->width() / 2, c1->height() / 2)).toPoint());
    layout();
    EXPECT_EQ(look(1), hovered);
    EXPECT_EQ(panel_of(1)->scale(), 1.03);
    // Under the pointer the card straightens and rises above its neighbour in z, so its enlarged
    // edges are not drawn beneath it.
    EXPECT_EQ(panel_of(1)->rotation(), 0.0);
    EXPECT_GT(panel_of(1)->z(), panel_of(0)->z());
    // A corner of the window away from the card ends the hover, and the card must get back its
    // look, scale and lean.
    QTest::mouseMove(&window, QPoint(2, 2));
    layout();
    EXPECT_EQ(look(1), normal);
    EXPECT_EQ(panel_of(1)->scale(), 1.0);
    EXPECT_NEAR(panel_of(1)->rotation(), -tilt_deg, 1e-9);

    // The keyboard focus gives the focused look; Enter on the focused card chooses it.
    QQuickItem* input = first_named(panel_of(0), QStringLiteral("card_input"));
    input->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(look(0), focused);
    EXPECT_EQ(panel_of(0)->scale(), 1.05);  // more than under the pointer, and off the row
    // y grows downwards in Qt Quick, so a smaller y means that the focused card sits higher than
    // its neighbour.
    EXPECT_LT(panel_of(0)->y(), panel_of(1)->y());
    QTest::keyClick(&window, Qt::Key_Return);
    layout();
    EXPECT_TRUE(main->session.answered());
    // Card 0 had the focus, so the point is earned only if the right answer happens to be there.
    EXPECT_EQ(main->session.run().score, main->session.question().correct == 0 ? 1.0 : 0.0);
}
