#include "main/refusal_screen.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QShortcut>

#include <utility>

namespace korvane {

using namespace kit;

QQuickItem* refusal_screen(const QString& message, std::function<void()> quit, QQuickItem* parent) {
    // The faces are the window's only setting that does not come from the save, and the page looks like
    // the game with them.
    QGuiApplication::setFont(build_theme());

    auto* page = new QQuickItem(parent);
    page->setObjectName(QStringLiteral("refusal"));
    QQuickItem* backdrop = rect(C_BLACK, 0, 0, page);
    fill(backdrop, page);
    QQuickItem* box = margin(48, 32, 48, 32, page);
    fill(box, page);
    QQuickItem* stack = kit::centred_column(box, 18);
    kit::fill_height(stack);

    QQuickItem* name = title(QStringLiteral("Korvane"), 72, C_MAGENTA, C_CYAN, false, stack);
    kit::align(name, Qt::AlignHCenter);
    QQuickItem* head = title(QStringLiteral("La banque de contenu est refusée"), 30, C_YELLOW, C_MAGENTA, false, stack);
    kit::align(head, Qt::AlignHCenter);

    // The loader's message exactly as the error output has it: the line naming the case and the file,
    // then one line per fault with its place.
    QStringList lines = message.split(QLatin1Char('\n'));
    const QString first = lines.takeFirst();
    QQuickItem* box_msg = panel(style(C_PANEL, C_MAGENTA, 3, 0, 18, true), stack, 10);
    kit::fill_width(box_msg);
    label(first, 18, C_WHITE, true, box_msg)->setObjectName(QStringLiteral("refusal_message"));
    // A bank refused for many faults lists them all: past a few lines they scroll in the room the page
    // leaves, and the way out stays on screen.
    if (lines.size() > 4) {
        QQuickItem* detail = mono(lines.join(QLatin1Char('\n')), 15, C_CYAN, true, nullptr);
        detail->setObjectName(QStringLiteral("refusal_detail"));
        kit::fill_height(box_msg);
        kit::fill_width(scroll(detail, 60, box_msg));
    } else if (!lines.isEmpty()) {
        mono(lines.join(QLatin1Char('\n')), 15, C_CYAN, true, box_msg)->setObjectName(QStringLiteral("refusal_detail"));
    }
    kit::align(menu::body(QStringLiteral("Le jeu ne peut pas démarrer sans elle. Rien n’a été lu ni écrit dans ta sauvegarde."),
                          C_DIM, stack),
               Qt::AlignHCenter);

    QQuickItem* leave = button(QStringLiteral("Quitter"), C_YELLOW, stack);
    leave->setObjectName(QStringLiteral("quit"));
    kit::align(leave, Qt::AlignHCenter);
    on_press(leave, std::move(quit));
    menu::small_line(QStringLiteral("ENTRÉE, ÉCHAP OU CTRL+Q : QUITTER"), C_DIM, stack, true);
    return page;
}

QQuickItem* show_refusal(QQuickWindow& window, Main* main, const std::function<void()>& quit) {
    const QString message = main ? main->bank.error_message() : QString();
    delete main;
    QQuickItem* page = refusal_screen(message, quit, window.contentItem());
    fill(page, window.contentItem());
    // Window shortcuts: they work wherever the focus is. Each key once, or Qt calls it ambiguous.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, page, [quit] { quit(); });
        QObject::connect(page, &QObject::destroyed, shortcut, &QObject::deleteLater);
    }
    window.show();
    if (QQuickItem* leave = page->findChild<QQuickItem*>(QStringLiteral("quit"))) leave->forceActiveFocus();
    return page;
}

int run_refusal(QQuickWindow& window, Main* main) {
    show_refusal(window, main, [] { QGuiApplication::quit(); });
    QGuiApplication::exec();
    return 1;
}

}  // namespace korvane
