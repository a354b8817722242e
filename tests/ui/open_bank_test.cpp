// «Ouvrir une banque…» on the intro: the button, reached by the pointer or the keyboard, opens Qt's file
// dialog; the file chosen there comes back through the dialog's own accept, which is what a player's
// choice does. A good bank is played from then on with its record and its title; a broken file keeps the
// bank in play and says why.
#include "menus_support.h"
#include "gallery_support.h"

#include "save_data/bank_record.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace korvane;
using namespace korvane::test;

namespace {

QString template_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../docs/modele_banque.json"); }

void copy_to(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
    ASSERT_TRUE(QFile::copy(from, to));
}

}  // namespace

struct OpenBank : MainTest {
    QTemporaryDir files;

    void begin(int text_size = 0) {
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            s.tutorial_done = true;
            past_first_session(s);
            s.text_size = text_size;
            s.best_score = 6.5;
        });
        ASSERT_TRUE(start());
        // The record the template's identifier keys, in this test's folder, as a run of the suite before
        // this one in the same process may have left it.
        QFile::remove(bank_id_save_path(main->save_paths.folder, QStringLiteral("mon-devoir-blanc")));
    }

    // The intro's button pressed from the keyboard: Tab until it has the focus, then Enter.
    void press_open_by_keys() {
        QQuickItem* button = named(main->screen, QStringLiteral("open_bank"));
        ASSERT_NE(button, nullptr);
        for (int guard = 0; guard < 40 && window.activeFocusItem() != button; ++guard) {
            QTest::keyClick(&window, Qt::Key_Tab);
            settle();
        }
        ASSERT_EQ(window.activeFocusItem(), button);
        QTest::keyClick(&window, Qt::Key_Return);
        settle();
    }

    // The dialog Qt draws in the window where the platform has none of its own.
    static QObject* drawn_dialog(QObject* under) {
        QObjectList next = under->children();
        if (auto* item = qobject_cast<QQuickItem*>(under))
            for (QQuickItem* child : item->childItems()) next << child;
        for (QObject* child : next) {
            if (child->inherits("QQuickFileDialogImpl")) return child;
            // A popup's item sits in the window's overlay, the popup itself being its QObject parent.
            if (child->parent() && child->parent()->inherits("QQuickFileDialogImpl")) return child->parent();
            if (QObject* found = drawn_dialog(child)) return found;
        }
        return nullptr;
    }
    QObject* drawn_dialog() {
        QObject* found = main->bank_dialog ? drawn_dialog(main->bank_dialog) : nullptr;
        return found ? found : drawn_dialog(window.contentItem());
    }

    // In the dialog on display, the player selects `path` and presses «Ouvrir».
    void choose_in_dialog(const QString& path) {
        ASSERT_TRUE(main->bank_dialog) << "the button opens the file dialog";
        QObject* dialog = main->bank_dialog;
        EXPECT_TRUE(dialog->inherits("QQuickFileDialog")) << dialog->metaObject()->className();
        EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Ouvrir une banque"));
        QObject* drawn = drawn_dialog();
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(eventually([&] { return drawn->property("visible").toBool(); }));
        ASSERT_TRUE(drawn->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(path).absolutePath())));
        ASSERT_TRUE(drawn->setProperty("selectedFile", QUrl::fromLocalFile(path)));
        ASSERT_TRUE(QMetaObject::invokeMethod(drawn, "accept"));
        settle();
        EXPECT_FALSE(main->bank_dialog) << "the dialog goes once it has answered";
    }

    QString bank_name() {
        QQuickItem* name = named(main->screen, QStringLiteral("bank_name"));
        return name ? words(name->property("text")) : QString();
    }

    void shoot(const QString& name) {
        QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        settle();
        const QImage img = window.grabWindow();
        img.save((gallery_dir() + QStringLiteral("/%1.png")).arg(name));
        EXPECT_FALSE(img.isNull());
    }
};

// A teacher's bank opened through the dialog is played with its title on the intro and the record its
// identifier keys; a copy of it elsewhere goes on with the same record, and the settings stay the
// player's throughout.
TEST_F(OpenBank, ABankChosenInTheDialogIsPlayedUnderItsTitle) {
    begin(1);
    const QString first_record = main->save->path;
    click(window, named(main->screen, QStringLiteral("open_bank")));
    const QString path = files.filePath(QStringLiteral("cle_usb/devoir blanc.json"));
    copy_to(template_bank(), path);
    choose_in_dialog(path);

    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_EQ(bank_name(), QStringLiteral("BANQUE : Ma banque — le corrigé du devoir blanc"));
    EXPECT_EQ(main->bank.items.size(), 3);
    EXPECT_EQ(main->save->path, bank_id_save_path(main->save_paths.folder, QStringLiteral("mon-devoir-blanc")));
    EXPECT_EQ(main->save->text_size, 1) << "the settings are the player's, whatever the bank";
    EXPECT_EQ(main->save->best_score, 0.0) << "a bank of its own, a record of its own";
    // The record left was written as it stood.
    SaveData left;
    left.path = first_record;
    ASSERT_TRUE(left.load_file());
    EXPECT_EQ(left.best_score, 6.5);

    main->save->best_score = 4.0;
    main->_save();
    const QString copy = files.filePath(QStringLiteral("espace classe/copie.json"));
    copy_to(template_bank(), copy);
    press_open_by_keys();
    choose_in_dialog(copy);
    EXPECT_EQ(bank_name(), QStringLiteral("BANQUE : Ma banque — le corrigé du devoir blanc"));
    EXPECT_EQ(main->save->best_score, 4.0) << "a copy keeps its students' progress";

    window.resize(960, 600);
    main->setSize(window.size());
    main->_cycle_text_size();  // the largest
    ASSERT_EQ(main->save->text_size, 2);
    main->_show_intro();
    shoot(QStringLiteral("intro_bank_opened_960"));
    QQuickItem* button = named(main->screen, QStringLiteral("open_bank"));
    ASSERT_NE(button, nullptr);
    const QRectF inside = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_GE(inside.left(), 0);
    EXPECT_LE(inside.right(), window.width());
    EXPECT_LE(inside.bottom(), window.height());
}

// A file that is no bank keeps the bank in play, its record untouched, and the intro says what the loader
// found; cancelling the dialog changes nothing either.
TEST_F(OpenBank, ABrokenFileKeepsTheBankAndSaysWhy) {
    begin(2);
    window.resize(960, 600);
    main->setSize(window.size());
    main->_show_intro();
    const qsizetype items = main->bank.items.size();
    const QString record = main->save->path;

    press_open_by_keys();
    ASSERT_TRUE(main->bank_dialog);
    QObject* drawn = drawn_dialog();
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(drawn, "reject"));
    settle();
    EXPECT_FALSE(main->bank_dialog);
    EXPECT_EQ(named(main->screen, QStringLiteral("bank_notice")), nullptr);
    EXPECT_EQ(window.activeFocusItem(), named(main->screen, QStringLiteral("open_bank")))
        << "the keyboard goes on from the button";

    const QString broken = files.filePath(QStringLiteral("cassee.json"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"meta\": {\"schema\": 2, \"id\": \"../reglages\"},\n \"items\": {}\n \"families\": {}}\n");
    }
    press_open_by_keys();
    choose_in_dialog(broken);
    EXPECT_EQ(main->bank.items.size(), items);
    EXPECT_EQ(main->save->path, record);
    QQuickItem* notice = named(main->screen, QStringLiteral("bank_notice"));
    ASSERT_NE(notice, nullptr);
    const QString said = words(notice->property("text"));
    EXPECT_TRUE(said.startsWith(QStringLiteral("Cette banque n’a pas été ouverte, le jeu garde « "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Banque invalide : ") + broken)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"JSON illisible, ligne 3")) << said.toStdString();
    shoot(QStringLiteral("intro_bank_refused_960"));
    const QRectF inside = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
    EXPECT_LE(inside.right(), window.width() + 1);

    // Said once: the next intro is the usual one.
    main->_show_intro();
    EXPECT_EQ(named(main->screen, QStringLiteral("bank_notice")), nullptr);
}
