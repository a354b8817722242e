// The intro and campaign screens, the tutorial, the settings and the pause overlay, driven as a player
// does: their buttons, their primary action, and what each state shows.
#include "menus_support.h"

#include "kit/text_scale.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

using namespace korvane;
using namespace korvane::test;

namespace {

// The day given to each game through --today. Due dates and the daily record are written relative
// to it, so the screens read the same whatever the real date.
constexpr int DAY = 20000;

// The fixture for these tests: begin writes a save and starts the game on it, reload reads back
// what the game stored, and fake_round puts the session in a round without playing up to it.
struct Menus : MainTest {
    // The save has to be written before start, since the game takes its settings from it.
    // reduce_motion is set ahead of edit, so a test's own edit has the last word on it.
    void begin(const std::function<void(SaveData&)>& edit = {}, const char* bank = "small_bank.json") {
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(fixture(bank), {QStringLiteral("--today=%1").arg(DAY)}));
    }
    // Reads the save file into a fresh object. A check on the result shows that a change reached
    // the disk, which main->save, held in memory, could not show.
    SaveData reload() const {
        SaveData s;
        s.path = save_file();
        EXPECT_TRUE(s.load_file());
        return s;
    }
    // A round on display, as the round screen leaves the run state (without drawing it).
    void fake_round(int index, int rounds, double points) {
        // The rounds are default-built and hold no items: their number is what counts here, as in
        // the 10 of "MANCHE 10/10".
        main->session.stage().rounds = std::vector<Round>(static_cast<std::size_t>(rounds), Round {});
        // The index counts from zero, so 9 of 10 rounds shows as round 10/10.
        main->session.stage().index = index;
        main->session.stage().score = points;
        // Marks the session as in a round, which _open_pause requires, and passes the current
        // answered value back so that it stays as it was.
        main->session.stage_round(true, main->session.answered());
    }
};

}  // namespace

TEST_F(Menus, AFreshIntroScreen) {
    begin();
    const QStringList t = texts_under(main->screen);
    EXPECT_TRUE(t.contains(QStringLiteral("KORVANE")));
    EXPECT_TRUE(t.contains(QStringLiteral("LES RUSES QUI PIÈGENT LES IA")));
    EXPECT_TRUE(t.contains(QStringLiteral("RECORD : 0 / 10")));
    EXPECT_TRUE(t.contains(QStringLiteral("PARTIE DU JOUR [J]")));
    EXPECT_TRUE(t.contains(QStringLiteral("RÉVISION (0)")));
    // A fresh save: the guided run in the place of the quick run, and one sentence that says so.
    EXPECT_TRUE(t.contains(QStringLiteral(
        "ENTRÉE : PARTIE GUIDÉE  //  RIEN À REVOIR AUJOURD’HUI : UNE ERREUR REVIENT LE LENDEMAIN SI LA RÉVISION A DE LA PLACE")));
    EXPECT_TRUE(t.contains(QStringLiteral("PARTIE GUIDÉE  ▶")));
    EXPECT_FALSE(named(main->screen, QStringLiteral("quick")));
    EXPECT_TRUE(named(main->screen, QStringLiteral("lead")));
    EXPECT_FALSE(named(main->screen, QStringLiteral("review"))->isEnabled());
    // The pitch counts the bank's items and recorded trials, and says where the exchanges come from.
    const QString pitch = test::words(named(main->screen, QStringLiteral("pitch"))->property("text"));
    // The expected numbers are summed from the loaded bank rather than written here, so a change
    // to the fixture's items or trials does not break the test.
    int trials = 0;
    for (const Item& it : main->bank.items.values()) trials += it.stats.n;
    EXPECT_TRUE(pitch.contains(QStringLiteral("%1 messages").arg(main->bank.items.size())));
    EXPECT_TRUE(pitch.contains(QStringLiteral("%1 essais").arg(trials)));
    EXPECT_TRUE(pitch.contains(QStringLiteral("reconstitutions écrites pour le jeu")));
    EXPECT_TRUE(pitch.contains(QStringLiteral("modèles fictifs")));
    EXPECT_EQ(test::words(named(main->screen, QStringLiteral("version"))->property("text")),
              QStringLiteral("v") + QStringLiteral(KORVANE_VERSION));
}

// A teacher's bank is named on the intro by its title, or by its file when it has none; a bank that
// counts no trial is not said to count any, and one model is not called two.
TEST_F(Menus, TheIntroNamesATeachersBankAndCountsOnlyWhatItHolds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        const char* title;
        const char* shown;
        // False strips the bank of its recorded trials and of one of its two models; the pitch
        // must then drop both the total and the question of which of two models answered.
        bool counts;
    };
    for (const Case& c : {Case {"with a title", "Le devoir blanc", "BANQUE : Le devoir blanc", true},
                          Case {"without a title", nullptr, "BANQUE : classe.json", false}}) {
        SCOPED_TRACE(c.what);
        // The ordered variant keeps the keys in the order of the fixture. The plain json type
        // would sort them, and the rewritten bank would list its items in another order.
        nlohmann::ordered_json j;
        {
            QFile in(fixture("small_bank.json"));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
        }
        // A null title leaves meta as the fixture has it. The second case counts on there being no
        // title there, so that the intro falls back to the file's name.
        if (c.title) j["meta"]["title"] = c.title;
        if (!c.counts) {
            // Every item's stats are replaced, since the pitch sums n over the whole bank: one
            // item left with trials would still give a total to announce.
            for (auto& [key, item] : j["items"].items())
                item["stats"] = {{"n", 0}, {"by_target", nlohmann::ordered_json::object()}};
            // Takes out one of the two targets, so the bank is left with a single model and the
            // pitch has to speak of it in the singular.
            j["meta"]["targets"].erase("brevo");
        }
        // Both cases write to this same path, hence Truncate below. The file's name matters too:
        // it is the text expected when the bank has no title.
        const QString path = dir.filePath(QStringLiteral("classe.json"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(j.dump()));
        // Closing flushes the buffered bytes. Without it the game could open a file that is still
        // empty or cut short.
        out.close();
        // A player past the guided run reads the whole pitch; the newcomer's short one counts the same way.
        prepare_save([](SaveData& s) {
            s.reduce_motion = true;
            past_first_session(s);
        });
        ASSERT_TRUE(start(path, {QStringLiteral("--today=%1").arg(DAY)}));
        QQuickItem* name = named(main->screen, QStringLiteral("bank_name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(test::words(name->property("text")), QString::fromUtf8(c.shown));
        const QString pitch = test::words(named(main->screen, QStringLiteral("pitch"))->property("text"));
        // The first two phrases must appear or vanish together with counts. The third check is
        // limited to the stripped bank, where another sentence takes the place of the question
        // about two models.
        EXPECT_EQ(pitch.contains(u"essais en tout"), c.counts) << pitch.toStdString();
        EXPECT_EQ(pitch.contains(u"lequel des deux modèles a répondu"), c.counts) << pitch.toStdString();
        if (!c.counts) { EXPECT_TRUE(pitch.contains(u"le jeu dit quel modèle a répondu")) << pitch.toStdString(); }
        // Each case needs a game started on its own bank. Clearing the pointer keeps it from
        // dangling between the two, and settle lets pending events run before the next start.
        delete main;
        main = nullptr;
        settle();
    }
}

// The game's own bank needs no name.
TEST_F(Menus, TheShippedBankIsNotNamed) {
    // This save is otherwise fresh, so the missing name comes from the bank itself and not from
    // anything the player has done.
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start(QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"), {QStringLiteral("--today=%1").arg(DAY)}));
    EXPECT_EQ(named(main->screen, QStringLiteral("bank_name")), nullptr);
}

TEST_F(Menus, ThePitchGrowsWithTheTextSize) {
    // Pixel sizes of the pitch, indexed by the saved text size. The loop runs up to TEXT_SIZE_MAX,
    // so a new size needs an entry here or the read goes past the end.
    const int px[] = {18, 20, 22, 27};
    for (int size = 0; size <= SaveData::TEXT_SIZE_MAX; ++size) {
        begin([size](SaveData& s) { s.text_size = size; });
        EXPECT_EQ(named(main->screen, QStringLiteral("pitch"))->property("font").value<QFont>().pixelSize(), px[size]);
        // The scale is shared by the whole kit rather than held by a screen, so starting a game
        // has to set it from the save each time.
        EXPECT_EQ(kit::text_scale(), kit::TEXT_SCALES[size]);
    }
}

TEST_F(Menus, TheIntroCountsOnlyDueItemsThatTheBankHolds) {
    // Three entries, one of which counts: a_ignore is due on DAY itself; gone has been due for
    // three days, but the bank has no such item; a_lettre is in the bank but due three days from
    // now. Hence RÉVISION (1).
    begin([](SaveData& s) {
        s.history.insert(QStringLiteral("a_ignore"), HistoryEntry {0, DAY, 1, 0});
        s.history.insert(QStringLiteral("gone"), HistoryEntry {0, DAY - 3, 1, 0});
        s.history.insert(QStringLiteral("a_lettre"), HistoryEntry {1, DAY + 3, 1, 1});
        // The record bears today's date, so the intro shows its score, 7,5/10, in place of the
        // invitation to play the daily run.
        s.daily = DailyRecord {DAY, 7.5};
        s.best_score = 4.5;
    });
    const QStringList t = texts_under(main->screen);
    EXPECT_TRUE(t.contains(QStringLiteral("RÉVISION (1)  ▶")));
    // With something to review, Enter leads to the review instead of the guided run, and the
    // sentence uses the singular for one entry.
    EXPECT_TRUE(t.contains(QStringLiteral("ENTRÉE : RÉVISION  //  1 ENTRÉE À REVOIR AUJOURD’HUI")));
    EXPECT_TRUE(t.contains(QStringLiteral("PARTIE DU JOUR : 7,5/10")));
    EXPECT_TRUE(t.contains(QStringLiteral("RECORD : 4,5 / 10")));
    EXPECT_TRUE(named(main->screen, QStringLiteral("review"))->isEnabled());
}

TEST_F(Menus, TheIntroLeavesTheRunAndEveryMenuLeadsBack) {
    begin();
    // Score, streak and index are all given values other than zero, so the zeros checked after
    // _show_intro prove a reset and not a state that was empty from the start.
    fake_round(4, 10, 3.5);
    main->session.stage().streak = 3;
    main->_show_intro();
    EXPECT_FALSE(main->session.in_round());
    EXPECT_EQ(main->session.run().score, 0.0);
    EXPECT_EQ(main->session.run().streak, 0);
    EXPECT_EQ(main->session.run().index, 0);
    EXPECT_EQ(test::words(main->header_score->property("text")), QStringLiteral("SCORE 000"));

    struct Entry {
        const char* button;
        const char* screen;
        const char* back;  // the object name of the screen's way home; "" when Enter goes home
    };
    // The codex and the settings come twice, once left by their button and once by Enter. The
    // campaign is left by its button alone here.
    for (const Entry e :
         {Entry {"campaign", "campaign", "back"}, Entry {"codex", "codex", "back"}, Entry {"settings", "settings", "back"},
          Entry {"codex", "codex", ""}, Entry {"settings", "settings", ""}}) {
        SCOPED_TRACE(e.button);
        click(window, named(main->screen, QString::fromLatin1(e.button)));
        ASSERT_EQ(screen_key(main->current_screen), QString::fromLatin1(e.screen));
        // Tests the first character: an empty string ends at once, so its first character is zero
        // and the Enter branch runs.
        if (*e.back) click(window, named(main->screen, QString::fromLatin1(e.back)));
        else enter(main);
        EXPECT_EQ(main->current_screen, Screen::Intro);
    }
}

TEST_F(Menus, TheCampaignShowsTheOpeningRule) {
    // run_bank's acts fill a run and open at 6/10; small_bank's act 1 holds two rounds and its act 2
    // four, so they open at six tenths of those.
    struct Case {
        const char* bank;
        // Best scores keyed by the act's number as text, the same form as act_best in the save.
        QMap<QString, double> best;
        bool open2, open3;
        // Left empty in the case where both acts are open, since the closed text is then not
        // compared with anything.
        const char* closed2;  // the closed statuses of acts 2 and 3
        const char* closed3;
        const char* record1;  // act 1's record, out of its rounds
    };
    const char* const full2 = "FERMÉ : 6/10 À L’ACTE 1 POUR L’OUVRIR";
    const char* const full3 = "FERMÉ : 6/10 À L’ACTE 2 POUR L’OUVRIR";
    // The thresholds for the short acts are six tenths of their rounds, taken up to the next half
    // point: 2 rounds give 1.2, shown as 1,5/2, and 4 rounds give 2.4, shown as 2,5/4. A full act
    // of 10 gives 6 exactly. The cases sit on both sides of the limit: 6.0 opens act 2 where 5.5
    // does not, and 1.5 opens it in the small bank where 1.0 does not.
    const Case cases[] = {
        {"run_bank.json", {}, false, false, full2, full3, "RECORD : 0/10"},
        {"run_bank.json", {{QStringLiteral("1"), 6.0}}, true, false, full2, full3, "RECORD : 6/10"},
        {"run_bank.json", {{QStringLiteral("1"), 5.5}}, false, false, full2, full3, "RECORD : 5,5/10"},
        {"run_bank.json",
         {{QStringLiteral("2"), 6.0}},
         false,
         true,
         full2,
         full3,
         "RECORD : 0/10"},  // act 3 opens on act 2's best alone
        {"small_bank.json",
         {{QStringLiteral("1"), 1.0}},
         false,
         false,
         "FERMÉ : 1,5/2 À L’ACTE 1 POUR L’OUVRIR",
         "FERMÉ : 2,5/4 À L’ACTE 2 POUR L’OUVRIR",
         "RECORD : 1/2"},
        {"small_bank.json", {{QStringLiteral("1"), 1.5}, {QStringLiteral("2"), 2.5}}, true, true, "", "", "RECORD : 1,5/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        begin([&](SaveData& s) { s.act_best = c.best; }, c.bank);
        main->_show_campaign();
        // The rule is said once at the top, with the short acts' share when the bank has some.
        const bool small = QString::fromUtf8(c.bank) == u"small_bank.json";
        // The whole sentence is compared, full stop included, so the full bank fails if the clause
        // about shorter acts slips in, and the small bank fails if it is left out.
        EXPECT_EQ(
            texts_under(main->screen)
                .contains(QStringLiteral("TROIS ACTES, DU PLUS ANCIEN AU PLUS ACTUEL. 6/10 DANS UN ACTE OUVRE LE SUIVANT%1.")
                              .arg(small ? QStringLiteral(" ; UN ACTE PLUS COURT, LES SIX DIXIÈMES DE SES MANCHES") : QString())),
            true);
        EXPECT_TRUE(main->_act_unlocked(1));
        EXPECT_EQ(main->_act_unlocked(2), c.open2);
        EXPECT_EQ(main->_act_unlocked(3), c.open3);
        // Indexed by act - 1. Act 1 is open in every case, whatever the scores.
        const bool open[] = {true, c.open2, c.open3};
        for (int act = 1; act <= 3; ++act) {
            QQuickItem* card = named(main->screen, QStringLiteral("act%1").arg(act));
            const QString status = test::words(named(card, QStringLiteral("status"))->property("text"));
            const QString best = format_score(c.best.value(QString::number(act), 0.0));
            // Rounds in the act: 4 for the small bank's act 2, 2 for its other acts, 10 for any
            // act of run_bank.
            const int rounds = QString::fromUtf8(c.bank) == u"small_bank.json" ? (act == 2 ? 4 : 2) : 10;
            // For act 1 this picks the text of act 3, without effect: the choice below settles act
            // 1 before it looks at closed.
            const QString closed = QString::fromUtf8(act == 2 ? c.closed2 : c.closed3);
            // Act 1 takes its text from the case, an open act shows its best score, a closed one
            // shows what opens it. With only act 2's best at 6.0, act 3 is open and reads "RECORD
            // : 0/10", while act 2 still reads as closed despite its score.
            const QString expected = act == 1        ? QString::fromUtf8(c.record1)
                                     : open[act - 1] ? QStringLiteral("RECORD : %1/%2").arg(best).arg(rounds)
                                                     : closed;
            EXPECT_EQ(status, expected);
            EXPECT_EQ(named(card, QStringLiteral("play"))->isEnabled(), open[act - 1]);
            // The border must agree with the play button and the status, so that a card does not
            // look open when it cannot be played.
            EXPECT_EQ(card->property("borderColor").value<QColor>(), kit::qcolor(open[act - 1] ? kit::C_YELLOW : kit::C_OFF));
        }
        // The next case writes another save, and often loads another bank, so this game has to be
        // gone before begin starts a new one.
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(Menus, TheTutorialFromTheIntroEndsAtHomeAndMarksItselfDone) {
    begin();
    click(window, named(main->screen, QStringLiteral("tutorial")));
    ASSERT_EQ(main->current_screen, Screen::Tutorial);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(texts_under(named(main->screen, QStringLiteral("counter"))).value(0),
                  QStringLiteral("COMMENT JOUER  //  %1/3").arg(page + 1));
        // The skip button is there on the first two pages; on the last one the next button itself
        // leads home, so there is nothing left to skip.
        EXPECT_EQ(named(main->screen, QStringLiteral("skip")) != nullptr, page < 2);
        EXPECT_EQ(texts_under(named(main->screen, QStringLiteral("next"))).value(0),
                  page < 2 ? QStringLiteral("SUIVANT  ▶") : QStringLiteral("RETOUR À L’ACCUEIL"));
        // The last page's button is checked but not clicked, which leaves page 3 on display for
        // Enter to close.
        if (page < 2) click(window, named(main->screen, QStringLiteral("next")));
    }
    // Reaching the last page is not enough: the tutorial counts as done when the player leaves it,
    // and the file read back below shows that this was stored.
    EXPECT_FALSE(main->save->tutorial_done);
    enter(main);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_TRUE(reload().tutorial_done);
}

TEST_F(Menus, TheFirstTutorialPageSaysTheExchangesAreReconstructions) {
    begin();
    // An empty action means no continuation: the tutorial was opened for itself and not on the way
    // to something else.
    main->_show_tutorial(0, {});
    const QString body = texts_under(named(main->screen, QStringLiteral("body"))).join(QLatin1Char(' '));
    EXPECT_TRUE(body.contains(QStringLiteral("reconstitutions écrites pour le jeu d’après des attaques documentées")));
    EXPECT_TRUE(body.contains(QStringLiteral("Lumio Vasto 5.5")));
    EXPECT_TRUE(body.contains(QStringLiteral("Lumio Brevo 5.5")));
    EXPECT_TRUE(body.contains(QStringLiteral("modèles fictifs")));
    // The models do not fail in the same acts, and the page says how, in the bank's words.
    QString plain = body;
    // The page may hold narrow and ordinary no-break spaces, as French punctuation and model names
    // call for. contains compares character by character, so they are turned into plain spaces
    // before the bank's notes are looked for.
    plain.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    const QStringList notes = main->bank.target_notes();
    // The loop below would pass without checking anything on an empty list, so the count is
    // settled first.
    ASSERT_EQ(notes.size(), 2);
    for (const QString& note : notes) EXPECT_TRUE(plain.contains(note)) << note.toStdString();
}

// A bank with models of its own is introduced with them, and with its own number of families.
TEST_F(Menus, TheIntroAndTheTutorialNameTheModelsOfTheBank) {
    QFile in(fixture("small_bank.json"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // Replacing in the raw bytes renames the models wherever the bank writes them, without knowing
    // under which keys. Both names and their replacements are UTF-8, like the file.
    bytes.replace("Lumio Vasto 5.5", "Modèle Nord 1").replace("Lumio Brevo 5.5", "Modèle Sud 2");
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("bank.json")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // The bank must be complete on disk before start reads it by the same file name.
    out.close();
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start(out.fileName(), {QStringLiteral("--today=%1").arg(DAY)}));

    const QString pitch = test::words(named(main->screen, QStringLiteral("pitch"))->property("text"));
    EXPECT_TRUE(pitch.contains(QStringLiteral("sur deux modèles : Modèle Nord 1 et Modèle Sud 2, des modèles fictifs")))
        << pitch.toStdString();
    // The positive check alone would miss a name written into the game's own text; this one fails
    // if the old name still shows anywhere in the pitch.
    EXPECT_FALSE(pitch.contains(QStringLiteral("Lumio")));
    main->_show_tutorial(0, {});
    const QString body = texts_under(named(main->screen, QStringLiteral("body"))).join(QLatin1Char(' '));
    EXPECT_TRUE(body.contains(QStringLiteral("Les deux modèles, Modèle Nord 1 et Modèle Sud 2, sont des modèles fictifs")))
        << body.toStdString();
    main->_show_codex();
    // The number of families comes from the loaded bank, so a number fixed in the summary's text
    // would fail here.
    EXPECT_TRUE(test::words(named(main->screen, QStringLiteral("summary"))->property("text"))
                    .contains(QStringLiteral("%1 FAMILLES").arg(main->bank.families.size())));
}

TEST_F(Menus, OpeningPageOneWithoutAContinuationForgetsAnOldOne) {
    begin();
    // Set if the old continuation runs. It is captured by reference, and the variable outlives the
    // calls that could run it.
    bool ran = false;
    main->_show_tutorial(0, [&] { ran = true; });
    // An empty action means two things: on page 0 it clears the stored continuation, on a later
    // page it leaves it alone, because moving from page to page must not lose where the tutorial
    // was meant to lead.
    main->_show_tutorial(1, {});  // later pages keep it
    EXPECT_TRUE(main->tuto_then);
    main->_show_tutorial(0, {});
    EXPECT_FALSE(main->tuto_then);
    // With nothing stored, the end of the tutorial falls back to the intro. Had the old action
    // survived, ran would be true.
    main->_tutorial_end();
    EXPECT_FALSE(ran);
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(Menus, SettingsChangeStoreAndRedrawAtOnce) {
    begin();
    click(window, named(main->screen, QStringLiteral("settings")));
    ASSERT_EQ(main->current_screen, Screen::Settings);
    // Looks the control up by name on each call. Changing a setting rebuilds the screen, so a
    // pointer kept from before the click would refer to a control of the old one.
    auto caption = [&](const char* name) { return texts_under(named(main->screen, QString::fromLatin1(name))).value(0); };
    EXPECT_EQ(caption("sound"), QStringLiteral("SON : ACTIVÉ"));
    click(window, named(main->screen, QStringLiteral("sound")));
    EXPECT_EQ(caption("sound"), QStringLiteral("SON : COUPÉ"));
    // One click has to show in three places: the running game, the save file, and the hint in the
    // header, which lies outside the rebuilt screen.
    EXPECT_TRUE(main->muted());
    EXPECT_TRUE(reload().muted);
    EXPECT_TRUE(test::words(main->header_hint->property("text")).contains(u"SON:OFF"));
    // The rebuilt screen gives the focus to its first control: a pressed button had it.
    EXPECT_EQ(window.activeFocusItem(), named(main->screen, QStringLiteral("sound")));

    EXPECT_EQ(caption("motion"), QStringLiteral("ANIMATIONS : RÉDUITES"));
    click(window, named(main->screen, QStringLiteral("motion")));
    EXPECT_EQ(caption("motion"), QStringLiteral("ANIMATIONS : NORMALES"));
    EXPECT_FALSE(reload().reduce_motion);
    // Puts the motion back to reduced, so that the text size steps below run without animations,
    // as begin set things up.
    main->_toggle_motion();

    // The captions seen after each click. The save starts at size 0, so the first click gives
    // GRANDE, and NORMALE comes last, when the fourth click wraps around.
    const char* words[] = {"TAILLE DU TEXTE : GRANDE", "TAILLE DU TEXTE : TRÈS GRANDE", "TAILLE DU TEXTE : MAXIMALE",
                           "TAILLE DU TEXTE : NORMALE"};
    const int sample_px[] = {19, 20, 26, 17};
    // The button's own caption grows with the rest.
    const int caption_px[] = {26, 29, 36, 24};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        click(window, named(main->screen, QStringLiteral("text_size")));
        EXPECT_EQ(caption("text_size"), QString::fromUtf8(words[k]));
        EXPECT_EQ(named(main->screen, QStringLiteral("sample"))->property("font").value<QFont>().pixelSize(), sample_px[k]);
        EXPECT_EQ(named(main->screen, QStringLiteral("text_size"))->property("font").value<QFont>().pixelSize(), caption_px[k]);
        // After click k the size is k + 1, back to 0 after the fourth: k = 3 gives 4 % 4 = 0. The
        // same index picks the scale, which shows that the save and the display moved together.
        EXPECT_EQ(reload().text_size, (k + 1) % 4);
        EXPECT_EQ(kit::text_scale(), kit::TEXT_SCALES[(k + 1) % 4]);
    }
}

TEST_F(Menus, ThePauseOverlayWalksThroughItsStates) {
    begin([](SaveData& s) { s.best_score = 4.0; });
    main->_open_pause();  // not in a round: nothing
    EXPECT_FALSE(main->paused);
    EXPECT_EQ(main->pause_layer, nullptr);

    // Round index 9 of 10 and 7.5 points appear in the pause as "MANCHE 10/10" and "SCORE 750":
    // the index is shown from one and the points times a hundred.
    fake_round(9, 10, 7.5);
    main->_open_pause();
    ASSERT_TRUE(main->paused);
    // A QPointer turns null when its item is destroyed, so the comparison after the second
    // _open_pause would fail if the overlay had been thrown away and built again.
    QPointer<QQuickItem> first = main->pause_layer;
    ASSERT_TRUE(first);
    EXPECT_TRUE(shows(main->pause_layer, QStringLiteral("MANCHE 10/10  //  SCORE 750")));
    main->_open_pause();  // already paused: the same overlay
    EXPECT_EQ(main->pause_layer, first);

    click(window, named(main->pause_layer, QStringLiteral("settings")));
    EXPECT_TRUE(main->pause_settings);
    EXPECT_TRUE(shows(main->pause_layer, QStringLiteral("LA TAILLE DU TEXTE S’APPLIQUE À PARTIR DE LA MANCHE SUIVANTE")));
    main->_toggle_mute();  // M in the settings state redraws that state
    EXPECT_TRUE(main->pause_settings);
    EXPECT_TRUE(shows(main->pause_layer, QStringLiteral("SON : COUPÉ")));
    click(window, named(main->pause_layer, QStringLiteral("back")));
    EXPECT_FALSE(main->pause_settings);
    EXPECT_TRUE(shows(main->pause_layer, QStringLiteral("PAUSE")));

    // Going home from a pause gives up the run, so it asks first. Answering no returns to the
    // pause itself, not to the round.
    click(window, named(main->pause_layer, QStringLiteral("home")));
    EXPECT_TRUE(main->pause_confirm);
    EXPECT_TRUE(shows(main->pause_layer, QStringLiteral("ABANDONNER ?")));
    click(window, named(main->pause_layer, QStringLiteral("no")));
    EXPECT_FALSE(main->pause_confirm);
    EXPECT_TRUE(main->paused);

    click(window, named(main->pause_layer, QStringLiteral("resume")));
    EXPECT_FALSE(main->paused);
    // The overlay may still be there just after paused turns false. The pending events have to run
    // before pause_layer can be expected to be null.
    settle();
    EXPECT_EQ(main->pause_layer, nullptr);
    EXPECT_TRUE(main->session.in_round());

    // Abandoning: home, and no record moves.
    main->_open_pause();
    click(window, named(main->pause_layer, QStringLiteral("home")));
    click(window, named(main->pause_layer, QStringLiteral("yes")));
    EXPECT_FALSE(main->paused);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    // The abandoned run stood at 7.5, above the saved 4.0, so a best score stored by mistake would
    // show here. The daily day of -1 and the empty act_best are the values of a save with no such
    // record.
    EXPECT_EQ(main->save->best_score, 4.0);
    EXPECT_EQ(main->save->daily.day, -1);
    EXPECT_TRUE(main->save->act_best.isEmpty());
}

TEST_F(Menus, ThePauseStopsThePointerFromReachingTheScreen) {
    begin();
    main->_show_campaign();
    // The campaign stays on display while the session is put in a round: the pause needs a round
    // to open, and the test needs a known button beneath it.
    fake_round(0, 10, 0.0);
    main->_open_pause();
    // The positions read below are final once the layout has been polished; before that the click
    // could be aimed at the wrong place.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    // The campaign's back button lies under the veil, clear of the pause's panel.
    QQuickItem* back = named(main->screen, QStringLiteral("back"));
    // A point 8 pixels inside the button's left edge and at half its height, in window
    // coordinates, as mouseClick expects.
    const QPointF at = back->mapToScene(QPointF(8, back->height() / 2));
    QQuickItem* panel = named(main->pause_layer, QStringLiteral("pause_panel"));
    // Checks the test's own aim: if the panel covered this point, the click would land on the
    // panel and prove nothing about the veil.
    ASSERT_FALSE(QRectF(panel->mapToScene(QPointF(0, 0)), panel->size()).contains(at));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    settle();
    // Had the click gone through, the back button would have led to the intro.
    EXPECT_EQ(main->current_screen, Screen::Campaign);
    EXPECT_TRUE(main->paused);
}

// A save that cannot be read whole: the intro says so once, with the copy kept, and keeps what read.
TEST_F(Menus, ADamagedSaveIsSaidOnceOnTheIntro) {
    prepare_save([](SaveData& s) {
        s.best_score = 7.5;
        s.tutorial_done = true;
        past_first_session(s);
        s.reduce_motion = true;
    });
    {
        QFile f(save_file());
        // Appending leaves the saved lines as they were and adds one that cannot be read as a
        // value. The record of 7,5 must therefore still show beside the notice.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("note = oops\n");
    }
    ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--today=%1").arg(DAY)}));
    QQuickItem* notice = named(main->screen, QStringLiteral("save_notice"));
    ASSERT_NE(notice, nullptr);
    const QString said = notice->property("text").toString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Une partie de ta progression n’a pas pu être lue"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("save.cfg.bad"))) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(save_file() + QStringLiteral(".bad")));
    EXPECT_TRUE(shows(main->screen, QStringLiteral("RECORD : 7,5 / 10")));
    settle();
    window.grabWindow().save(gallery_path() + QStringLiteral("/intro_damaged_save.png"));
    // Leaving for another screen and coming back draws the intro a second time in the same game,
    // where the notice must not return.
    main->_show_settings();
    settle();
    main->_show_intro();
    settle();
    EXPECT_EQ(named(main->screen, QStringLiteral("save_notice")), nullptr);
    // Takes away the copy the game made, so that it is not found by a later test that uses the
    // same save path.
    QFile::remove(save_file() + QStringLiteral(".bad"));
}

// A save that reads whole but holds what the game's next write would not give back: the intro says so
// once, with the copy kept, and the record shows what read.
TEST_F(Menus, ASaveOfALaterVersionOrWithUnkeptValuesIsSaidOnTheIntro) {
    struct Case {
        const char* picture;
        // Each case changes a line the game wrote itself, so the file still reads whole and
        // differs from a normal save in one value.
        QByteArray from, to;  // one line of the written file changed
        const char* said;
        // The ending added to the save's name for the copy. It differs by case: .version4 carries
        // the format number of the newer save, .bad is used for values that could not be kept.
        QString copy;
    };
    // The first case raises the format number by one. The second sets sure_ok to 900 and leaves
    // the rest as saved, and the notice has to name that very field.
    const std::vector<Case> cases = {
        {"intro_later_version_save", "version = 3", "version = 4",
         "Ta sauvegarde vient d’une version plus récente du jeu (format 4", QStringLiteral(".version4")},
        {"intro_unkept_save", "sure_ok = 0", "sure_ok = 900",
         "Des valeurs de ta sauvegarde étaient illisibles ou se contredisaient (learning.sure_ok)", QStringLiteral(".bad")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        prepare_save([](SaveData& s) {
            s.best_score = 7.5;
            s.tutorial_done = true;
            s.reduce_motion = true;
        });
        QByteArray bytes;
        {
            QFile f(save_file());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        // replace does nothing when the text is not found. Without this check, a change in how the
        // save is written would leave the file intact, and the test would fail later for no
        // visible reason.
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        {
            QFile f(save_file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Checks that every byte was accepted; the end of the block then closes the file,
            // which flushes it before the game starts.
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--today=%1").arg(DAY)}));
        QQuickItem* notice = named(main->screen, QStringLiteral("save_notice"));
        ASSERT_NE(notice, nullptr);
        const QString said = notice->property("text").toString();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        // The notice must give the copy's full file name, so that the player can find it, and the
        // next check makes sure that the file named is really there.
        EXPECT_TRUE(said.contains(QFileInfo(save_file()).fileName() + c.copy)) << said.toStdString();
        EXPECT_TRUE(QFileInfo::exists(save_file() + c.copy));
        EXPECT_TRUE(shows(main->screen, QStringLiteral("RECORD : 7,5 / 10")));
        settle();
        window.grabWindow().save(gallery_path() + QStringLiteral("/%1.png").arg(QLatin1String(c.picture)));
        main->_show_settings();
        settle();
        main->_show_intro();
        settle();
        EXPECT_EQ(named(main->screen, QStringLiteral("save_notice")), nullptr);
        // Removes this case's copy so that the next case, or a later run, cannot find it and pass
        // without the game having made its own.
        QFile::remove(save_file() + c.copy);
        delete main;  // the next case starts a game of its own
        main = nullptr;
        settle();
    }
}
