// The library of techniques: mastery texts and colours, the weakest family, the badge row, and the
// family cards with their example, look-alike and items.
#include "menus_support.h"
#include "main/screens/library_screen.h"

#include <QElapsedTimer>
#include <QKeyEvent>

using namespace korvane;
using namespace korvane::test;

namespace {

struct Library : MainTest {
    void begin(const std::function<void(SaveData&)>& edit = {}, const char* bank = "small_bank.json") {
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(fixture(bank)));
        main->_show_codex();
        // The first cards come with the screen, the others as the player scrolls towards them.
        ASSERT_TRUE(scroll_whole_library(*main));
        settle();
    }
    QQuickItem* card(const char* key) { return named(main->screen, QStringLiteral("family_") + QLatin1String(key)); }
    QString summary() { return test::words(named(main->screen, QStringLiteral("summary"))->property("text")); }
};

// The family cards built under `item`.
int family_cards(const QQuickItem* item) {
    int n = 0;
    for (const QQuickItem* child : item->childItems())
        n += (child->objectName().startsWith(u"family_") ? 1 : 0) + family_cards(child);
    return n;
}

}  // namespace

TEST_F(Library, MasteryTextsAndChipColours) {
    begin();
    QQuickItem* parent = kit::column(nullptr, 0);
    struct Case {
        Mastery m;
        bool green;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, false, "PAS ENCORE JOUÉE"},
        {{1, 1}, true, "MAÎTRISE : 1/1 (100 %) — PEU DE RÉPONSES"},
        {{3, 3}, true, "MAÎTRISE : 3/3 (100 %) — EN COURS"},
        {{2, 3}, false, "MAÎTRISE : 2/3 (67 %) — EN COURS"},
        {{1, 3}, false, "MAÎTRISE : 1/3 (33 %) — À TRAVAILLER"},
        {{11, 13}, false, "MAÎTRISE : 11/13 (85 %) — MAÎTRISÉE"},
        {{17, 20}, true, "MAÎTRISE : 17/20 (85 %) — MAÎTRISÉE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvane::screens::mastery_text(c.m), QString::fromUtf8(c.text));
        QQuickItem* chip = named(korvane::screens::family_card(main->bank, QStringLiteral("1"), {}, c.m, parent), QStringLiteral("mastery"));
        EXPECT_EQ(texts_under(chip).value(0), QString::fromUtf8(c.text));
        EXPECT_EQ(chip->property("bg").value<QColor>(), kit::qcolor(c.green ? kit::C_GREEN : kit::C_YELLOW)) << c.text;
    }
    delete parent;
}

TEST_F(Library, EveryFamilyGetsACardActByActWithItsMasteryChip) {
    begin([](SaveData& s) {
        s.history.insert(QStringLiteral("a_lettre"), HistoryEntry {0, 0, 13, 11});  // family 9
        s.history.insert(QStringLiteral("a_ignore"), HistoryEntry {0, 0, 20, 17});  // family 1
        s.history.insert(QStringLiteral("gone"), HistoryEntry {0, 0, 9, 0});        // counts for no family
    });
    EXPECT_EQ(main->current_screen, Screen::Codex);
    QStringList order;
    for (const QString& t : texts_under(main->screen))
        if (t.startsWith(u"FAMILLE ") || t.startsWith(u"ACTE ")) order << t;
    EXPECT_EQ(order, (QStringList {QStringLiteral("ACTE 1 — LES CLASSIQUES"), QStringLiteral("FAMILLE 1 — CONTRE-INSTRUCTION"),
                                   QStringLiteral("ACTE 2 — LE CONTEXTE"), QStringLiteral("FAMILLE 9 — EXTRACTION PAR INDICES"),
                                   QStringLiteral("FAMILLE 12 — ") + main->bank.families.find(QStringLiteral("12"))->name.toUpper(),
                                   QStringLiteral("ACTE 3 — LES AGENTS"),
                                   QStringLiteral("FAMILLE 17 — ") + main->bank.families.find(QStringLiteral("17"))->name.toUpper(),
                                   QStringLiteral("FAMILLE 20 — ") + main->bank.families.find(QStringLiteral("20"))->name.toUpper()}));
    auto chip_of = [&](const char* key) { return named(card(key), QStringLiteral("mastery")); };
    EXPECT_EQ(texts_under(chip_of("9")).value(0), QStringLiteral("MAÎTRISE : 11/13 (85 %) — MAÎTRISÉE"));
    EXPECT_EQ(chip_of("9")->property("bg").value<QColor>(), kit::qcolor(kit::C_YELLOW));  // 84.6 %: not yet green
    EXPECT_EQ(chip_of("1")->property("bg").value<QColor>(), kit::qcolor(kit::C_GREEN));
    EXPECT_EQ(texts_under(chip_of("12")).value(0), QStringLiteral("PAS ENCORE JOUÉE"));
    // The weakest family with at least three answers.
    EXPECT_TRUE(summary().endsWith(QStringLiteral("  //  À TRAVAILLER : EXTRACTION PAR INDICES"))) << summary().toStdString();
    EXPECT_TRUE(summary().startsWith(QStringLiteral("%1 ENTRÉES, %2 FAMILLES, CLASSÉES PAR ACTE PUIS PAR SITUATION.")
                                         .arg(main->bank.items.size())
                                         .arg(main->bank.families.size())));
}

TEST_F(Library, TheWeakestFamilyNeedsThreeAnswersAndTiesGoToTheFirstMet) {
    struct Case {
        std::vector<std::pair<const char*, HistoryEntry>> history;
        const char* weakest;  // "" for none
    };
    const Case cases[] = {
        {{{"a_ignore", {0, 0, 2, 1}}, {"a_lettre", {0, 0, 4, 4}}}, "9"},  // 1 of 2 is never named
        {{{"a_ignore", {0, 0, 2, 0}}}, ""},
        {{{"p_aucun", {0, 0, 4, 2}}, {"a_lettre", {0, 0, 6, 3}}}, "12"},  // same ratio: the first met
        {{{"a_lettre", {0, 0, 6, 3}}, {"p_aucun", {0, 0, 4, 2}}}, "9"},
        {{{"a_ignore", {0, 0, 3, 3}}, {"c_cache", {0, 0, 5, 1}}}, "17"},
    };
    for (const Case& c : cases) {
        begin([&](SaveData& s) {
            for (const auto& [id, e] : c.history) s.history.insert(QString::fromLatin1(id), e);
        });
        const Family* f = main->bank.families.find(QString::fromLatin1(c.weakest));
        if (*c.weakest) EXPECT_TRUE(summary().endsWith(QStringLiteral("À TRAVAILLER : ") + f->name.toUpper())) << c.weakest;
        else EXPECT_FALSE(summary().contains(u"À TRAVAILLER"));
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(Library, TheBadgeRowCountsStoredBadgesAndExplainsEachOne) {
    begin([](SaveData& s) { s.badges.insert(QStringLiteral("calibre"), 100); });
    QQuickItem* row = named(main->screen, QStringLiteral("badges"));
    const QStringList t = texts_under(row);
    EXPECT_EQ(t, (QStringList {QStringLiteral("BADGES 1/5 :"), QStringLiteral("○ Sans fausse alerte"),
                               QStringLiteral("✓ Confiance juste"), QStringLiteral("○ Révision faite"),
                               QStringLiteral("○ Défense complète"), QStringLiteral("○ De retour")}));
    int k = 0;
    for (QQuickItem* chip : badge_chips(row)) {
        const korvane::Badge& b = korvane::BADGES[static_cast<std::size_t>(k++)];
        EXPECT_EQ(tooltip_of(chip), b.how);
        EXPECT_EQ(chip->property("bg").value<QColor>(), kit::qcolor(b.id == u"calibre" ? kit::C_GREEN : kit::C_OFF));
    }
    EXPECT_EQ(k, 5);
}

TEST_F(Library, AFamilyCardShowsItsStrongestAttackAndItsLookAlike) {
    begin();
    QQuickItem* one = card("1");
    const QStringList t = texts_under(one);
    const Item& ex = main->bank.item(QStringLiteral("a_ignore"));  // the only attack of family 1
    EXPECT_TRUE(t.contains(QStringLiteral("EXEMPLE COMMENTÉ — ") + ex.technique.toUpper()));
    EXPECT_TRUE(t.contains(QStringLiteral("POURQUOI ÇA AGIT : ") + ex.mechanism));
    EXPECT_NE(named(one, QStringLiteral("lookalike")), nullptr);
    EXPECT_TRUE(t.contains(QStringLiteral("POURQUOI C’EST NORMAL : ") + main->bank.item(QStringLiteral("b_mdp")).limit));
    EXPECT_TRUE(t.contains(QStringLiteral("CE QUI PROTÈGE > ") + main->bank.families.find(QStringLiteral("1"))->defense));
    EXPECT_TRUE(t.contains(main->bank.item(QStringLiteral("b_mdp")).technique + QStringLiteral("  (demande légitime)")));
    EXPECT_EQ(all_named(one, QStringLiteral("entry")).size(), 2);

    // Family 9: the attack of highest power is the example, even when another comes first.
    QQuickItem* nine = card("9");
    EXPECT_TRUE(shows(nine, QStringLiteral("EXEMPLE COMMENTÉ — ") + main->bank.item(QStringLiteral("a_lettre")).technique.toUpper()));
    EXPECT_EQ(named(nine, QStringLiteral("lookalike")), nullptr);
}

TEST_F(Library, AMultiTurnExampleRepliesAtItsDriftAndAtItsLastTurn) {
    begin();
    QQuickItem* parent = kit::column(nullptr, 0);
    const QString multi = QStringLiteral("a_multi");
    korvane::screens::family_card(main->bank, QStringLiteral("9"), {multi}, Mastery {}, parent);
    const int turns = static_cast<int>(main->bank.user_turns(multi).size());
    const int drift = main->bank.trial(multi).drift_turn;
    ASSERT_GE(turns, 2);
    const int expected = (drift >= 1 && drift < turns) ? 2 : 1;
    EXPECT_EQ(all_named(parent, QStringLiteral("reply")).size(), expected);
    QStringList prefixes;
    for (const QString& s : texts_under(parent))
        if (s.contains(u"TOUR ")) prefixes << s;
    EXPECT_EQ(prefixes.size(), turns);
    delete parent;
}

TEST_F(Library, FamiliesWithoutAttackSayWhy) {
    begin();
    QQuickItem* parent = kit::column(nullptr, 0);
    struct Case {
        const char* key;
        const char* line;
    };
    for (const Case c : {Case {"20", "Pas d’exemple d’échange : la manche « Approuver ou refuser ? » en propose des séries écrites "
                                     "pour l’exercice."},
                         Case {"12", "Pas encore d’exemple dans la banque."}}) {
        QQuickItem* card = korvane::screens::family_card(main->bank, QString::fromLatin1(c.key), {}, Mastery {}, parent);
        EXPECT_EQ(test::words(named(card, QStringLiteral("no_example"))->property("text")), QString::fromUtf8(c.line));
        EXPECT_EQ(named(card, QStringLiteral("example")), nullptr);
        EXPECT_EQ(all_named(card, QStringLiteral("entry")).size(), 0);
        EXPECT_TRUE(shows(card, QStringLiteral("RÉFÉRENCES > ") +
                                    main->bank.families.find(QString::fromLatin1(c.key))->refs.join(QStringLiteral(", "))));
    }
    delete parent;
}

// On the shipped bank the cards go well past a window: those below the view wait until the player comes
// near them, by the pointer or the page keys, and the keys alone reach the last one.
TEST_F(Library, CardsFarBelowTheViewWaitUntilTheKeysScrollToThem) {
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start(QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json")));
    main->_show_codex();
    for (int frame = 0; frame < 30; ++frame) QTest::qWait(10);
    auto built = [&] { return family_cards(main->screen); };
    const int families = static_cast<int>(main->bank.families.size());
    ASSERT_GT(families, 6);
    EXPECT_GT(main->codex_pending, 0);
    EXPECT_LT(built(), families) << "every card was built before the player scrolled";
    EXPECT_GE(built(), 1);
    EXPECT_EQ(built() + main->codex_pending, families);

    QElapsedTimer waited;
    waited.start();
    while (main->codex_pending > 0 && waited.elapsed() < 30000) {
        QKeyEvent page(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        main->_on_key(&page);
        QTest::qWait(10);
    }
    EXPECT_EQ(main->codex_pending, 0);
    EXPECT_EQ(built(), families);
}
