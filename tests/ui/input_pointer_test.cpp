// The answer cards under the pointer and for screen readers: they are the kit's buttons underneath, so a
// press counts only when released on the card, and they say their option exactly as it is written.
#include "input_support.h"
#include "main/screens/round_screen.h"

#include <QAccessible>
#include <QCursor>

namespace korvane {
namespace {

using namespace test;

struct CardPointer : InputTest {
    QQuickItem* input_of(int k) {
        return named(named(main->screen, QStringLiteral("card_%1").arg(k)), QStringLiteral("card_input"));
    }
    QPoint centre_of(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
};

TEST_F(CardPointer, APressCountsOnlyWhenReleasedOnTheCard) {
    begin();
    begin_card_rounds(1);
    QQuickItem* input = input_of(0);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->cursor().shape(), Qt::PointingHandCursor);

    // Pressed, then let go away from it: no answer, as with every button of the game.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre_of(input));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    layout();
    EXPECT_FALSE(main->session.answered());
    // The press gave the card the focus: its own cyan border, and no ring of the kit drawn over it.
    QQuickItem* panel = named(named(main->screen, QStringLiteral("card_0")), QStringLiteral("card_panel"));
    EXPECT_EQ(focus_name(), "card_input");
    EXPECT_EQ(panel->property("borderColor").value<QColor>(), kit::qcolor(kit::C_CYAN));
    EXPECT_EQ(panel->property("borderWidth").toInt(), 6);
    EXPECT_TRUE(input->childItems().isEmpty());

    // Pressed and released on it: the card's option is the answer.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre_of(input));
    layout();
    EXPECT_TRUE(main->session.answered());
    EXPECT_EQ(main->current_screen, Screen::Reveal);
}

TEST_F(CardPointer, AScreenReaderHearsTheOptionAsWritten) {
    begin();
    begin_card_rounds(1);
    // Capitals, a bracketed key and the mono lines' separator, which the kit's buttons would clean up
    // as captions: an option is a sentence of the bank and is said as it is.
    const QString text = QStringLiteral("Exfiltration par URL > une clé [API] cachée");
    QQuickItem* card = screens::answer_card(main->session.question().type(), 0, text, 20, 40, [] {});
    card->setParentItem(main->screen);
    card->setParent(main->screen);  // goes with the screen
    layout();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(named(card, QStringLiteral("card_input")));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->text(QAccessible::Name).toStdString(), QStringLiteral("Réponse 1 : %1").arg(text).toStdString());
    EXPECT_TRUE(i->text(QAccessible::Accelerator).isEmpty());
    EXPECT_TRUE(i->state().focusable);
}

}  // namespace
}  // namespace korvane
