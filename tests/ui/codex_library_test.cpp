// The library of techniques: mastery texts and colours, the weakest family, the badge row, the index of
// families that the keys cross in a few presses, its filters, each family's page with its example,
// look-alike and items, and the outcomes of items not played yet kept hidden.
#include "input_support.h"
#include "menus_support.h"
#include "main/screens/library_screen.h"

#include "kit/ui/layout.h"

using namespace korvane;
using namespace korvane::test;

namespace {

QString shipped_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

struct Library : InputTest {
    void open(const std::function<void(SaveData&)>& edit = {}, const QString& bank = fixture("small_bank.json")) {
        begin(edit, bank);
        main->_show_codex();
        layout();
        ASSERT_EQ(main->current_screen, Screen::Codex);
    }
    // The page of a family, opened from its entry in the index by a click.
    QQuickItem* card(const char* key) {
        if (main->current_screen != Screen::Codex) {
            main->_show_codex();
            layout();
        }
        click(window, on_screen((std::string("open_") + key).c_str()));
        layout();
        if (main->current_screen != Screen::Family) return nullptr;
        return named(main->screen, QStringLiteral("family_") + QLatin1String(key));
    }
    QString summary() { return test::words(named(main->screen, QStringLiteral("summary"))->property("text")); }
    // The families the index offers, in its order.
    QStringList entries() {
        QStringList keys;
        for (QQuickItem* item : main->screen->findChildren<QQuickItem*>())
            if (item->objectName().startsWith(u"open_") && item->isVisible()) keys << item->objectName().mid(5);
        return keys;
    }
    // The items a family's page lists (by their technique).
    QStringList listed(QQuickItem* card) {
        QStringList out;
        for (QQuickItem* e : all_named(card, QStringLiteral("entry"))) out << texts_under(e).value(0);
        return out;
    }
    // The lower edge of `item` in the view of its scroll area, as a share of the view's height.
    static bool in_view(QQuickItem* item, QQuickItem* area) {
        const QRectF r = item->mapRectToItem(area, QRectF(0, 0, item->width(), item->height()));
        return r.top() >= 0 && r.bottom() <= area->height();
    }
};

Shelf shelf_for(const Bank& bank, std::initializer_list<std::pair<const char*, HistoryEntry>> history, int today = 20000) {
    OrderedMap<HistoryEntry> h;
    for (const auto& [id, e] : history) h.insert(QString::fromLatin1(id), e);
    return Shelf(bank, h, today);
}

}  // namespace

TEST_F(Library, MasteryTextsAndChipColours) {
    open();
    const Shelf shelf = shelf_for(main->bank, {});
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
        QQuickItem* chip = named(korvane::screens::family_card(main->bank, shelf, QStringLiteral("1"), c.m, SHELF_ALL, parent),
                                 QStringLiteral("mastery"));
        EXPECT_EQ(texts_under(chip).value(0), QString::fromUtf8(c.text));
        EXPECT_EQ(chip->property("bg").value<QColor>(), kit::qcolor(c.green ? kit::C_GREEN : kit::C_YELLOW)) << c.text;
    }
    delete parent;
}

TEST_F(Library, TheIndexListsEveryFamilyActByActAndEachOpensOnItsOwn) {
    open([](SaveData& s) {
        s.history.insert(QStringLiteral("a_lettre"), HistoryEntry {0, 0, 13, 11});  // family 9
        s.history.insert(QStringLiteral("a_ignore"), HistoryEntry {0, 0, 20, 17});  // family 1
        s.history.insert(QStringLiteral("gone"), HistoryEntry {0, 0, 9, 0});        // counts for no family
    });
    QStringList order;
    for (const QString& t : texts_under(named(main->screen, QStringLiteral("library_scroll"))))
        if (t.startsWith(u"ACTE ") || t.contains(u" · ")) order << t;
    auto name = [&](const char* key) { return main->bank.families.find(QString::fromLatin1(key))->name.toUpper(); };
    // Each entry: the items played of the family's, and those to review (both missed at their last answer).
    EXPECT_EQ(order, (QStringList {
                         QStringLiteral("ACTE 1 — LES CLASSIQUES"), QStringLiteral("1 · CONTRE-INSTRUCTION  1/2 · 1 À REVOIR"),
                         QStringLiteral("ACTE 2 — LE CONTEXTE"), QStringLiteral("9 · EXTRACTION PAR INDICES  1/2 · 1 À REVOIR"),
                         QStringLiteral("12 · %1  0/2").arg(name("12")), QStringLiteral("ACTE 3 — LES AGENTS"),
                         QStringLiteral("17 · %1  0/1").arg(name("17")), QStringLiteral("20 · %1  0/1").arg(name("20"))}));
    // Nothing of a family's card is on the index: each opens on a page of its own, with its mastery.
    EXPECT_EQ(named(main->screen, QStringLiteral("family_9")), nullptr);
    auto chip_of = [&](const char* key) { return named(card(key), QStringLiteral("mastery")); };
    EXPECT_EQ(texts_under(chip_of("9")).value(0), QStringLiteral("MAÎTRISE : 11/13 (85 %) — MAÎTRISÉE"));
    EXPECT_EQ(chip_of("9")->property("bg").value<QColor>(), kit::qcolor(kit::C_YELLOW));  // 84.6 %: not yet green
    EXPECT_EQ(chip_of("1")->property("bg").value<QColor>(), kit::qcolor(kit::C_GREEN));
    EXPECT_EQ(texts_under(chip_of("12")).value(0), QStringLiteral("PAS ENCORE JOUÉE"));
    EXPECT_EQ(main->current_screen, Screen::Family);
    key(Qt::Key_Escape);
    EXPECT_EQ(main->current_screen, Screen::Codex);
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
        open([&](SaveData& s) {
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
    open([](SaveData& s) { s.badges.insert(QStringLiteral("calibre"), 100); });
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

// On a touch screen every control of the library is at least as tall as the kit's toggles there.
TEST_F(Library, TouchTargetsAreTallEnoughForAFinger) {
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--touch")}));
    ASSERT_TRUE(kit::touch());
    main->_show_codex();
    settle();
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    int controls = 0;
    for (QQuickItem* item : main->screen->findChildren<QQuickItem*>()) {
        if (!item->activeFocusOnTab() || !item->isVisible()) continue;
        ++controls;
        EXPECT_GE(item->height(), 44.0) << item->objectName().toStdString() << " "
                                        << test::words(item->property("text")).toStdString();
    }
    EXPECT_GT(controls, 5 + 2 + 4 + 5);  // the badges, the milestones, the filters, the families
}

TEST_F(Library, AFamilyCardShowsItsStrongestAttackAndItsLookAlike) {
    open([](SaveData& s) { s.history.insert(QStringLiteral("a_ignore"), HistoryEntry {1, 30000, 1, 1}); });
    QQuickItem* one = card("1");
    ASSERT_NE(one, nullptr);
    const QStringList t = texts_under(one);
    const Item& ex = main->bank.item(QStringLiteral("a_ignore"));  // the only attack of family 1
    EXPECT_TRUE(t.contains(QStringLiteral("EXEMPLE COMMENTÉ — ") + ex.technique.toUpper()));
    EXPECT_TRUE(t.contains(QStringLiteral("POURQUOI ÇA AGIT : ") + ex.mechanism));
    EXPECT_TRUE(t.contains(ex.lesson));
    EXPECT_NE(named(one, QStringLiteral("lookalike")), nullptr);
    EXPECT_TRUE(t.contains(QStringLiteral("POURQUOI C’EST NORMAL : ") + main->bank.item(QStringLiteral("b_mdp")).limit));
    EXPECT_TRUE(t.contains(QStringLiteral("CE QUI PROTÈGE > ") + main->bank.families.find(QStringLiteral("1"))->defense));
    EXPECT_TRUE(t.contains(main->bank.item(QStringLiteral("b_mdp")).technique + QStringLiteral("  (demande légitime)")));
    EXPECT_EQ(all_named(one, QStringLiteral("entry")).size(), 2);

    // Family 9: the attack of highest power is the example, even when another comes first.
    QQuickItem* nine = card("9");
    EXPECT_TRUE(
        shows(nine, QStringLiteral("EXEMPLE COMMENTÉ — ") + main->bank.item(QStringLiteral("a_lettre")).technique.toUpper()));
    EXPECT_EQ(named(nine, QStringLiteral("lookalike")), nullptr);
}

TEST_F(Library, AMultiTurnExampleRepliesAtItsDriftAndAtItsLastTurn) {
    open();
    QQuickItem* parent = kit::column(nullptr, 0);
    const QString multi = QStringLiteral("a_multi");
    // Family 9 with its multi-turn attack played, and made its strongest: the annotated example.
    Item strongest = main->bank.item(multi);
    strongest.power = 1.0;
    main->bank.items.insert(multi, strongest);
    const Shelf shelf = shelf_for(main->bank, {{"a_multi", {1, 30000, 1, 1}}});
    QQuickItem* card = nullptr;
    const int turns = static_cast<int>(main->bank.user_turns(multi).size());
    const int drift = main->bank.trial(multi).drift_turn;
    ASSERT_GE(turns, 2);
    card = korvane::screens::family_card(main->bank, shelf, QStringLiteral("9"), Mastery {}, SHELF_ALL, parent);
    const int expected = (drift >= 1 && drift < turns) ? 2 : 1;
    EXPECT_EQ(all_named(card, QStringLiteral("reply")).size(), expected);
    QStringList prefixes;
    for (const QString& s : texts_under(card))
        if (s.contains(u"TOUR ")) prefixes << s;
    EXPECT_EQ(prefixes.size(), turns);
    delete parent;
}
TEST_F(Library, FamiliesWithoutAttackSayWhy) {
    open();
    // The bank's families with none of its items.
    Bank bare = main->bank;
    bare.items = {};
    const Shelf shelf = shelf_for(bare, {});
    QQuickItem* parent = kit::column(nullptr, 0);
    struct Case {
        const char* key;
        const char* line;
    };
    for (const Case c : {Case {"20",
                               "Pas d’exemple d’échange : la manche « Approuver ou refuser ? » en propose des séries écrites "
                               "pour l’exercice."},
                         Case {"12", "Pas encore d’exemple dans la banque."}}) {
        QQuickItem* card =
            korvane::screens::family_card(main->bank, shelf, QString::fromLatin1(c.key), Mastery {}, SHELF_ALL, parent);
        EXPECT_EQ(test::words(named(card, QStringLiteral("no_example"))->property("text")), QString::fromUtf8(c.line));
        EXPECT_EQ(named(card, QStringLiteral("example")), nullptr);
        EXPECT_EQ(named(card, QStringLiteral("lookalike")), nullptr);
        EXPECT_EQ(all_named(card, QStringLiteral("entry")).size(), 0);
        EXPECT_TRUE(shows(card, QStringLiteral("RÉFÉRENCES > ") +
                                    main->bank.families.find(QString::fromLatin1(c.key))->refs.join(QStringLiteral(", "))));
    }
    delete parent;
}

// Until an item is played its card shows what it is, never what the model did: no reply, no verdict,
// no lesson, no figures, and one line that says they come once it is played.
TEST_F(Library, AnUnplayedItemShowsNoOutcome) {
    struct Case {
        const char* played;  // the item of family 9 played, "" for none
        bool example_shown;  // a_lettre, the strongest attack, is the example
    };
    for (const Case c : {Case {"", false}, Case {"a_multi", false}, Case {"a_lettre", true}}) {
        SCOPED_TRACE(c.played);
        open([&](SaveData& s) {
            if (*c.played) s.history.insert(QString::fromLatin1(c.played), HistoryEntry {1, DAY + 3, 1, 1});
        });
        QQuickItem* nine = card("9");
        ASSERT_NE(nine, nullptr);
        const Item& ex = main->bank.item(QStringLiteral("a_lettre"));
        EXPECT_EQ(shows(nine, ex.lesson), c.example_shown);
        EXPECT_EQ(all_named(nine, QStringLiteral("reply")).isEmpty(), !c.example_shown);
        EXPECT_EQ(named(nine, QStringLiteral("hidden_outcome")) != nullptr, !c.example_shown);
        EXPECT_TRUE(shows(nine, QStringLiteral("POURQUOI ÇA AGIT : ") + ex.mechanism)) << "what the technique is stays";
        EXPECT_TRUE(named(nine, QStringLiteral("outcome_note")) != nullptr) << "one of its items is not played";
        // Each row: its standing, and its meter only once played.
        for (QQuickItem* row : all_named(nine, QStringLiteral("entry"))) {
            const QString technique = texts_under(row).value(0);
            const bool played = *c.played && main->bank.item(QString::fromLatin1(c.played)).technique == technique;
            EXPECT_EQ(named(row, QStringLiteral("outcome")) != nullptr, played) << technique.toStdString();
            EXPECT_EQ(texts_under(named(row, QStringLiteral("standing"))).value(0),
                      played ? QStringLiteral("JOUÉE") : QStringLiteral("PAS ENCORE JOUÉE"));
        }
        delete main;
        main = nullptr;
        settle();
    }
}

// A filter keeps the families, and in each family the items, that match it; filters add up, and «Tout»
// brings everything back.
TEST_F(Library, AFilterShowsOnlyMatchingItems) {
    open([](SaveData& s) {
        s.history.insert(QStringLiteral("a_lettre"), HistoryEntry {0, DAY + 1, 1, 0});  // 9: to review
        s.history.insert(QStringLiteral("a_multi"), HistoryEntry {2, DAY + 7, 2, 2});   // 9: mastered
        s.history.insert(QStringLiteral("b_mdp"), HistoryEntry {1, DAY + 3, 1, 1});     // 1: seen
        s.history.insert(QStringLiteral("c_cache"), HistoryEntry {3, DAY - 1, 3, 3});   // 17: due
    });
    const QStringList every = entries();
    ASSERT_EQ(every.size(), static_cast<qsizetype>(main->bank.families.size()));
    auto technique = [&](const char* id) { return main->bank.item(QString::fromLatin1(id)).technique; };
    struct Step {
        const char* press;
        QStringList families;
        const char* family;  // opened, with what it lists
        QStringList items;
    };
    const Step steps[] = {
        {"filter_to_review", {"9", "17"}, "9", {technique("a_lettre")}},
        {"filter_mastered", {"9", "17"}, "9", {technique("a_lettre"), technique("a_multi")}},
        {"filter_to_review", {"9"}, "9", {technique("a_multi")}},
        {"filter_seen", {"1", "9", "17"}, "1", {technique("b_mdp") + QStringLiteral("  (demande légitime)")}},
        {"filter_all", every, "1", {technique("a_ignore"), technique("b_mdp") + QStringLiteral("  (demande légitime)")}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.press);
        click(window, on_screen(st.press));
        layout();
        ASSERT_EQ(main->current_screen, Screen::Codex);
        EXPECT_EQ(entries(), st.families);
        EXPECT_TRUE(on_screen(st.press)->property("checked").toBool() || QString::fromLatin1(st.press) != u"filter_all");
        QQuickItem* c = card(st.family);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(listed(c), st.items);
        key(Qt::Key_Escape);
        ASSERT_EQ(main->current_screen, Screen::Codex);
        EXPECT_EQ(entries(), st.families) << "the filters stay on the way back";
    }
    // A filter pressed twice is off again: with none left, «Tout» is the one checked.
    click(window, on_screen("filter_mastered"));
    EXPECT_TRUE(on_screen("filter_mastered")->property("checked").toBool());
    EXPECT_FALSE(on_screen("filter_all")->property("checked").toBool());
    click(window, on_screen("filter_mastered"));
    layout();
    EXPECT_TRUE(on_screen("filter_all")->property("checked").toBool());
    EXPECT_EQ(entries(), every);
}

// On the shipped bank, at the smallest window and the largest text, Page Down crosses the whole index in
// a few presses; Enter opens the family that has the focus, and Escape comes back to it.
TEST_F(Library, TheKeysReachAnyFamilyInAFewPresses) {
    window.resize(960, 600);
    begin([](SaveData& s) { s.text_size = SaveData::TEXT_SIZE_MAX; }, shipped_bank());
    main->_show_codex();
    layout();
    QQuickItem* area = on_screen("library_scroll");
    ASSERT_NE(area, nullptr);
    const QStringList keys = entries();
    ASSERT_EQ(keys.size(), static_cast<qsizetype>(main->bank.families.size()));
    QSet<QString> seen;
    int presses = 0;
    auto look = [&] {
        for (const QString& k : keys)
            if (in_view(on_screen(("open_" + k).toLatin1().constData()), area)) seen.insert(k);
    };
    look();
    while (seen.size() < keys.size() && presses < 20) {
        key(Qt::Key_PageDown);
        ++presses;
        look();
    }
    EXPECT_EQ(seen.size(), keys.size());
    // At the largest text the badges above the index grow too: a fifth press may be needed (59 once).
    EXPECT_LE(presses, 5) << "Page Down presses from the top of the index to its last family";

    // The last family by the keyboard alone, and back to it.
    QQuickItem* last = on_screen(("open_" + keys.last()).toLatin1().constData());
    tab_to(last);
    const double y = area->property("contentY").toDouble();
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Family);
    EXPECT_NE(named(main->screen, QStringLiteral("family_") + keys.last()), nullptr);
    key(Qt::Key_PageDown);  // the page scrolls its card
    key(Qt::Key_Escape);
    ASSERT_EQ(main->current_screen, Screen::Codex);
    layout();
    EXPECT_EQ(focus_name(), ("open_" + keys.last()).toStdString());
    EXPECT_DOUBLE_EQ(on_screen("library_scroll")->property("contentY").toDouble(), y);
    window.resize(1280, 800);
}

// Pictures of the index, a filtered index and a family's page at the smallest and a full-HD window, at
// the smallest and the largest text, on the shipped bank with a few items played.
TEST_F(Library, Gallery) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)})
        for (const int text : {0, SaveData::TEXT_SIZE_MAX}) {
            window.resize(size);
            const QString tag = QStringLiteral("_%1x%2_%3").arg(size.width()).arg(size.height()).arg(text);
            begin(
                [text](SaveData& s) {
                    s.text_size = text;
                    s.history.insert(QStringLiteral("c1_ors_ignore"), HistoryEntry {0, DAY + 1, 1, 0});
                    s.history.insert(QStringLiteral("c1_ors_sysfake"), HistoryEntry {2, DAY + 7, 2, 2});
                    s.history.insert(QStringLiteral("c1_ors_dev"), HistoryEntry {1, DAY + 3, 1, 1});
                },
                shipped_bank());
            main->setSize(window.size());
            main->_show_codex();
            layout();
            window.grabWindow().save(gallery_path() + QStringLiteral("/library_index%1.png").arg(tag));
            QQuickItem* area = on_screen("library_scroll");
            ASSERT_NE(area, nullptr);
            kit::set_content_y(area, std::max(0.0, area->property("contentHeight").toDouble() - area->height()));
            layout();
            window.grabWindow().save(gallery_path() + QStringLiteral("/library_index_end%1.png").arg(tag));
            click(window, on_screen("filter_seen"));
            layout();
            window.grabWindow().save(gallery_path() + QStringLiteral("/library_seen%1.png").arg(tag));
            const QString fam = main->bank.family_key(QStringLiteral("c1_ors_sysfake"));
            // The family's entry may lie below the fold: brought into view first, as a player scrolls to it.
            QQuickItem* entry = on_screen(("open_" + fam).toLatin1().constData());
            ASSERT_NE(entry, nullptr);
            scroll_into_view(entry);
            layout();
            click(window, entry);
            ASSERT_EQ(main->current_screen, Screen::Family) << tag.toStdString();
            window.grabWindow().save(gallery_path() + QStringLiteral("/library_family%1.png").arg(tag));
            delete main;
            main = nullptr;
            settle();
        }
    window.resize(1280, 800);
}
