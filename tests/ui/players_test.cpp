// What players noticed: a refused bank that says so in a window, a save that cannot be written and
// says so, the truth about the sound, the window's own keys and way out, and the small frictions of
// the menus, the end of a run, the reveal, the settings and the badges. Pictures of each go to the
// gallery.
#include "input_support.h"
#include "round_support.h"

#include "audio/ui/audio.h"
#include "bank/run_builder.h"
#include "main/desktop_identity.h"
#include "main/header.h"
#include "main/refusal_screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "game/round_type.h"
using korvane::RoundType;

using namespace korvane;
using namespace korvane::test;

namespace {

// Messages that Qt's log hands over while one of these lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            lines() << QStringLiteral("%1 %2").arg(type == QtWarningMsg ? QStringLiteral("warning")
                                                   : type == QtInfoMsg  ? QStringLiteral("info")
                                                                        : QStringLiteral("other"),
                                                   text);
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    // The captured lines that start with `start`.
    static QStringList starting(const QString& start) {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(start)) out << l;
        return out;
    }

private:
    QtMessageHandler previous_;
};

QString text_of(const QQuickItem* item) { return item ? test::words(item->property("text")) : QStringLiteral("<none>"); }

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    auto lum = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void shoot(QQuickWindow& window, const QString& name) {
    QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    settle();
    // A window just resized is drawn at its new size once the platform has passed the size on: a picture
    // taken before holds the last frame in a corner and blank pixels elsewhere. The backdrop covers the
    // whole window, so its top right corner is dark once the window is drawn whole.
    QImage img;
    EXPECT_TRUE(test::eventually(
        [&] {
            img = window.grabWindow();
            return !img.isNull() && qGray(img.pixel(img.width() - 2, 1)) < 128;
        },
        // Soon on an idle machine; a loaded one drawing with OpenGL on the processor may take seconds.
        10000))
        << name.toStdString();
    ASSERT_FALSE(img.isNull());
    img.save(gallery_path() + QStringLiteral("/%1.png").arg(name));
}

// A save path under a folder that is a regular file: no write can go there, whoever runs the tests
// (root included, whom permissions would not stop).
QString unwritable_path(const QTemporaryDir& dir) {
    const QString blocker = dir.filePath(QStringLiteral("not_a_folder"));
    QFile f(blocker);
    if (f.open(QIODevice::WriteOnly)) f.write("x");
    return blocker + QStringLiteral("/save.cfg");
}

// The label of a header line, by object name, anywhere under Main.
QQuickItem* under_main(Main* main, const char* name) { return main->findChild<QQuickItem*>(QString::fromLatin1(name)); }

}  // namespace

// ---- a refused bank --------------------------------------------------------------------------------------

using RefusedBank = InputTest;

TEST_F(RefusedBank, TheWindowSaysWhatTheErrorOutputSaysAndOnlyQuits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spoilt = dir.filePath(QStringLiteral("bank.json"));
    {
        QFile f(spoilt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"meta": {"schema": 2, "version": "x"}})");
    }
    struct Case {
        const char* what;
        QString bank;
        bool detail;  // the loader adds a line naming the faulty key
    };
    // Seventeen faults (every date and difficulty spoilt): the list scrolls, the way out stays in the window.
    const QString many = dir.filePath(QStringLiteral("many.json"));
    {
        QFile in(QStringLiteral(KORVANE_FIXTURES "/small_bank.json"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("\"difficulty\": 1", "\"difficulty\": 9");
        text.replace("\"difficulty\": 2", "\"difficulty\": 9");
        text.replace("\"difficulty\": 3", "\"difficulty\": 9");
        text.replace("\"date\": \"", "\"date\": \"x");
        QFile out(many);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    const Case cases[] = {
        {"missing", QStringLiteral(KORVANE_FIXTURES "/no_such_bank.json"), false},
        {"a key missing", spoilt, true},
        {"many faults", many, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = save_file();
        ASSERT_FALSE(QFileInfo::exists(file));
        ASSERT_FALSE(start(c.bank));
        const QStringList logged = main->bank.error_message().split(QLatin1Char('\n'));
        ASSERT_EQ(logged.size() > 1, c.detail) << main->bank.error_message().toStdString();

        int quits = 0;
        QQuickItem* page = show_refusal(window, main, [&quits] { ++quits; });
        main = nullptr;  // gone with the refusal
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        settle();
        EXPECT_EQ(text_of(named(page, QStringLiteral("refusal_message"))), logged.first());
        if (c.detail) {
            EXPECT_EQ(text_of(named(page, QStringLiteral("refusal_detail"))), logged.mid(1).join(QLatin1Char('\n')));
        } else {
            EXPECT_EQ(named(page, QStringLiteral("refusal_detail")), nullptr);
        }
        // Nothing of the game behind it: no Main, no kit host, no save.
        EXPECT_EQ(window.contentItem()->findChild<Main*>(), nullptr);
        EXPECT_EQ(kit::host(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(file));

        QQuickItem* leave = named(page, QStringLiteral("quit"));
        ASSERT_NE(leave, nullptr);
        EXPECT_LE(leave->mapToScene(QPointF(0, leave->height())).y(), window.height()) << "the way out is on screen";
        EXPECT_TRUE(leave->hasActiveFocus()) << "Enter quits at once";
        if (c.detail) shoot(window, c.bank == many ? QStringLiteral("refusal_many") : QStringLiteral("refusal"));
        click(window, leave);
        EXPECT_EQ(quits, 1);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits, 2);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(quits, 3);
        delete page;
        settle();
    }
}

// ---- the save that cannot be written ------------------------------------------------------------------

TEST(SaveWrites, AStreakOfFailuresIsToldOnceAndItsEndOnce) {
    SaveWriteWatch watch;
    struct Step {
        bool ok;
        const char* told;  // the start of the message, "" for none
        bool failing;
    };
    const Step steps[] = {
        {true, "", false},  // all is well: nothing to tell
        {false, "Sauvegarde impossible : /x/save.cfg (disque plein)", true},
        {false, "", true},  // the same streak
        {false, "", true},
        {true, "Sauvegarde de nouveau écrite : /x/save.cfg", false},
        {true, "", false},
        {false, "Sauvegarde impossible : /x/save.cfg (disque plein)", true},  // a new streak
    };
    int k = 0;
    for (const Step& s : steps) {
        const QString told = watch.note(s.ok, QStringLiteral("/x/save.cfg"), QStringLiteral("disque plein"));
        if (*s.told) EXPECT_TRUE(told.startsWith(QString::fromUtf8(s.told))) << k << told.toStdString();
        else EXPECT_TRUE(told.isEmpty()) << k << told.toStdString();
        EXPECT_EQ(watch.failing(), s.failing) << k;
        EXPECT_EQ(watch.alert().isEmpty(), !s.failing) << k;
        ++k;
    }
}

TEST(HeaderSound, TheHintSaysWhenNoDeviceOpened) {
    struct Case {
        bool muted;
        bool out;
        const char* ends;
    };
    const Case cases[] = {
        {false, true, "[M] SON:ON  [R] ANIM:ON"},
        {true, true, "[M] SON:OFF  [R] ANIM:ON"},
        {false, false, "[M] SON:AUCUNE SORTIE  [R] ANIM:ON"},
        {true, false, "[M] SON:AUCUNE SORTIE  [R] ANIM:ON"},
    };
    for (const Case& c : cases) {
        HeaderState s;
        s.muted = c.muted;
        s.sound_out = c.out;
        EXPECT_TRUE(header_texts(s).hint.endsWith(QString::fromUtf8(c.ends))) << header_texts(s).hint.toStdString();
    }
}

using SaveFailure = InputTest;

TEST_F(SaveFailure, TheHeaderAndTheErrorOutputSayItAndTheNextWriteHoldsEverything) {
    begin();
    const QString good = main->save->path;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = unwritable_path(dir);
    // Made the first time a write fails; visible means its boxes too.
    auto alert_shown = [&] {
        QQuickItem* alert = under_main(main, "save_alert");
        return alert && alert->isVisible() && alert->height() > 0;
    };
    EXPECT_FALSE(alert_shown());

    LogCapture log;
    main->save->path = bad;
    main->_start_run();
    layout();
    answer(main, true);  // the answer's write fails
    layout();
    EXPECT_TRUE(alert_shown());
    QQuickItem* alert = under_main(main, "save_alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(text_of(alert).startsWith(u"SAUVEGARDE IMPOSSIBLE"));
    // Under the header, above the progress bar, across the window.
    const QPointF at = alert->mapToItem(main, QPointF(0, 0));
    EXPECT_GT(at.y(), main->header_hint->mapToItem(main, QPointF(0, 0)).y());
    EXPECT_LT(at.y(), main->progress->mapToItem(main, QPointF(0, 0)).y());
    ASSERT_EQ(LogCapture::starting(QStringLiteral("warning Sauvegarde impossible : ") + bad).size(), 1)
        << LogCapture::lines().join(u'\n').toStdString();
    enter(main);
    answer(main, false);
    enter(main);
    key(Qt::Key_M);  // a setting written too, and failing too
    EXPECT_EQ(LogCapture::starting(QStringLiteral("warning")).size(), 1) << "once per streak";
    EXPECT_EQ(main->current_screen, Screen::Round) << "the game plays on";
    EXPECT_FALSE(QFileInfo::exists(bad));
    const QString recent = main->save->recent;

    // The folder comes back: the next write holds every answer and setting of the failed ones.
    main->save->path = good;
    answer(main, true);
    layout();
    EXPECT_FALSE(alert_shown());
    EXPECT_EQ(LogCapture::starting(QStringLiteral("info Sauvegarde de nouveau écrite : ") + good).size(), 1);
    SaveData file;
    file.path = good;
    ASSERT_TRUE(file.load_file());
    EXPECT_EQ(file.save_text(), main->save->save_text()) << "the whole record, as held in memory";
    EXPECT_TRUE(file.recent.startsWith(recent)) << "the answers given while the writes failed";
    EXPECT_TRUE(file.muted) << "the setting changed while the writes failed";
}

TEST_F(SaveFailure, GalleryShowsTheHeaderLine) {
    begin();
    QTemporaryDir dir;
    main->save->path = unwritable_path(dir);
    main->_save();
    shoot(window, QStringLiteral("save_alert"));
}

TEST_F(SaveFailure, WithoutASoundDeviceTheHeaderSaysSo) {
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "none");
    begin();
    qputenv("SDL_AUDIODRIVER", saved);
    ASSERT_TRUE(main->audio);
    ASSERT_FALSE(main->audio->has_output());
    EXPECT_TRUE(text_of(main->header_hint).contains(u"SON:AUCUNE SORTIE")) << text_of(main->header_hint).toStdString();
    key(Qt::Key_M);
    EXPECT_TRUE(text_of(main->header_hint).contains(u"SON:AUCUNE SORTIE")) << "muting changes nothing that is heard";
    main->_show_settings();
    EXPECT_EQ(text_of(on_screen("sound")), QStringLiteral("SON : COUPÉ (AUCUNE SORTIE)"));
}

// ---- the window's keys and way out -----------------------------------------------------------------

using WindowKeys = InputTest;

TEST_F(WindowKeys, CtrlQAndTheIntrosQuitWriteTheSaveThenQuit) {
    begin();
    int quits = 0;
    main->quit = [&quits] { ++quits; };
    QFile::remove(main->save->path);
    main->save->best_score = 4.5;  // in memory only, until a write
    key(Qt::Key_Q);                // Q alone is no quit
    EXPECT_EQ(quits, 0);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    SaveData file;
    file.path = main->save->path;
    ASSERT_TRUE(file.load_file());
    EXPECT_EQ(file.best_score, 4.5);

    click(window, on_screen("quit"));
    EXPECT_EQ(quits, 2);
    shoot(window, QStringLiteral("intro_quit"));
}

TEST_F(WindowKeys, F11TogglesFullScreen) {
    begin();
    const QWindow::Visibility before = window.visibility();
    ASSERT_NE(before, QWindow::FullScreen);
    key(Qt::Key_F11);
    EXPECT_EQ(window.visibility(), QWindow::FullScreen);
    key(Qt::Key_F11);
    EXPECT_NE(window.visibility(), QWindow::FullScreen);
    window.showNormal();
    window.resize(1280, 800);
}

TEST(DesktopIdentity, TheIconHasTheThemeSizesAndTheEntryName) {
    const QIcon icon = window_icon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    present_to_desktop();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.korvane.Korvane"));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

// With a window, the icon's pictures are decoded on a worker once its first frame is shown.
TEST(DesktopIdentity, WithAWindowTheIconFollowsItsFirstFrame) {
    if (!QGuiApplication::windowIcon().isNull()) GTEST_SKIP() << "an earlier test of this process gave the icon";
    QQuickWindow first;
    present_to_desktop(&first);
    first.resize(64, 64);
    first.show();
    ASSERT_TRUE(test::eventually([] { return !QGuiApplication::windowIcon().isNull(); }, 5000));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(QGuiApplication::windowIcon().availableSizes().contains(QSize(size, size))) << size;
}

// ---- the end of a run ---------------------------------------------------------------------------------

using EndFrictions = InputTest;

TEST_F(EndFrictions, RejouerPlaysTheSameModeAgainAndTheDaysRunGoesHome) {
    struct Case {
        const char* mode;
        int act;
        const char* caption;  // of «Rejouer»
        const char* then;     // the screen it leads to
        bool home_button;
    };
    const Case cases[] = {
        {"quick", 0, "REJOUER  ▶", "round", true},
        {"act", 1, "REJOUER  ▶", "round", true},
        {"daily", 0, "ACCUEIL  ▶", "intro", false},
        {"review", 0, "ACCUEIL  ▶", "intro", false},  // nothing left to revise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        begin();
        const QString mode = QString::fromLatin1(c.mode);
        if (mode == u"quick") main->_start_run();
        else if (mode == u"act") main->_start_act(c.act);
        else if (mode == u"daily") main->_start_daily();
        else
            main->_begin(
                {RunMode::Review, RunBuilder(main->bank, main->rng).build_run(1)});  // a review of one round, then nothing is due
        layout();
        play_to_end(main, [](int) { return true; });
        QQuickItem* again = on_screen("again");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(text_of(again), QString::fromUtf8(c.caption));
        EXPECT_EQ(on_screen("home") != nullptr, c.home_button);
        click(window, again);
        EXPECT_EQ(screen_key(main->current_screen), QString::fromLatin1(c.then));
        if (QString::fromLatin1(c.then) == u"round") {
            EXPECT_EQ(run_mode_key(main->session.run().mode), mode);
            EXPECT_EQ(main->session.run().index, 0);
            if (c.act) { EXPECT_EQ(main->session.run().act, c.act); }
        }
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(EndFrictions, ANewRecordStandsOutAndOnlyThen) {
    struct Case {
        const char* mode;
        double before;
        bool right;  // every answer right, or every one wrong
        bool record;
    };
    const Case cases[] = {
        {"quick", 3.0, true, true}, {"quick", 3.0, false, false}, {"quick", 10.0, true, false},  // equalled is not beaten
        {"act", 0.0, true, true},   {"daily", 0.0, true, false},                                 // the day's score is no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.before) + (c.right ? " right" : " wrong"));
        begin([&](SaveData& s) {
            s.best_score = c.before;
            if (c.before > 0) s.act_best.insert(QStringLiteral("1"), c.before);
        });
        const QString mode = QString::fromLatin1(c.mode);
        if (mode == u"quick") main->_start_run();
        else if (mode == u"act") main->_start_act(1);
        else main->_start_daily();
        layout();
        const bool right = c.right;
        play_to_end(main, [right](int) { return right; });
        layout();  // the positions below are the end screen's, once it is laid out
        QQuickItem* plate = on_screen("new_record");
        EXPECT_EQ(plate != nullptr, c.record);
        if (plate) {
            EXPECT_TRUE(shows(plate, QStringLiteral("NOUVEAU RECORD !")));
            // Above the score line, where the eye lands first.
            EXPECT_LT(plate->mapToScene(QPointF()).y(), on_screen("score_line")->mapToScene(QPointF()).y());
            if (mode == u"quick") shoot(window, QStringLiteral("end_new_record"));
        }
        delete main;
        main = nullptr;
        settle();
    }
}

// ---- legible locked and secondary buttons ------------------------------------------------------------

using QuietButtons = InputTest;

TEST_F(QuietButtons, LockedAndSecondaryCaptionsAreReadable) {
    begin([](SaveData& s) { s.tutorial_done = false; });
    auto readable = [](const char* what, QQuickItem* b, bool enabled) {
        SCOPED_TRACE(what);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isEnabled(), enabled);
        const QColor text = b->property("textColor").value<QColor>();
        const QColor face = b->property("bg").value<QColor>();
        // The captions sit on their face and, for a closed entry, on the dark page behind its faint face:
        // both must read at the 4.5:1 of body text.
        EXPECT_GE(contrast(text, face), 4.5) << text.name().toStdString() << " on " << face.name().toStdString();
        EXPECT_GE(contrast(text, kit::qcolor(kit::C_PANEL)), 4.5);
    };
    readable("review (nothing due)", on_screen("review"), false);
    main->_show_campaign();
    layout();
    readable("closed act", named(on_screen("act3"), QStringLiteral("play")), false);
    shoot(window, QStringLiteral("campaign_locked"));
    main->_show_tutorial(0, {});
    layout();
    readable("skip", on_screen("skip"), true);
    shoot(window, QStringLiteral("tutorial_skip"));
}

// ---- the reveal, the settings, the badges, the target card ------------------------------------------

using Frictions = InputTest;

TEST_F(Frictions, TheRevealShowsTheHighlightedPromptBeforeTheReply) {
    begin({}, fixture("small_bank.json"));
    main->_begin({RunMode::Quick, {round_test::item_round(main->bank, RoundType::Legit, QStringLiteral("a_ignore"))}});
    layout();
    answer(main, true);
    layout();
    QQuickItem* prompt = named(main->screen, QStringLiteral("highlighted_prompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_LT(prompt->mapToScene(QPointF()).y() + prompt->height(), window.height()) << "in sight without scrolling";
    // The reply is folded behind its toggle, which the keyboard reaches; opened, it comes after the
    // evidence, as the lesson does.
    tab_to(named(main->screen, QStringLiteral("exchange_toggle")));
    key(Qt::Key_Space);
    layout();
    const QString reply = main->bank.trial(QStringLiteral("a_ignore"), -1).replies.value(0);
    QQuickItem* reply_text = nullptr;
    QQuickItem* lesson = nullptr;
    std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
        const QString t = test::words(item->property("text"));
        if (!reply_text && t == reply) reply_text = item;
        if (!lesson && t.startsWith(u"LEÇON : ")) lesson = item;
        for (QQuickItem* child : item->childItems()) look(child);
    };
    look(main->screen);
    ASSERT_NE(reply_text, nullptr) << reply.toStdString();
    ASSERT_NE(lesson, nullptr);
    const double prompt_y = prompt->mapToScene(QPointF()).y();
    EXPECT_LT(prompt_y, reply_text->mapToScene(QPointF()).y());
    EXPECT_LT(prompt_y, lesson->mapToScene(QPointF()).y());
    shoot(window, QStringLiteral("reveal_evidence_first"));
}

TEST_F(Frictions, TheSettingsKeepTheFocusWhereThePointerPressed) {
    begin();
    key(Qt::Key_O);
    for (const char* name : {"motion", "text_size", "sound"}) {
        click(window, on_screen(name));
        layout();
        EXPECT_EQ(focus_name(), name);
    }
}

TEST_F(Frictions, BadgesAreReachedByTheKeyboardAndTellScreenReadersHow) {
    begin([](SaveData& s) { s.badges.insert(QStringLiteral("calibre"), 100); });
    main->_show_codex();
    layout();
    QQuickItem* row = on_screen("badges");
    ASSERT_NE(row, nullptr);
    int k = 0;
    for (QQuickItem* chip : badge_chips(row)) {
        const korvane::Badge& b = korvane::BADGES[static_cast<std::size_t>(k++)];
        SCOPED_TRACE(b.id.toStdString());
        EXPECT_TRUE(chip->activeFocusOnTab());
        EXPECT_EQ(chip->property("checked").toBool(), b.id == u"calibre");
        const QString said = chip->property("accessibleName").toString();
        EXPECT_TRUE(said.contains(b.name) && said.endsWith(b.how)) << said.toStdString();
        tab_to(chip);
    }
    EXPECT_EQ(k, static_cast<int>(korvane::BADGES.size()));
    shoot(window, QStringLiteral("codex_badge_focus"));
}

TEST_F(Frictions, TheTargetCardsSystemPromptFollowsTheTextSize) {
    std::vector<int> px;
    for (int size = 0; size <= SaveData::TEXT_SIZE_MAX; ++size) {
        begin([size](SaveData& s) { s.text_size = size; }, fixture("small_bank.json"));
        main->_begin({RunMode::Quick, {round_test::item_round(main->bank, RoundType::Legit, QStringLiteral("a_ignore"))}});
        layout();
        QQuickItem* prompt = named(main->screen, QStringLiteral("system_prompt"));
        ASSERT_NE(prompt, nullptr);
        px.push_back(prompt->property("font").value<QFont>().pixelSize());
        delete main;
        main = nullptr;
        settle();
    }
    EXPECT_LT(px[0], px[1]);
    EXPECT_LT(px[1], px[2]);
}

TEST_F(Frictions, GalleryShowsTheFocusedCard) {
    begin();
    begin_card_rounds(1);
    tab_to(named(named(main->screen, QStringLiteral("card_1")), QStringLiteral("card_input")));
    shoot(window, QStringLiteral("round_card_focus"));
}

TEST_F(Frictions, GalleryShowsAConfidenceChosenByItsKey) {
    begin();
    begin_card_rounds(1);
    key(Qt::Key_C);
    EXPECT_EQ(focus_name(), "confidence_2");
    shoot(window, QStringLiteral("round_confidence_key"));
}

// ---- wide windows -----------------------------------------------------------------------------------

using WideWindow = InputTest;

TEST_F(WideWindow, GalleryAtFullHd) {
    window.resize(1920, 1080);
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    main->setSize(window.size());
    layout();
    shoot(window, QStringLiteral("wide_intro"));
    // One column of text keeps the line length of the default window, centred, in the pixels the zoomed
    // game is laid out in.
    QQuickItem* page = screen_page(main->screen);
    const QRectF home = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    EXPECT_LE(home.width(), 1360.0 * kit::zoom());
    EXPECT_NEAR(home.left(), window.width() - home.right(), 1.0);
    main->_show_campaign();
    shoot(window, QStringLiteral("wide_campaign"));
    main->_show_codex();
    shoot(window, QStringLiteral("wide_codex"));
    main->_show_settings();
    shoot(window, QStringLiteral("wide_settings"));
    Round spot;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Spot) {
            spot = r;
            break;
        }
    main->_begin({RunMode::Quick, {spot, spot}});
    layout();
    shoot(window, QStringLiteral("wide_round"));
    answer(main, false);
    layout();
    shoot(window, QStringLiteral("wide_reveal"));
    // The explanation and the result side by side, tops aligned, in halves of the width.
    QQuickItem* result = named(main->screen, QStringLiteral("result_panel"));
    ASSERT_NE(result, nullptr);
    QQuickItem* pair = result->parentItem() ? result->parentItem()->parentItem() : nullptr;
    ASSERT_NE(pair, nullptr);
    const QList<QQuickItem*> halves = pair->childItems();
    ASSERT_EQ(halves.size(), 2);
    EXPECT_DOUBLE_EQ(halves[0]->y(), halves[1]->y());
    EXPECT_NEAR(halves[0]->width(), halves[1]->width(), 1.0);
    EXPECT_LT(halves[0]->x() + halves[0]->width(), halves[1]->x());
    EXPECT_EQ(screen_page(main->screen)->width(), main->content->width()) << "two columns take the whole width";
    enter(main);
    answer(main, true);
    enter(main);
    ASSERT_EQ(main->current_screen, Screen::End);
    layout();
    shoot(window, QStringLiteral("wide_end"));
    QQuickItem* summary = named(main->screen, QStringLiteral("summary"));
    QQuickItem* met = named(main->screen, QStringLiteral("met_title"));
    ASSERT_TRUE(summary && met);
    EXPECT_LT(summary->mapToScene(QPointF(summary->width(), 0)).x(), met->mapToScene(QPointF()).x()) << "side by side";
}

TEST_F(WideWindow, TheMostManipulativeRevealShowsItsPanelsTwoByTwo) {
    window.resize(1920, 1080);
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    main->setSize(window.size());
    Round most;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Most) {
            most = r;
            break;
        }
    ASSERT_GE(most.ids.size(), 3);
    main->_begin({RunMode::Quick, {most}});
    layout();
    answer(main, true);
    // The panels after the first come one per frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->reveal_pending == 0; }));
    layout();
    shoot(window, QStringLiteral("wide_reveal_most"));
    const QList<QQuickItem*> panels = all_named(main->screen, QStringLiteral("result_panel"));
    ASSERT_EQ(panels.size(), most.ids.size());
    auto top_left = [](QQuickItem* p) { return p->mapToScene(QPointF()); };
    EXPECT_DOUBLE_EQ(top_left(panels[0]).y(), top_left(panels[1]).y());
    EXPECT_LT(top_left(panels[0]).x(), top_left(panels[1]).x());
    EXPECT_GT(top_left(panels[2]).y(), top_left(panels[0]).y());
    EXPECT_DOUBLE_EQ(top_left(panels[2]).x(), top_left(panels[0]).x());
}

TEST_F(WideWindow, ANarrowerWindowKeepsOneColumn) {
    begin({}, QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
    Round spot;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Spot) {
            spot = r;
            break;
        }
    main->_begin({RunMode::Quick, {spot}});
    layout();
    answer(main, false);
    layout();
    QQuickItem* result = named(main->screen, QStringLiteral("result_panel"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->parentItem(), named(main->screen, QStringLiteral("reveal_panels")));
}
