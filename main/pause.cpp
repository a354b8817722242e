// The pause overlay over a round or its reveal, in its three states: main, settings and confirm.
#include "main/main_window.h"
#include "main/screens/pause_panel.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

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

    screens::PauseView view;
    view.state = pause_confirm    ? screens::PauseView::State::Confirm
                 : pause_settings ? screens::PauseView::State::Settings
                                  : screens::PauseView::State::Main;
    view.round = run.index + 1;
    view.rounds = static_cast<int>(run.rounds.size());
    view.score = run.score;
    view.settings = _settings_view();
    screens::PauseActions actions;
    actions.resume = [this] { _close_pause(); };
    actions.open_settings = [this] {
        pause_settings = true;
        _build_pause();
    };
    actions.ask_home = [this] {
        pause_confirm = true;
        _build_pause();
    };
    actions.keep_playing = [this] {
        pause_confirm = false;
        _build_pause();
    };
    actions.quit_to_intro = [this] { _quit_to_intro(); };
    actions.settings = _settings_actions([this] {
        pause_settings = false;
        _build_pause();
    });
    screens::pause_panel(box, view, actions);
}

}  // namespace korvane
