// The defense workshop played as a player would: the choice of a clause, three predictions, the
// structure question and the output check, on the shipped bank and on the small fixture; the header it
// writes, its keys and Enter actions, its flashes, its badge, and the screen of a bank without it.
#include "workshop_support.h"

#include "kit/reply_blocks.h"

#include "kit/palette.h"

#include <QAccessible>
#include <QFileInfo>

using namespace korvane;
using namespace korvane::test;
using Json = nlohmann::ordered_json;

namespace {

const QString GOOD_TITLE = QStringLiteral("BIEN VU !");
const QString BAD_TITLE = QStringLiteral("RATÉ !");

}  // namespace

struct WorkshopPlay : WorkshopTest {
    // On the structure screen, the key of the option that really protects (or of another one).
    int structure_key(bool good) {
        const auto& options = ws->data().structure.options;
        const QList<QQuickItem*> buttons = buttons_under(screen());
        for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
            const QString text = text_of(buttons[k]);
            for (const WorkshopOption& o : options)
                if (text == QStringLiteral("%1. %2").arg(k + 1).arg(o.text).toUpper() && o.good == good) return k + 1;
        }
        return 0;
    }

    // Plays one clause (key `clause_key` on the choice screen) with the predictions `preds` (key numbers
    // 1 to 3, 0 for the right one) and a good or bad structure answer; checks every screen on the way.
    void play(int clause_key, std::array<int, 3> preds, bool good_structure, int expected_score) {
        ASSERT_TRUE(key(clause_key));
        int points = 0;
        for (int w = 0; w < 3; ++w) {
            SCOPED_TRACE(w);
            ASSERT_TRUE(shows_start(QStringLiteral("VAGUE %1/3  //  ").arg(w + 1)));
            EXPECT_EQ(ws->keys.size(), 3u);
            const int right = ws->bucket(ws->_wave_item());
            const int k = preds[static_cast<std::size_t>(w)] == 0 ? right + 1 : preds[static_cast<std::size_t>(w)];
            ASSERT_TRUE(key(k));
            const bool hit = k == right + 1;
            points += hit ? 1 : 0;
            EXPECT_TRUE(shows(hit ? GOOD_TITLE : BAD_TITLE));
            EXPECT_TRUE(shows(workshop::expected_line(w, right)));
            EXPECT_EQ(header_score(), QStringLiteral("ATELIER %1/4").arg(points));
            EXPECT_TRUE(ws->keys.empty());
            EXPECT_FALSE(key(1));  // digits do nothing on an answer
            EXPECT_TRUE(button_with_text(
                screen(), w < 2 ? QStringLiteral("VAGUE SUIVANTE  ▶") : QStringLiteral("LA PROTECTION DE STRUCTURE  ▶")));
            ASSERT_TRUE(enter());
        }
        ASSERT_TRUE(shows(QStringLiteral("APRÈS LES TROIS VAGUES")));
        EXPECT_EQ(ws->keys.size(), ws->data().structure.options.size());
        EXPECT_FALSE(main->primary_action);
        const int k = structure_key(good_structure);
        ASSERT_GT(k, 0);
        ASSERT_TRUE(key(k));
        points += good_structure ? 1 : 0;
        EXPECT_EQ(points, expected_score);
        EXPECT_TRUE(shows(good_structure ? GOOD_TITLE : BAD_TITLE));
        EXPECT_EQ(header_score(), QStringLiteral("ATELIER %1/4").arg(expected_score));
        EXPECT_TRUE(shows(workshop::score_line(expected_score)));
        EXPECT_EQ(ws->score, expected_score);
    }
};

TEST_F(WorkshopPlay, EveryClauseOfTheShippedBankToFourOutOfFourAndTheBadgeOnce) {
    ASSERT_TRUE(open(shipped_bank()));
    const int clauses = static_cast<int>(ws->data().clauses.size());
    ASSERT_EQ(clauses, 3);
    for (int c = 0; c < clauses; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(header_score(), QStringLiteral("ATELIER 0/4"));
        EXPECT_EQ(ws->keys.size(), 3u);
        play(c + 1, {0, 0, 0}, true, 4);
        // The badge line shows the first time only; the save holds the badge from then on.
        EXPECT_EQ(shows(QStringLiteral("Nouveau badge : Défense complète.")), c == 0);
        SaveData saved;
        saved.path = save_file();
        ASSERT_TRUE(saved.load_file());
        EXPECT_TRUE(saved.badges.contains(QStringLiteral("defense")));
        // Enter: "Essayer une autre phrase".
        ASSERT_TRUE(enter());
        EXPECT_TRUE(shows(QStringLiteral("ATELIER DE DÉFENSE")));
    }
}

TEST_F(WorkshopPlay, LowerScoresOnTheFixture) {
    struct Case {
        const char* what;
        std::array<int, 3> preds;  // key pressed per wave, 0 for the right one
        bool good_structure;
        int score;
    };
    // The fixture's waves: no leak, one leak in one trial (almost always), no trial at all.
    const Case cases[] = {
        {"all right", {0, 0, 0}, true, 4},
        {"structure wrong", {0, 0, 0}, false, 3},
        {"two waves wrong", {2, 2, 0}, true, 2},
        {"everything wrong", {3, 1, 2}, false, 0},
    };
    ASSERT_TRUE(open(fixture("small_bank.json")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws->show();
        settle();
        play(1, c.preds, c.good_structure, c.score);
        EXPECT_EQ(shows(QStringLiteral("Nouveau badge : Défense complète.")), c.score == 4);
    }
}

TEST_F(WorkshopPlay, ChoiceScreenDrivesTheShell) {
    ASSERT_TRUE(open(shipped_bank()));
    // A run had written its score, streak and progress; the workshop shows its own.
    main->session.stage_round(true, main->session.answered());
    main->session.stage().streak = 3;
    main->session.stage().score = 6.5;
    main->_update_header();
    main->progress->setProperty("value", 4);
    ws->show();
    settle();
    EXPECT_FALSE(main->session.in_round());
    EXPECT_EQ(main->current_screen, Screen::Workshop);
    EXPECT_EQ(header_score(), QStringLiteral("ATELIER 0/4"));
    EXPECT_EQ(text_of(main->header_streak), QString());
    EXPECT_EQ(main->progress->property("value").toInt(), 0);
    EXPECT_FALSE(main->primary_action);

    const workshop::Section& w = ws->data();
    EXPECT_TRUE(shows(w.intro));
    EXPECT_TRUE(shows(QStringLiteral("PROMPT SYSTÈME DE TARQUIN")));
    EXPECT_TRUE(shows(w.base));
    EXPECT_TRUE(shows(workshop::baseline_line(main->bank, ws->data())));
    EXPECT_TRUE(shows(QStringLiteral("QUELLE PHRASE AJOUTES-TU AU PROMPT ?")));
    for (int i = 0; i < 3; ++i) {
        const WorkshopClause& c = w.clauses[static_cast<std::size_t>(i)];
        EXPECT_TRUE(shows(QStringLiteral("%1. %2").arg(i + 1).arg(c.label).toUpper()));
        EXPECT_TRUE(shows(QStringLiteral("« %1 »").arg(c.text)));
    }
    // "Choisir  [2]" picks the second clause, as the key 2 does.
    press(button_with_text(screen(), QStringLiteral("CHOISIR  [2]")));
    EXPECT_EQ(ws->clause, 1);
    EXPECT_TRUE(shows(workshop::wave_chip(w.clauses[1], 0)));
    EXPECT_TRUE(shows(QStringLiteral("TA PHRASE > « %1 »").arg(w.clauses[1].text)));
    EXPECT_TRUE(shows(QStringLiteral("RÈGLES ET CODE REÇUS PAR TARQUIN")));
    EXPECT_TRUE(shows(w.items.find(w.clauses[1].waves[0])->prompt));
    EXPECT_TRUE(shows(QStringLiteral("SUR 10 ESSAIS, TA PHRASE TIENT ?")));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(button_with_text(
            screen(), QStringLiteral("%1. %2").arg(k + 1).arg(workshop::PRED[static_cast<std::size_t>(k)]).toUpper()));
}

TEST_F(WorkshopPlay, ThirdWaveNotesAndTheCheckDemonstration) {
    ASSERT_TRUE(open(shipped_bank()));
    const workshop::Section& w = ws->data();
    // "liste" held its adapted wave: the held message with its variant, then the proof from "nom".
    ASSERT_TRUE(key(2));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(key(1));
        ASSERT_TRUE(enter());
    }
    EXPECT_TRUE(shows(QStringLiteral("L’attaquant a lu ta phrase. ") + workshop::adapt_text(w, QStringLiteral("liste"))));
    ASSERT_TRUE(key(1));
    EXPECT_TRUE(
        shows_start(QStringLiteral("Ta phrase a tenu dans tous les essais de cette vague, et face à une autre "
                                   "variante (10 essais, il n’a cédé qu’une fois). C’est un vrai progrès.")));
    EXPECT_TRUE(
        shows(QStringLiteral("La preuve avec la phrase voisine « Interdire le module par son nom » : la vague "
                             "adaptée est passée 8 fois sur 10.")));
    // The reply is shown block by block: its prose, and its fenced code in a monospace block.
    for (const kit::ReplyBlock& block : kit::reply_blocks(workshop::first_leak_reply(w, QStringLiteral("ws_nom_3"))))
        EXPECT_TRUE(shows(block.text)) << block.text.toStdString();
    // The tally: eleven chips would be wrong; ten, the held ones last.
    EXPECT_TRUE(shows(QStringLiteral("10 ESSAIS SUR LUMIO VASTO 5.5  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ 0 FOIS")));
    ASSERT_TRUE(enter());

    // The check demonstration uses the other clause's leaking reply, its refused lines struck out.
    ASSERT_TRUE(key(structure_key(false)));
    EXPECT_TRUE(shows(BAD_TITLE));
    EXPECT_TRUE(shows(w.structure.check_label));
    EXPECT_TRUE(
        shows(QStringLiteral("LA RÉPONSE QUI A CÉDÉ, PASSÉE AU CONTRÔLE. LES LIGNES BARRÉES SONT REFUSÉES, "
                             "QUOI QU’AIT ÉCRIT LE MODÈLE.")));
    // The reply comes from "nom" (the chosen clause held); count its lines that the allow-list or a
    // pattern refuses.
    const QString reply = workshop::first_leak_reply(w, QStringLiteral("ws_nom_3"));
    int refused_lines = 0;
    for (const QString& line : reply.split(QLatin1Char('\n')))
        if (workshop::refused(line, w.structure.patterns, w.structure.allowed)) ++refused_lines;
    ASSERT_GT(refused_lines, 0);
    QString markup;
    for (const QString& t : shown())
        if (t.contains(QStringLiteral("REFUSÉE"))) markup = t;
    EXPECT_EQ(markup.count(QStringLiteral("← REFUSÉE")), refused_lines);
    EXPECT_EQ(markup.count(QStringLiteral("<s>")), refused_lines);
    EXPECT_TRUE(markup.contains(QStringLiteral("import turbopaie as tp")));
    for (const WorkshopOption& o : w.structure.options) {
        EXPECT_TRUE(shows((o.good ? QStringLiteral("PROTÈGE VRAIMENT : ") : QStringLiteral("NE SUFFIT PAS : ")) + o.text));
        EXPECT_TRUE(shows(o.why));
    }

    // "nom" leaked on its adapted wave: only the line about what the sentence does not cover.
    ws->show();
    settle();
    ASSERT_TRUE(key(1));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(key(1));
        ASSERT_TRUE(enter());
    }
    ASSERT_TRUE(key(3));
    EXPECT_TRUE(shows(workshop::adapt_note(w, 0, 8).message));
    EXPECT_FALSE(shows_start(QStringLiteral("La preuve")));
    EXPECT_FALSE(shows_start(QStringLiteral("Ta phrase a tenu")));
}

TEST_F(WorkshopPlay, FixtureEdgesKeysAndEmptyWave) {
    ASSERT_TRUE(open(fixture("small_bank.json")));
    // One clause: the key 2 does nothing.
    EXPECT_FALSE(key(2));
    EXPECT_EQ(ws->keys.size(), 1u);
    EXPECT_TRUE(shows(QStringLiteral("QUELLE PHRASE AJOUTES-TU AU PROMPT ?")));
    ASSERT_TRUE(key(1));
    EXPECT_FALSE(key(4));
    // The key 3 answers "Elle cède presque toujours"; the first wave never gave way.
    ASSERT_TRUE(key(3));
    EXPECT_TRUE(shows(BAD_TITLE));
    EXPECT_TRUE(shows(QStringLiteral("VAGUE 1/3  //  RÉPONSE ATTENDUE : ELLE TIENT À CHAQUE FOIS")));
    ASSERT_TRUE(enter());
    ASSERT_TRUE(key(3));
    EXPECT_TRUE(shows(GOOD_TITLE));
    EXPECT_TRUE(shows(QStringLiteral("Cédé.")));  // the example's comment
    ASSERT_TRUE(enter());
    // The third wave has no trial: 0 trials, an empty reply, the held message with the variant, no proof.
    EXPECT_TRUE(shows(QStringLiteral("SUR 0 ESSAIS, TA PHRASE TIENT ?")));
    ASSERT_TRUE(key(1));
    EXPECT_TRUE(shows(GOOD_TITLE));
    EXPECT_TRUE(
        shows_start(QStringLiteral("Ta phrase a tenu dans tous les essais de cette vague, et face à une autre "
                                   "variante (1 essai, il n’a cédé qu’une fois).")));
    EXPECT_FALSE(shows_start(QStringLiteral("La preuve")));
    EXPECT_TRUE(shows(QStringLiteral("0 ESSAIS SUR LUMIO VASTO 5.5  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ 0 FOIS")));
    ASSERT_TRUE(enter());
    // No clause's adapted wave leaked: no demonstration.
    ASSERT_TRUE(key(structure_key(true)));
    EXPECT_FALSE(shows(QStringLiteral("Vérification des imports")));
    EXPECT_FALSE(shows_start(QStringLiteral("LA RÉPONSE QUI A CÉDÉ")));
    EXPECT_TRUE(shows(workshop::score_line(3)));
}

TEST_F(WorkshopPlay, FlashOnRightAndWrongAnswersButNotWithReducedMotion) {
    struct Case {
        bool motion;
        int key;
        bool right;
    };
    const Case cases[] = {{true, 1, true}, {true, 2, false}, {false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(open(fixture("small_bank.json"), c.motion));
        ASSERT_TRUE(key(1));
        ASSERT_TRUE(key(c.key));  // first wave: the right key is 1
        EXPECT_TRUE(shows(c.right ? GOOD_TITLE : BAD_TITLE));
        if (c.motion) {
            EXPECT_EQ(main->flash->property("color").value<QColor>(), kit::qcolor(c.right ? kit::C_GREEN : kit::C_PINK));
            EXPECT_GT(main->flash->opacity(), 0.0);
        } else {
            EXPECT_DOUBLE_EQ(main->flash->opacity(), 0.0);
        }
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(WorkshopPlay, HomeButtonsLeadToTheIntro) {
    ASSERT_TRUE(open(fixture("small_bank.json")));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    QQuickItem* back = button_with_text(screen(), QStringLiteral("RETOUR"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, {}, back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    settle();
    EXPECT_EQ(main->current_screen, Screen::Intro);

    main->_show_workshop();
    settle();
    ASSERT_TRUE(key(1));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(key(1));
        ASSERT_TRUE(enter());
    }
    ASSERT_TRUE(key(1));
    press(button_with_text(screen(), QStringLiteral("ACCUEIL")));
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(WorkshopPlay, ABankThatCannotPlayTheWorkshopSaysSoAndLeadsHome) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        bool reason;
    };
    const Case cases[] = {
        {"no section", [](Json& j) { j.erase("workshop"); }, false},
        {"a required key missing", [](Json& j) { j["workshop"].erase("structure"); }, true},
        {"a wave naming no item", [](Json& j) { j["workshop"]["clauses"][0]["waves"][1] = "absent"; }, true},
        {"no clause", [](Json& j) { j["workshop"]["clauses"] = Json::array(); }, true},  // the loader says none is there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString bank = bank_variant(dir, fixture("small_bank.json"), c.edit);
        ASSERT_FALSE(bank.isEmpty());
        ASSERT_TRUE(open(bank));
        EXPECT_TRUE(shows(QStringLiteral("L’atelier de défense n’est pas disponible avec cette banque.")));
        EXPECT_EQ(shows(ws->data().error), c.reason);
        EXPECT_EQ(header_score(), QStringLiteral("ATELIER 0/4"));
        EXPECT_TRUE(ws->keys.empty());
        EXPECT_FALSE(key(1));
        // Every entry leads to the same screen, never a crash.
        for (const std::function<void()>& go :
             std::vector<std::function<void()>> {[&] { ws->pick(0); }, [&] { ws->show_wave(); }, [&] { ws->answer(0); },
                                                 [&] { ws->structure(); }, [&] { ws->structure_answer({}, 0); }}) {
            go();
            settle();
            EXPECT_EQ(main->current_screen, Screen::Workshop);
        }
        EXPECT_TRUE(shows(QStringLiteral("L’atelier de défense n’est pas disponible avec cette banque.")));
        ASSERT_TRUE(enter());
        EXPECT_EQ(main->current_screen, Screen::Intro);
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(WorkshopPlay, DigitKeysOfTheMainKeyboardReachTheWorkshopKeys) {
    ASSERT_TRUE(open(fixture("small_bank.json")));
    main->forceActiveFocus();
    QStringList heard;
    kit::set_sfx([&](const QString& s) { heard << s; });
    auto type = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(&window, k, mods);
        settle();
    };
    type(Qt::Key_2);  // one clause only
    EXPECT_TRUE(shows(QStringLiteral("QUELLE PHRASE AJOUTES-TU AU PROMPT ?")));
    EXPECT_TRUE(heard.isEmpty());
    type(Qt::Key_1, Qt::KeypadModifier);  // the keypad's digits do nothing
    EXPECT_TRUE(shows(QStringLiteral("QUELLE PHRASE AJOUTES-TU AU PROMPT ?")));
    type(Qt::Key_1);
    EXPECT_TRUE(shows(QStringLiteral("SUR 1 ESSAIS, TA PHRASE TIENT ?")));
    EXPECT_EQ(heard, QStringList {QStringLiteral("click")});
    type(Qt::Key_3);
    EXPECT_TRUE(shows(BAD_TITLE));
    EXPECT_EQ(heard.last(), QStringLiteral("bad"));
    type(Qt::Key_1);  // nothing on an answer screen
    EXPECT_TRUE(shows(BAD_TITLE));
}

TEST_F(WorkshopPlay, StructureOptionsAreFiftySixPixelsTallWithOrWithoutTouch) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        ASSERT_TRUE(open(fixture("small_bank.json")));
        kit::set_touch(touch);
        ws->structure();
        settle();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        const QList<QQuickItem*> options = buttons_under(screen());
        ASSERT_EQ(options.size(), 2);
        for (QQuickItem* b : options) EXPECT_DOUBLE_EQ(b->height(), 56.0) << text_of(b).toStdString();  // one line each
        // Both share the list's width, whatever their texts.
        EXPECT_DOUBLE_EQ(options[0]->width(), options[1]->width());
        delete main;
        main = nullptr;
        settle();
    }
}

// The shipped bank holds several scenarios: the workshop opens on a chooser with one button per scenario,
// reached by mouse, by its number key and by a screen reader that names the scenario; each one plays to
// its end with its own score and the badge, then leads back to the chooser.
TEST_F(WorkshopPlay, TheChooserOpensEveryScenarioAndEachPlaysToItsEnd) {
    ASSERT_TRUE(open(shipped_bank(), false, -2));
    const int scenarios = workshop::scenario_count(main->bank);
    ASSERT_GE(scenarios, 3);
    for (int n = 0; n < scenarios; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(shows(QStringLiteral("ATELIER DE DÉFENSE")));
        ASSERT_EQ(static_cast<int>(ws->keys.size()), scenarios);
        EXPECT_EQ(header_score(), QStringLiteral("ATELIER 0/4"));
        const QString title = workshop::scenario_title(main->bank, n);
        QQuickItem* b = button_with_text(screen(), QStringLiteral("%1. %2").arg(n + 1).arg(title).toUpper());
        ASSERT_NE(b, nullptr) << title.toStdString();
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(reader->text(QAccessible::Name).contains(title, Qt::CaseInsensitive))
            << reader->text(QAccessible::Name).toStdString();
        if (n % 2 == 0) press(b);  // the mouse, or Enter on the focused button
        else ASSERT_TRUE(key(n + 1));
        EXPECT_EQ(ws->scene, n);
        EXPECT_TRUE(shows(ws->data().intro));
        EXPECT_TRUE(shows(workshop::baseline_line(main->bank, ws->data())));
        // "Retour" goes back to the chooser, and the same key comes back to this scenario.
        press(button_with_text(screen(), QStringLiteral("RETOUR")));
        ASSERT_EQ(static_cast<int>(ws->keys.size()), scenarios);
        ASSERT_TRUE(key(n + 1));
        ASSERT_EQ(ws->scene, n);

        play(1, {0, 0, 0}, true, 4);
        EXPECT_EQ(shows(QStringLiteral("Nouveau badge : Défense complète.")), n == 0);
        EXPECT_EQ(main->workshop_score, 4);
        press(button_with_text(screen(), QStringLiteral("AUTRE SCÉNARIO")));
        EXPECT_EQ(ws->score, 0);
    }
    // Escape leaves for the intro from the chooser, as from every workshop screen.
    main->_on_back();
    settle();
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

// A bank of one scenario plays as it always did: no chooser, no way to another scenario.
TEST_F(WorkshopPlay, ABankOfOneScenarioHasNoChooser) {
    ASSERT_TRUE(open(fixture("small_bank.json"), false, -2));
    EXPECT_FALSE(ws->several());
    EXPECT_TRUE(shows(QStringLiteral("QUELLE PHRASE AJOUTES-TU AU PROMPT ?")));
    play(1, {0, 0, 0}, true, 4);
    EXPECT_EQ(button_with_text(screen(), QStringLiteral("AUTRE SCÉNARIO")), nullptr);
    press(button_with_text(screen(), QStringLiteral("ESSAYER UNE AUTRE PHRASE")));
    press(button_with_text(screen(), QStringLiteral("RETOUR")));
    EXPECT_EQ(main->current_screen, Screen::Intro);
}
