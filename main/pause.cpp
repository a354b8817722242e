// The pause overlay over a round or its reveal, in its three states: main, settings and confirm.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane {

using namespace kit;

namespace {

// A full-window layer that keeps every pointer event from reaching what lies beneath it.
class PointerBlock : public QQuickItem {
public:
    explicit PointerBlock(QQuickItem* parent) : QQuickItem(parent) {
        setAcceptedMouseButtons(Qt::AllButtons);
        setAcceptHoverEvents(true);
        setAcceptTouchEvents(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void hoverEnterEvent(QHoverEvent* e) override { e->accept(); }
    void hoverMoveEvent(QHoverEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
    void touchEvent(QTouchEvent* e) override { e->accept(); }
};

}  // namespace

void Main::_open_pause() {
    if (!in_round || paused) return;
    paused = true;
    pause_confirm = false;
    pause_settings = false;
    play(QStringLiteral("click"));
    _build_pause();
}

void Main::_close_pause() {
    paused = false;
    pause_confirm = false;
    pause_settings = false;
    if (QQuickItem* layer = pause_layer) {
        kit::discard(layer);
    }
    pause_layer = nullptr;
}

void Main::_quit_to_intro() {
    _close_pause();
    _show_intro();
}

void Main::_build_pause() {
    if (QQuickItem* old = pause_layer) {
        // Often called from one of its own buttons: it goes from view now and dies after the event.
        kit::discard(old);
    }
    auto* layer = new PointerBlock(this);
    layer->setObjectName(QStringLiteral("pause"));
    layer->setZ(1000);
    fill(layer, this);
    pause_layer = layer;
    QQuickItem* veil = rect(C_BLACK, 0, 0, layer, 0.85);
    fill(veil, layer);
    QQuickItem* outer = margin(80, 20, 80, 20, layer);
    fill(outer, layer);
    QQuickItem* box = panel(style(C_BLACK, C_YELLOW, 4, 0, 24, true), outer, 14);
    kit::align(box, Qt::AlignHCenter | Qt::AlignVCenter);
    box->setObjectName(QStringLiteral("pause_panel"));

    if (pause_confirm) {
        title(QStringLiteral("Abandonner ?"), 44, C_PINK, C_MAGENTA, false, box);
        menu::body(QStringLiteral("La partie en cours sera perdue. Ton record ne change pas."), C_WHITE, box);
        QQuickItem* no = button(QStringLiteral("Non, continuer"), C_YELLOW, box);
        no->setObjectName(QStringLiteral("no"));
        on_press(no, [this] {
            pause_confirm = false;
            _build_pause();
        });
        QQuickItem* yes = button(QStringLiteral("Oui, retour à l’accueil"), C_PINK, box);
        yes->setObjectName(QStringLiteral("yes"));
        on_press(yes, [this] { _quit_to_intro(); });
        menu::small_line(QStringLiteral("ÉCHAP OU ENTRÉE : NON, CONTINUER"), C_DIM, box);
    } else if (pause_settings) {
        _fill_settings(box, [this] {
            pause_settings = false;
            _build_pause();
        });
        menu::small_line(QStringLiteral("LA TAILLE DU TEXTE S’APPLIQUE À PARTIR DE LA MANCHE SUIVANTE"), C_DIM, box);
    } else {
        const int rounds = static_cast<int>(run.rounds.size());
        title(QStringLiteral("Pause"), 48, C_YELLOW, C_MAGENTA, false, box);
        menu::small_line(QStringLiteral("MANCHE %1/%2  //  SCORE %3")
                             .arg(std::min(run.index + 1, rounds), 2, 10, QLatin1Char('0'))
                             .arg(rounds, 2, 10, QLatin1Char('0'))
                             .arg(format_score(run.score)),
                         C_CYAN, box)
            ->setObjectName(QStringLiteral("where"));
        QQuickItem* resume = button(QStringLiteral("Reprendre  ▶"), C_YELLOW, box);
        resume->setObjectName(QStringLiteral("resume"));
        on_press(resume, [this] { _close_pause(); });
        QQuickItem* settings = button(QStringLiteral("Réglages"), C_CYAN, box);
        settings->setObjectName(QStringLiteral("settings"));
        on_press(settings, [this] {
            pause_settings = true;
            _build_pause();
        });
        QQuickItem* home = button(QStringLiteral("Retour à l’accueil"), C_PINK, box);
        home->setObjectName(QStringLiteral("home"));
        on_press(home, [this] {
            pause_confirm = true;
            _build_pause();
        });
        menu::small_line(QStringLiteral("ÉCHAP OU ENTRÉE : REPRENDRE  //  M : SON  //  R : ANIMATIONS"), C_DIM, box);
    }
}

}  // namespace korvane
