// The pause overlay over a round or its reveal, in its three states: main, settings and confirm.
#include "main/main_window.h"
#include "main/screens/pause_panel.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>
#include <QQuickWindow>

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
    if (!session.in_round() || paused) return;
    paused = true;
    pause_confirm = false;
    pause_settings = false;
    play(QStringLiteral("click"));
    focus_before_pause = window() ? window()->activeFocusItem() : nullptr;
    // What lies under the veil is not there for a screen reader either.
    if (screen) kit::hide_from_readers(screen, true);
    _build_pause();
}

void Main::_close_pause() {
    const bool was_paused = paused;
    paused = false;
    pause_confirm = false;
    pause_settings = false;
    if (QQuickItem* layer = pause_layer) { kit::discard(layer); }
    pause_layer = nullptr;
    // The round comes back to screen readers, and the focus to where the player left it.
    if (!was_paused || !screen) return;
    kit::hide_from_readers(screen, false);
    if (QQuickItem* back = focus_before_pause.data(); back && back->isVisible()) back->forceActiveFocus(Qt::OtherFocusReason);
    else kit::land_focus(screen);
    focus_before_pause = nullptr;
}

void Main::_quit_to_intro() {
    _close_pause();
    _show_intro();
}

void Main::_build_pause() {
    // A control of the overlay pressed by the keys keeps the focus in the rebuilt one (found by its name),
    // so that a screen reader says its new state rather than the overlay's heading again.
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    QString focused_name;
    for (QQuickItem* p = focused; p && pause_layer && focused->activeFocusOnTab(); p = p->parentItem())
        if (p == pause_layer) focused_name = focused->objectName();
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
    // Drawn at the game's zoom, as the screen under it is; narrowed, not spilling, at a large text.
    kit::zoom_to(outer, layer);
    QQuickItem* box = panel(style(C_BLACK, C_YELLOW, 4, 0, 24, true), outer, 14);
    kit::align(box, Qt::AlignHCenter | Qt::AlignVCenter);
    kit::shrink_to_fit(box);
    box->setObjectName(QStringLiteral("pause_panel"));

    screens::PauseView view;
    view.state = pause_confirm    ? screens::PauseView::State::Confirm
                 : pause_settings ? screens::PauseView::State::Settings
                                  : screens::PauseView::State::Main;
    view.round = session.run().index + 1;
    view.rounds = static_cast<int>(session.run().rounds.size());
    view.score = session.run().score;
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
    QQuickItem* again = focused_name.isEmpty() ? nullptr : layer->findChild<QQuickItem*>(focused_name);
    if (again && again->activeFocusOnTab() && again->isEnabled()) again->forceActiveFocus(Qt::TabFocusReason);
    else kit::land_focus(layer);
}

}  // namespace korvane
