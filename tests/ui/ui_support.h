// Shared set-up of the window-side tests: an offscreen window, a started Main, a save prepared with
// given settings, and the kit's process-wide settings put back between tests.
#pragma once

#include "game/first_session.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "main/main_window.h"
#include "save_data/save_data.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace korvane::test {

// Runs the event loop until `condition` holds or `ms` pass, and says whether it held. QtTest's QTRY_
// macros must not be used under GoogleTest: a failed wait returns from the test without failing it.
template <typename Condition>
bool eventually(Condition condition, int ms = 5000) {
    return QTest::qWaitFor(condition, ms);
}

// Two reals equal as QtTest compares them: relatively, or both next to nothing.
inline bool same_real(double actual, double expected) {
    return qFuzzyIsNull(expected) ? qFuzzyIsNull(actual) : qFuzzyCompare(actual, expected);
}

// The words a text item shows. The kit sets French no-break spaces (before ; : ! ? », inside « »), and
// these tests compare words, so those spaces read as plain ones here; typography has its own tests.
inline QString words(const QVariant& text) {
    QString s = text.toString();
    s.replace(QChar(0x202F), QLatin1Char(' '));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    return s;
}

// The text of the tooltip an item shows when the pointer rests on it or it has the focus: read from
// the attached ToolTip of the item's hover area, as the window shows it. Empty when it has none.
inline QString tooltip_of(const QQuickItem* item) {
    if (!item) return QString();
    for (QQuickItem* child : item->childItems()) {
        const QVariant t = QQmlProperty(child, QStringLiteral("ToolTip.text"), qmlContext(child)).read();
        if (t.isValid()) return t.toString();
    }
    return QString();
}

// The badge chips of a library's badge row: its controls, which screen readers hear as checkable.
inline QList<QQuickItem*> badge_chips(const QQuickItem* row) {
    QList<QQuickItem*> out;
    if (!row) return out;
    for (QQuickItem* child : row->childItems())
        if (child->property("checkable").toBool()) out << child;
    return out;
}

// The folder the pictures of this run go to, with `sub` under it, made if missing: KORVANE_GALLERY when
// it is set (CTest sets it to the build tree's gallery/), else gallery/ in the working folder.
inline QString gallery_path(const QString& sub = {}) {
    QString dir = qEnvironmentVariable("KORVANE_GALLERY", QStringLiteral("gallery"));
    if (!sub.isEmpty()) dir += QLatin1Char('/') + sub;
    QDir().mkpath(dir);
    return dir;
}

inline QString fixture(const char* name) { return QStringLiteral(KORVANE_FIXTURES "/") + QLatin1String(name); }

// The kit's settings as a fresh process has them (fonts built from the shipped files).
inline void reset_kit() {
    kit::set_host(nullptr);
    kit::set_sfx(nullptr);
    kit::set_reduce_motion(false);
    kit::set_touch(false);
    kit::set_text_scale(1.0);
    kit::set_zoom(1.0);
}

// What the shell placed for a screen: the page that scrolls it when it does not scroll by itself, or the
// screen itself.
inline QQuickItem* screen_page(QQuickItem* screen) {
    auto* page = screen ? qobject_cast<QQuickItem*>(screen->property("kitHeldBy").value<QObject*>()) : nullptr;
    return page ? page : screen;
}

// Scrolls every scroll area holding the item so that the whole item is in view, as the focus moving to
// it would.
inline void scroll_into_view(QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        auto* inner = p->property("contentItem").value<QQuickItem*>();
        if (!p->property("contentY").isValid() || !inner) continue;
        const QRectF r = item->mapRectToItem(inner, QRectF(0, 0, item->width(), item->height()));
        double y = p->property("contentY").toDouble();
        if (r.bottom() > y + p->height()) y = r.bottom() - p->height();
        if (r.top() < y) y = r.top();
        p->setProperty("contentY", std::max(0.0, y));
    }
}

// Processes posted events, deferred deletions included.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One window for the whole process, made by the test program's main: each test empties it afterwards,
// so no test sees what another built, and no test pays for showing a new window.
QQuickWindow& shared_window();

struct WindowTest : ::testing::Test {
    QQuickWindow& window = shared_window();

    void SetUp() override {
        reset_kit();
        if (window.size() != QSize(1280, 800)) window.resize(1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window is shared by the tests of one process: a pointer that an earlier test left over it
        // would hover whatever this test places under it (a card lifts, a sound plays).
        QTest::mouseMove(&window, QPoint(-50, -50));
        before_ = window.contentItem()->childItems();
    }
    // Deletes only what this test put in the window. Items that were there before, and Qt's own
    // overlay (the window keeps a pointer to it for every later tooltip), stay.
    void TearDown() override {
        QList<QPointer<QQuickItem>> left;
        for (QQuickItem* item : window.contentItem()->childItems())
            if (!before_.contains(item) && !item->inherits("QQuickOverlay")) left << item;
        for (const QPointer<QQuickItem>& item : left) delete item.data();
        settle();
        reset_kit();
    }

    QQuickItem* root() { return window.contentItem(); }

private:
    QList<QQuickItem*> before_;
};

// A Main in the window, started on a fixture bank with its own save file.
struct MainTest : WindowTest {
    Main* main = nullptr;

    // Each test starts from settings of its own: a run of the suite twice in one process finds the
    // settings file that the first run of the test left.
    void SetUp() override {
        WindowTest::SetUp();
        QFile::remove(settings_file());
    }

    // The save argument of this test: a file of its own under the per-user data folder.
    QString save_arg() const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("--save=test_%1_%2/save.cfg")
            .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()));
    }
    QString save_file() const { return resolve_save_args({save_arg()}, user_data_dir()).path; }
    // The settings every bank shares, beside this test's save.
    QString settings_file() const { return resolve_save_args({save_arg()}, user_data_dir()).settings; }

    // A player past the first session: the guided run played, every round type already introduced.
    static void past_first_session(SaveData& s) {
        s.guided_done = true;
        for (RoundType t : ALL_ROUND_TYPES) s.types_met = with_type_met(s.types_met, t);
    }

    // Writes the save that start-up will read, its settings included: the shared settings file an earlier
    // start left beside it goes, so that the settings are those of this save.
    void prepare_save(const std::function<void(SaveData&)>& edit) {
        SaveData s;
        s.path = save_file();
        edit(s);
        ASSERT_TRUE(s.save_file());
        QFile::remove(settings_file());
    }

    bool start(const QString& bank = fixture("small_bank.json"), QStringList extra = {}) {
        main = new Main(window.contentItem());
        main->setSize(window.size());
        return main->start_up(QStringList {save_arg()} + extra, bank);
    }

    void TearDown() override {
        delete main;
        main = nullptr;
        settle();
        WindowTest::TearDown();
    }
};

}  // namespace korvane::test
