// The kit's typed property writes and its layout pieces: each write reaches a property the widget
// really declares (a misspelt name would only make a dynamic one that nothing reads), and what is
// discarded leaves the scene at once and is gone after the frame.
#include "ui_support.h"

#include "kit/ui/layout.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlProperty>
#include <QPointer>
#include <QQuickItem>

#include <functional>

using namespace korvane;
using namespace korvane::kit;
using namespace korvane::test;

using KitLayout = WindowTest;

// Each case builds a fresh widget, calls one write helper on it and reads the result back through
// the widget's meta-object. Two things must hold together: the property is one the class declares,
// and it holds the value written. To cover a new helper, add a row here; the loop below needs no
// change.
TEST_F(KitLayout, EachWriteReachesAPropertyTheWidgetDeclares) {
    QQuickItem* root = column(window.contentItem(), 0);
    struct Case {
        const char* what;
        // A closure rather than a ready item, so the widget is built when the loop reaches its
        // case and no two cases share one. It captures root by reference, which holds because root
        // outlives the table.
        std::function<QQuickItem*()> make;
        std::function<void(QQuickItem*)> write;
        const char* property;
        // Written in whatever type is handy (int, bool, double, colour, string); the loop converts
        // it to the property's own type before comparing.
        QVariant expected;
    };
    const Case cases[] = {
        {"column fill width", [&] { return column(root); }, [](QQuickItem* i) { fill_width(i); }, "fillWidth", true},
        {"label fill width", [&] { return label(QStringLiteral("a"), 17, C_WHITE, false, root); },
         [](QQuickItem* i) { fill_width(i); }, "fillWidth", true},
        {"row fill height", [&] { return row(root); }, [](QQuickItem* i) { fill_height(i); }, "fillHeight", true},
        {"margin fill width off", [&] { return margin(0, 0, 0, 0, root); }, [](QQuickItem* i) { fill_width(i, false); },
         "fillWidth", false},
        {"rect fill height", [&] { return rect(C_BLACK, 0, 0, root); }, [](QQuickItem* i) { fill_height(i); }, "fillHeight",
         true},
        {"panel fill width", [&] { return panel(style(C_PANEL), root); }, [](QQuickItem* i) { fill_width(i); }, "fillWidth",
         true},
        {"label align", [&] { return label(QStringLiteral("a"), 17, C_WHITE, false, root); },
         [](QQuickItem* i) { align(i, Qt::AlignHCenter); }, "align", static_cast<int>(Qt::AlignHCenter)},
        {"button align", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { align(i, Qt::AlignRight | Qt::AlignTop); }, "align",
         static_cast<int>(Qt::AlignRight | Qt::AlignTop)},
        {"flow align", [&] { return flow(root); }, [](QQuickItem* i) { align(i, Qt::AlignHCenter); }, "align",
         static_cast<int>(Qt::AlignHCenter)},
        {"button minimum width", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { box_min_width(i, 0); }, "minWidth", 0},
        {"button minimum height", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { box_min_height(i, 90); }, "minHeight", 90},
        {"scroll minimum height", [&] { return scroll(column(), 80, root); }, [](QQuickItem* i) { box_min_height(i, 120); },
         "minHeight", 120},
        {"column spacing", [&] { return column(root); }, [](QQuickItem* i) { set_spacing(i, 10); }, "spacing", 10},
        {"panel spacing", [&] { return panel(style(C_PANEL), root); }, [](QQuickItem* i) { set_spacing(i, 7); }, "spacing", 7},
        {"button bg", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { set_bg(i, qcolor(C_PANEL)); }, "bg", qcolor(C_PANEL)},
        {"panel border colour", [&] { return panel(style(C_PANEL), root); },
         [](QQuickItem* i) { set_border_color(i, qcolor(C_CYAN)); }, "borderColor", qcolor(C_CYAN)},
        {"panel border width", [&] { return panel(style(C_PANEL), root); }, [](QQuickItem* i) { set_border_width(i, 6); },
         "borderWidth", 6},
        {"button shadow", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { set_shadow(i, false); }, "shadow", false},
        {"chip pad", [&] { return chip(QStringLiteral("c"), C_GREEN, C_BLACK, 14, root); }, [](QQuickItem* i) { set_pad(i, 5); },
         "pad", 5},
        {"button caption colour", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { set_text_color(i, qcolor(C_WHITE)); }, "textColor", qcolor(C_WHITE)},
        {"rect colour", [&] { return rect(C_BLACK, 0, 0, root); }, [](QQuickItem* i) { set_color(i, QColor(Qt::transparent)); },
         "color", QColor(Qt::transparent)},
        {"label text", [&] { return label(QStringLiteral("a"), 17, C_WHITE, false, root); },
         [](QQuickItem* i) { set_text(i, QStringLiteral("mot")); }, "text", QStringLiteral("mot")},
        {"button text", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { set_text(i, QStringLiteral("MOT")); }, "text", QStringLiteral("MOT")},
        {"mono horizontal alignment", [&] { return mono(QStringLiteral("a"), 12, C_PINK, true, root); },
         [](QQuickItem* i) { set_horizontal_alignment(i, Qt::AlignHCenter); }, "horizontalAlignment",
         static_cast<int>(Qt::AlignHCenter)},
        {"label vertical alignment", [&] { return label(QStringLiteral("a"), 17, C_WHITE, true, root); },
         [](QQuickItem* i) { set_vertical_alignment(i, Qt::AlignTop); }, "verticalAlignment", static_cast<int>(Qt::AlignTop)},
        {"label wrapping", [&] { return label(QStringLiteral("a"), 17, C_WHITE, false, root); },
         [](QQuickItem* i) { wrap_words(i); }, "wrapMode", 4},
        {"button accessible name", [&] { return button(QStringLiteral("b"), C_YELLOW, root); },
         [](QQuickItem* i) { set_accessible_name(i, QStringLiteral("Nom")); }, "accessibleName", QStringLiteral("Nom")},
        {"scroll accessible name", [&] { return scroll(column(), 80, root); },
         [](QQuickItem* i) { set_accessible_name(i, QStringLiteral("Manche")); }, "accessibleName", QStringLiteral("Manche")},
        {"progress value", [&] { return progress_bar(10, root); }, [](QQuickItem* i) { set_progress(i, 3); }, "value", 3.0},
        {"progress maximum", [&] { return progress_bar(10, root); }, [](QQuickItem* i) { set_progress_maximum(i, 12); },
         "maximum", 12.0},
        {"scroll fill view", [&] { return scroll(column(), 80, root); }, [](QQuickItem* i) { set_fill_view(i, true); },
         "fillView", true},
        {"scroll content floor", [&] { return scroll(column(), 80, root); }, [](QQuickItem* i) { set_content_floor(i, 640.0); },
         "contentFloor", 640.0},
        {"scroll position", [&] { return scroll(column(), 80, root); }, [](QQuickItem* i) { set_content_y(i, 0.0); }, "contentY",
         0.0},
    };
    for (const Case& c : cases) {
        // Every case fails on the same lines, so the trace adds the case's name to the message. A
        // failed ASSERT leaves the whole test, and the cases after it do not run.
        SCOPED_TRACE(c.what);
        QQuickItem* item = c.make();
        ASSERT_NE(item, nullptr);
        c.write(item);
        // The lookup covers the properties of the class and its bases and gives -1 for any other
        // name, dynamic ones included. The assert below keeps that -1 from reaching
        // property(index).
        const int index = item->metaObject()->indexOfProperty(c.property);
        ASSERT_GE(index, 0) << "not a declared property: " << c.property;
        // Catches a misspelt name inside the helper even when the name in the table is right. If
        // the property already held the expected value, a write that went astray would still pass
        // the comparison below, and only this line would fail.
        EXPECT_TRUE(item->dynamicPropertyNames().isEmpty()) << "a write made a property of its own";
        // Read by index from the meta-object, since item->property(name) would also answer for a
        // dynamic property.
        const QVariant got = item->metaObject()->property(index).read(item);
        // A copy, because convert() changes the variant in place and the case is const.
        QVariant expected = c.expected;
        // Brings the expected value to the property's type, so that two values of one type are
        // compared: an int 90 becomes 90.0 if the property is a real. A value that cannot be
        // converted stops the test here.
        ASSERT_TRUE(expected.convert(got.metaType())) << c.property;
        EXPECT_EQ(got, expected) << c.property;
    }
}

// Layout.* values live on an object attached to the item, so the item's own meta-object does not
// list them and the lookup used in the test above would not find them. They are read here through
// QQmlProperty instead.
TEST_F(KitLayout, AttachedSizesReachTheLayoutThatHoldsTheItem) {
    QQuickItem* root = row(window.contentItem(), 0);
    struct Case {
        const char* what;
        std::function<void(QQuickItem*)> write;
        const char* attached;
        double expected;
    };
    const Case cases[] = {
        {"minimum width", [](QQuickItem* i) { minimum_width(i, 280); }, "Layout.minimumWidth", 280},
        {"preferred width", [](QQuickItem* i) { preferred_width(i, 140); }, "Layout.preferredWidth", 140},
        {"minimum height", [](QQuickItem* i) { minimum_height(i, 96); }, "Layout.minimumHeight", 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* item = button(QStringLiteral("b"), C_YELLOW, root);
        c.write(item);
        // The prefix "Layout" is a QML type name, resolved through the imports of the context the
        // item was created in; without that context the name would not resolve.
        const QQmlProperty read(item, QString::fromLatin1(c.attached), qmlContext(item));
        // An unresolved property would read as an empty variant, and so as 0; this tells a wrong
        // name from a wrong value.
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.read().toDouble(), c.expected);
        // A plain setProperty with the dotted name would leave a dynamic property on the item that
        // no layout reads.
        EXPECT_TRUE(item->dynamicPropertyNames().isEmpty());
    }
}

TEST_F(KitLayout, ADiscardedItemLeavesTheSceneNowAndIsDestroyedAfterTheFrame) {
    QQuickItem* box = column(window.contentItem(), 0);
    // QPointer turns null when its object is destroyed, which is how this test sees the deletion;
    // a raw pointer would be left dangling.
    QPointer<QQuickItem> one = label(QStringLiteral("un"), 17, C_WHITE, false, box);
    QPointer<QQuickItem> two = label(QStringLiteral("deux"), 17, C_WHITE, false, box);
    discard(one);
    ASSERT_TRUE(one);  // still alive while the event that asked for it is being handled
    EXPECT_FALSE(one->isVisible());
    EXPECT_EQ(one->parentItem(), nullptr);
    // Comparing the whole list shows both that the discarded label is out and that its neighbour
    // stayed.
    EXPECT_EQ(content_of(box)->childItems(), QList<QQuickItem*> {two.data()});
    // The pending deletion runs in here: one is alive before this call and gone after it.
    settle();
    EXPECT_FALSE(one);
    EXPECT_TRUE(two);

    // Emptying a box keeps the same two steps as discard: the children leave at once and are
    // destroyed later.
    clear_box(box);
    EXPECT_TRUE(content_of(box)->childItems().isEmpty());
    settle();
    EXPECT_FALSE(two);
    discard(nullptr);  // nothing to take away: no crash
}

// The deletion normally waits for a frame of the given window. This one never draws, so the item
// must still be destroyed some other way, within the three seconds allowed below.
TEST_F(KitLayout, AScreenDiscardedUnderAWindowThatShowsNoFrameStillGoes) {
    QPointer<QQuickItem> old = column(window.contentItem(), 0);
    QQuickWindow hidden;  // never shown: no frame will come
    discard_after_frame(old, &hidden);
    EXPECT_EQ(old->parentItem(), nullptr);
    settle();
    // Settling is not enough here, unlike with discard: the item is still waiting for its frame.
    // Were it already gone, the loop below would prove nothing.
    ASSERT_TRUE(old);
    QElapsedTimer waited;
    waited.start();
    // Stops as soon as the item is gone; the limit turns an item that never goes into a failure
    // instead of a hang.
    while (old && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents can leave deferred deletions queued when no event loop is running, so they
        // are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(old);
    QPointer<QQuickItem> loose = column(window.contentItem(), 0);
    discard_after_frame(loose, nullptr);  // no window: at the end of the event, as discard does
    settle();
    EXPECT_FALSE(loose);
}
