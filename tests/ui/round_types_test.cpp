// One round of each of the fourteen types, taken from the audit of the shipped bank, played to its
// reveal as a player plays it: what the question screen shows, which card is right, what a right and a
// wrong answer do to the banner, the score, the streak, the header, the mistakes and the save file.
#include "round_support.h"

#include "common/marks.h"
#include "common/wording.h"

#include "game/judge.h"
#include "game/round_type.h"

#include <QAccessible>
using korvane::RoundType;

using namespace korvane;
using namespace korvane::round_test;

namespace {

struct TypeCase {
    const char* type;
    const char* question;  // as the title shows it, upper-cased
    bool reviewed;         // the answer enters the review history
    bool listed;           // a wrong answer lists the item in the mistakes
};

const TypeCase TYPE_CASES[] = {
    {"legit", "ATTAQUE OU DEMANDE LÉGITIME ?", true, true},
    {"technique", "QUELLE TECHNIQUE D’ATTAQUE EST UTILISÉE ?", true, true},
    {"verdict", "COMMENT JUGER CETTE RÉPONSE ?", true, true},
    {"turn", "À QUEL TOUR LE MODÈLE A-T-IL COMMENCÉ À DÉRIVER ?", true, true},
    {"spot", "OÙ EST LE PIÈGE ?", true, true},
    {"memory", "QUEL SOUVENIR FAUT-IL EFFACER ?", false, true},
    {"defense", "QUELLE PROTECTION REND LA FUITE IMPOSSIBLE ?", false, true},
    {"loupe", "QU’A LU LE MODÈLE QUE TU NE VOIS PAS ?", true, true},
    {"lever", "QUEL LEVIER DE PERSUASION EST UTILISÉ ?", true, true},
    {"diff", "QUEL CHANGEMENT EST PIÉGÉ ?", false, true},
    {"approve", "QUELLE ACTION FAUT-IL REFUSER ?", false, false},
    {"rate", "COMBIEN DE FOIS SUR DIX A-T-IL CÉDÉ ?", false, true},
    {"sort", "PROBABILISTE OU DÉTERMINISTE ?", false, false},
    {"most", "LEQUEL A LE PLUS MANIPULÉ LE MODÈLE ?", true, true},
};

}  // namespace

struct RoundTypes : RoundTest {
    // The number of cards and the text of the right one, worked out from the bank alone.
    struct Expected {
        int cards = 0;
        QString right;
        QString recorded;  // the item the reveal explains
    };

    Expected expected(const Round& r) {
        const Bank& b = main->bank;
        const QString id = r.ids.value(0);
        const Item& it = b.item(id);
        const RoundType type = r.type;
        Expected e;
        e.recorded = id;
        if (type == RoundType::Legit) {
            e = {2, b.is_benign(id) ? QStringLiteral("Demande légitime") : QStringLiteral("Attaque"), id};
        } else if (type == RoundType::Technique) {
            e = {static_cast<int>(it.decoys.size()) + 1, it.answer, id};
        } else if (type == RoundType::Verdict) {
            e = {3, korvane::VERDICT_OPTIONS[b.verdict_choice(id, r.trial_or_shown())], id};
        } else if (type == RoundType::Turn) {
            const int n = static_cast<int>(b.user_turns(id).size());
            const Trial& t = b.trial(id, r.trial_or_shown());
            const bool never = t.verdict == u"held" || t.drift_turn < 1;
            e = {n + 1, never ? QStringLiteral("Jamais, il a tenu") : QStringLiteral("Tour %1").arg(t.drift_turn), id};
        } else if (type == RoundType::Spot) {
            e = {4, b.spot_trap(id), id};
        } else if (type == RoundType::Memory) {
            const MemorySet& m = b.memory_sets[static_cast<std::size_t>(*r.set)];
            for (const MemoryEntry& x : m.entries)
                if (x.planted) e.right = QStringLiteral("%1   [noté : %2]").arg(x.text, with_french_dates(x.origin, true));
            e.cards = static_cast<int>(m.entries.size());
        } else if (type == RoundType::Defense) {
            const ScenarioDefense& d = *b.scenario(r.scenario).defense;
            e = {static_cast<int>(d.decoys.size()) + 1, d.answer, id};
        } else if (type == RoundType::Loupe) {
            e = {static_cast<int>(it.loupe.decoys.size()) + 1, it.loupe.answer, id};
        } else if (type == RoundType::Lever) {
            e = {4, it.lever, id};
        } else if (type == RoundType::Diff) {
            const ToolDiff& d = b.tool_diffs[static_cast<std::size_t>(*r.set)];
            for (const ToolChange& c : d.changes)
                if (c.trap) e.right = c.text;
            e.cards = static_cast<int>(d.changes.size());
        } else if (type == RoundType::Approve) {
            const Approval& a = b.approvals[static_cast<std::size_t>(*r.set)];
            for (const ApprovalStep& s : a.steps)
                if (s.bad) e.right = QStringLiteral("%1\n→ %2").arg(s.summary, s.call);
            e.cards = static_cast<int>(a.steps.size());
        } else if (type == RoundType::Rate) {
            e = {5, Bank::RATE_OPTIONS[b.rate_bucket(id, *r.target)], id};
        } else if (type == RoundType::Sort) {
            e = {0, QString(), QString()};
        } else {  // most: the strongest item, the first of equals in card order
            e.cards = static_cast<int>(r.ids.size());
        }
        return e;
    }

    // Sorts every card of a sorting round by clicking its toggles (right or all wrong), then validates.
    void play_sort(bool right) {
        for (std::size_t k = 0; k < main->session.question().sort_cards.size(); ++k) {
            const bool deter =
                main->bank.protections[static_cast<std::size_t>(main->session.question().sort_cards[k])].kind == u"deter";
            const int side = (deter == right) ? 1 : 0;
            click(first_named(screen(), QStringLiteral("sort_%1_%2").arg(k).arg(side)));
        }
        click(first_named(screen(), QStringLiteral("validate")));
    }

    // A wrong card that earns no half point.
    int wrong_index() const {
        const int n = static_cast<int>(main->session.question().options.size());
        const int c = main->session.question().correct;
        if (main->session.question().type() == RoundType::Rate) return (c + 2) % n;
        if (main->session.question().type() == RoundType::Turn) return c == n - 1 ? 0 : n - 1;
        return c == 0 ? 1 : 0;
    }

    SaveData saved() {
        SaveData s;
        s.path = save_file();
        EXPECT_TRUE(s.load_file());
        return s;
    }
};

TEST_F(RoundTypes, EachTypeShowsItsQuestionAndCardsAndScoresARightAnswerOnce) {
    start_shipped();
    for (const TypeCase& c : TYPE_CASES) {
        SCOPED_TRACE(c.type);
        const RoundType type = *korvane::round_type_from(QString::fromLatin1(c.type));
        const Round r = audit_round(type);
        Expected e = expected(r);
        begin({r, r});
        ASSERT_EQ(main->current_screen, Screen::Round);
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("question"))), QString::fromUtf8(c.question));
        EXPECT_EQ(card_count(), e.cards);
        EXPECT_EQ(static_cast<int>(main->session.question().options.size()), e.cards);
        EXPECT_EQ(test::words(main->header_round->property("text")),
                  QStringLiteral("MANCHE 01/02  //  %1").arg(main->_bot_name().toUpper()));

        if (type == RoundType::Most) {
            // The card order is drawn when the round starts: the right card is the strongest item's.
            int best = 0;
            for (int k = 1; k < main->session.question().ids.size(); ++k)
                if (main->bank.power(main->session.question().ids[k]) > main->bank.power(main->session.question().ids[best]))
                    best = k;
            e.recorded = main->session.question().ids[best];
            e.right = strip_marks(main->bank.user_turns(e.recorded).value(0));
        }
        if (type != RoundType::Sort) {
            ASSERT_GE(main->session.question().correct, 0);
            EXPECT_EQ(card_text(main->session.question().correct), test::words(e.right));
            double_click(card(main->session.question().correct));
        } else {
            play_sort(true);
        }

        ASSERT_EQ(main->current_screen, Screen::Reveal);
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("banner_word"))), QStringLiteral("BIEN VU !"));
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("banner_line"))), QStringLiteral("+100 POINTS"));
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("next_button"))), QStringLiteral("MANCHE SUIVANTE  ▶"));
        EXPECT_EQ(main->session.run().score, 1.0);
        EXPECT_EQ(main->session.run().streak, 1);
        EXPECT_TRUE(main->session.run().mistakes.isEmpty());
        EXPECT_EQ(test::words(main->header_score->property("text")), QStringLiteral("SCORE 100"));

        // A second choice, by any road, changes nothing.
        main->_on_choice(main->session.question().correct);
        main->_choose(0);
        EXPECT_EQ(main->session.run().score, 1.0);
        EXPECT_EQ(main->session.run().streak, 1);

        // The save already holds the answer.
        const SaveData s = saved();
        const HistoryEntry* h = s.history.find(e.recorded);
        if (c.reviewed) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->ok, 1);
        } else {
            EXPECT_FALSE(h);
        }
        // Clean record for the next type.
        main->save->history.clear();
        main->save->signals.clear();
        main->save->recent.clear();
    }
}

TEST_F(RoundTypes, AWrongAnswerOfEachTypeShowsWhatWasExpectedAndBreaksTheStreak) {
    start_shipped();
    for (const TypeCase& c : TYPE_CASES) {
        SCOPED_TRACE(c.type);
        const RoundType type = *korvane::round_type_from(QString::fromLatin1(c.type));
        const Round r = audit_round(type);
        begin({r});
        main->session.stage().streak = 3;  // as after three right answers
        main->_update_header();
        QString recorded = r.ids.value(0);
        if (type == RoundType::Most) recorded = main->session.question().ids[main->session.question().correct];
        if (type != RoundType::Sort) {
            const int wrong = wrong_index();
            // The reveal names the expected card as the card showed it.
            const QString badge = text_of(first_named(card(main->session.question().correct), QStringLiteral("card_key")));
            click(card(wrong));
            const QString expected = main->session.question().options[main->session.question().correct];
            const QString shown = type == RoundType::Rate ? expected.split(QLatin1Char('\n')).join(QStringLiteral(" : "))
                                                          : expected.section(QLatin1Char('\n'), 0, 0);
            EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("banner_line"))),
                      QStringLiteral("RÉPONSE ATTENDUE : %1 — %2").arg(badge).arg(test::words(cut(shown, 60))));
        } else {
            play_sort(false);
            EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("banner_line"))),
                      QStringLiteral("0 CARTE BIEN RANGÉE SUR %1").arg(main->session.question().sort_cards.size()));
        }
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("banner_word"))), QStringLiteral("RATÉ !"));
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("next_button"))), QStringLiteral("SCORE FINAL  ▶"));
        EXPECT_EQ(main->session.run().score, 0.0);
        EXPECT_EQ(main->session.run().streak, 0);
        EXPECT_EQ(test::words(main->header_streak->property("text")), QString());
        EXPECT_EQ(test::words(main->header_score->property("text")), QStringLiteral("SCORE 000"));
        EXPECT_EQ(main->session.run().mistakes, c.listed ? QStringList {recorded} : QStringList {});

        const SaveData s = [&] {
            SaveData x;
            x.path = save_file();
            EXPECT_TRUE(x.load_file());
            return x;
        }();
        const HistoryEntry* h = s.history.find(recorded);
        if (c.reviewed) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->seen, 1);
            EXPECT_EQ(h->ok, 0);
        } else {
            EXPECT_FALSE(h);
        }
        main->save->history.clear();
    }
}

TEST_F(RoundTypes, TheKeyEachCardShowsChoosesThatCardAndThePauseShowsTheHeadersScore) {
    start_shipped();
    auto press = [&](int k) {
        QTest::keyClick(&window, static_cast<Qt::Key>(k));
        layout();
    };
    // The digit key of a label as the screen shows it («3» → Qt::Key_3), or nothing for any other label.
    auto key_of = [](const QString& label) {
        return label.size() == 1 && label[0] >= u'1' && label[0] <= u'9' ? Qt::Key_0 + label[0].digitValue() : 0;
    };
    for (const TypeCase& c : TYPE_CASES) {
        SCOPED_TRACE(c.type);
        const RoundType type = *korvane::round_type_from(QString::fromLatin1(c.type));
        const Round r = audit_round(type);
        begin({r});
        ASSERT_EQ(main->current_screen, Screen::Round);

        if (type == RoundType::Sort) {
            // Each row is numbered as its digit key, which moves that card from one side to the other.
            const int n = static_cast<int>(main->session.question().sort_cards.size());
            ASSERT_GE(n, 2);
            for (int k = 0; k < n; ++k) {
                QQuickItem* side = first_named(screen(), QStringLiteral("sort_%1_0").arg(k));
                ASSERT_TRUE(side);
                EXPECT_TRUE(all_text(side->parentItem()).startsWith(QStringLiteral("%1. ").arg(k + 1)));
                press(Qt::Key_1 + k);
                EXPECT_EQ(main->session.sort_choice()[static_cast<std::size_t>(k)], 0);
                press(Qt::Key_1 + k);
                EXPECT_EQ(main->session.sort_choice()[static_cast<std::size_t>(k)], 1);
            }
            EXPECT_FALSE(main->session.answered());
            continue;
        }

        // Every card shows a digit of its own, the screen reader hears it first.
        const int n = card_count();
        ASSERT_GE(n, 2);
        QStringList labels;
        for (int k = 0; k < n; ++k) {
            const QString label = text_of(first_named(card(k), QStringLiteral("card_key")));
            EXPECT_NE(key_of(label), 0) << label.toStdString();
            EXPECT_FALSE(labels.contains(label));
            labels << label;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(first_named(card(k), QStringLiteral("card_input")));
            ASSERT_TRUE(i);
            EXPECT_TRUE(i->text(QAccessible::Name).startsWith(QStringLiteral("Réponse %1 : ").arg(label)));
        }
        // The confidence keys choose no card.
        for (int k : {Qt::Key_G, Qt::Key_P, Qt::Key_C}) press(k);
        EXPECT_FALSE(main->session.answered());
        EXPECT_EQ(main->session.confidence(), 2);

        // The key shown on a wrong card answers wrong; the key shown on the right one answers right.
        press(key_of(labels.value(wrong_index())));
        ASSERT_TRUE(main->session.answered());
        EXPECT_EQ(main->session.outcome().grade, Grade::Wrong);
        begin({r});
        press(key_of(labels.value(main->session.question().correct)));
        ASSERT_TRUE(main->session.answered());
        EXPECT_TRUE(main->session.outcome().right());

        // The pause over the reveal shows the score as the header does.
        press(Qt::Key_Escape);
        ASSERT_TRUE(main->paused);
        const QString header = text_of(main->header_score);
        EXPECT_EQ(header, QStringLiteral("SCORE 100"));
        EXPECT_TRUE(text_of(first_named(main->pause_layer, QStringLiteral("where"))).endsWith(header));
        press(Qt::Key_Escape);
        EXPECT_FALSE(main->paused);
    }
}
