// Input and navigation: the key handler and the fallback handler of Main, the back action, the focus a
// keyboard or joypad player moves between controls, and the joypad's connection to the game.
//
// Order of one key event: a focused control takes accept (Enter, keypad Enter, Space) and Tab by
// itself; whatever it leaves comes here. Navigation comes first (it moves the focus, or gives a screen
// without focus its first control, or scrolls text where no control lies that way), then the page keys,
// the global keys, the screen's keys and the primary action.
#include "main/main_window.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "platform/ui/joypad.h"
#include "workshop/ui/workshop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace korvane {

using namespace kit;

namespace {

bool is_accept(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// Push buttons, option buttons and answer cards take the focus from the keyboard as from the pointer;
// Qt Quick says so with `activeFocusOnTab`. A disabled button is passed over.
bool takes_focus(const QQuickItem* item) { return item->activeFocusOnTab() && item->isEnabled(); }

bool under(const QQuickItem* ancestor, const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (p == ancestor) return true;
    return false;
}

// Every control under `item` that can take the focus, in layout order.
void controls_under(QQuickItem* item, std::vector<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (takes_focus(child)) out.push_back(child);
        else controls_under(child, out);
    }
}

// The number of a digit key of the main keyboard, 0 for any other key. The keypad's digits carry the
// keypad modifier and count for nothing. On layouts whose digit row gives symbols without Shift (the
// French one), the physical key counts, read from the scan codes of the desktop platforms.
int main_digit(const QKeyEvent* e) {
    if (e->modifiers() & Qt::KeypadModifier) return 0;
    const int key = e->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9) return key - Qt::Key_0;
    const quint32 code = e->nativeScanCode();
#if defined(Q_OS_LINUX)
    const QString platform = QGuiApplication::platformName();
    if ((platform == u"xcb" || platform == u"wayland") && code >= 10 && code <= 18) return static_cast<int>(code) - 9;
#elif defined(Q_OS_WIN)
    if (code >= 2 && code <= 10) return static_cast<int>(code) - 1;
#else
    Q_UNUSED(code);
#endif
    return 0;
}

std::optional<Main::Step> navigation(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up: return Main::Step::Up;
    case Qt::Key_Down: return Main::Step::Down;
    case Qt::Key_Left: return Main::Step::Left;
    case Qt::Key_Right: return Main::Step::Right;
    case Qt::Key_Backtab: return Main::Step::Previous;
    case Qt::Key_Tab:
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
        return (e->modifiers() & Qt::ShiftModifier) ? Main::Step::Previous : Main::Step::Next;
    default: return std::nullopt;
    }
}

QRectF scene_rect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// How far `to` lies from `from` in the direction, or nothing when it does not lie that way. A control
// that shares the row (or the column) is nearer than any other: the gap beside counts for much more.
std::optional<double> distance(const QRectF& from, const QRectF& to, Main::Step step) {
    const QPointF a = from.center(), b = to.center();
    double along = 0.0, gap = 0.0, offset = 0.0;
    if (step == Main::Step::Left || step == Main::Step::Right) {
        along = step == Main::Step::Right ? b.x() - a.x() : a.x() - b.x();
        gap = std::max({0.0, to.top() - from.bottom(), from.top() - to.bottom()});
        offset = std::abs(b.y() - a.y());
    } else {
        along = step == Main::Step::Down ? b.y() - a.y() : a.y() - b.y();
        gap = std::max({0.0, to.left() - from.right(), from.left() - to.right()});
        offset = std::abs(b.x() - a.x());
    }
    if (along < 1.0) return std::nullopt;
    constexpr double BESIDE = 1.0e6;
    return along + 0.1 * offset + (gap > 0.0 ? BESIDE + 3.0 * gap : 0.0);
}

// Scrolls every scroll area holding the item so that the item and its focus ring are in view.
void bring_into_view(QQuickItem* item) {
    constexpr double RING = 12.0;
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        const QVariant cy = p->property("contentY");
        const QVariant ch = p->property("contentHeight");
        auto* inner = p->property("contentItem").value<QQuickItem*>();
        if (!cy.isValid() || !ch.isValid() || !inner) continue;
        const QRectF r = item->mapRectToItem(inner, QRectF(0, 0, item->width(), item->height()));
        double y = cy.toDouble();
        if (r.top() - RING < y) y = r.top() - RING;
        else if (r.bottom() + RING > y + p->height()) y = r.bottom() + RING - p->height();
        y = std::clamp(y, 0.0, std::max(0.0, ch.toDouble() - p->height()));
        if (y != cy.toDouble()) kit::set_content_y(p, y);
    }
}

// ---- scrolling without a control --------------------------------------------------------------------

// A scroll area: a Flickable, whose view is `contentY` over `contentHeight`.
bool is_scroll_area(const QQuickItem* p) {
    return p->property("contentY").isValid() && p->property("contentHeight").isValid() &&
           p->property("contentItem").value<QQuickItem*>() != nullptr;
}

double room(const QQuickItem* area, double dir) {
    const double y = area->property("contentY").toDouble();
    const double end = std::max(0.0, area->property("contentHeight").toDouble() - area->height());
    return dir < 0 ? y : end - y;
}

// Moves the area's view by `dy`, within its content; false when it could not move.
bool scroll_by(QQuickItem* area, double dy) {
    const double y = area->property("contentY").toDouble();
    const double end = std::max(0.0, area->property("contentHeight").toDouble() - area->height());
    const double to = std::clamp(y + dy, 0.0, end);
    if (std::abs(to - y) < 0.5) return false;
    kit::set_content_y(area, to);
    return true;
}

void scroll_areas_under(QQuickItem* item, std::vector<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (is_scroll_area(child)) out.push_back(child);
        scroll_areas_under(child, out);
    }
}

// The area that a scrolling key moves: the innermost one holding the focused control that can move
// that way, or else the largest one of the layer that can.
QQuickItem* area_to_scroll(QQuickItem* layer, QQuickItem* focused, double dir) {
    for (QQuickItem* p = focused ? focused->parentItem() : nullptr; p && p != layer; p = p->parentItem())
        if (is_scroll_area(p) && room(p, dir) > 0.5) return p;
    std::vector<QQuickItem*> areas;
    if (layer) scroll_areas_under(layer, areas);
    QQuickItem* best = nullptr;
    double best_size = 0.0;
    for (QQuickItem* a : areas) {
        const double size = a->width() * a->height();
        if (room(a, dir) > 0.5 && size > best_size) {
            best = a;
            best_size = size;
        }
    }
    return best;
}

// One arrow press moves the view by a few lines, a page key by the view less a line or two of overlap.
double line_step(const QQuickItem* area) { return std::max(48.0, area->height() / 6.0); }
double page_step(const QQuickItem* area) { return std::max(line_step(area), area->height() - 48.0); }

// How far beyond the view of the innermost scroll area holding `item` its near edge lies, that way
// (down for a positive `dir`): above 0 when text lies unseen between the view and the item. 0 when it
// lies in no scroll area.
double hidden_gap(const QQuickItem* item, double dir, QQuickItem** area_out) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!is_scroll_area(p)) continue;
        auto* inner = p->property("contentItem").value<QQuickItem*>();
        const QRectF r = item->mapRectToItem(inner, QRectF(0, 0, item->width(), item->height()));
        const double y = p->property("contentY").toDouble();
        if (area_out) *area_out = p;
        return dir > 0 ? r.top() - (y + p->height()) : y - r.bottom();
    }
    return 0.0;
}

// What the focused control does with accept, given to it as the keyboard's Enter.
void press_focused(QQuickItem* item) {
    QPointer<QQuickItem> guard(item);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(item, &down);
    if (!guard) return;
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(item, &up);
}

// While the game is paused, a control left focused on the screen beneath keeps no key: the keys go to
// Main's handler as if nothing had the focus, so Enter resumes as the overlay says and Tab enters it.
class PauseKeys : public QObject {
public:
    explicit PauseKeys(Main* main) : QObject(main), main_(main) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !main_->paused || !main_->pause_layer) return false;
        QQuickItem* f = main_->_focused_control();
        if (!f || under(main_->pause_layer, f)) return false;
        main_->_on_key(static_cast<QKeyEvent*>(event));
        return true;
    }

private:
    Main* main_;
};

}  // namespace

// ---- focus --------------------------------------------------------------------------------------------

QQuickItem* Main::_first_focusable(QQuickItem* item) {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (takes_focus(child)) return child;
        if (QQuickItem* found = _first_focusable(child)) return found;
    }
    return nullptr;
}

QQuickItem* Main::_focused_control() const {
    QQuickItem* f = window() ? window()->activeFocusItem() : nullptr;
    if (!f || f == this || !f->activeFocusOnTab() || !under(this, f)) return nullptr;
    return f;
}

QQuickItem* Main::_focus_layer() const {
    if (paused && pause_layer) return pause_layer;
    return screen;
}

bool Main::_place_focus() {
    QQuickItem* first = _first_focusable(_focus_layer());
    if (!first) return false;
    first->forceActiveFocus(Qt::TabFocusReason);
    bring_into_view(first);
    return true;
}

bool Main::_move_focus(Step step) {
    QQuickItem* layer = _focus_layer();
    QQuickItem* from = _focused_control();
    if (!layer) return false;
    // A control left under the pause overlay does not lead anywhere: the overlay's first one does.
    if (!from || !under(layer, from)) return _place_focus();

    std::vector<QQuickItem*> all;
    controls_under(layer, all);
    QQuickItem* to = nullptr;
    if (step == Step::Next || step == Step::Previous) {
        const auto at = std::find(all.begin(), all.end(), from);
        if (at == all.end() || all.size() < 2) return false;
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        const std::ptrdiff_t k = at - all.begin() + (step == Step::Next ? 1 : n - 1);
        to = all[static_cast<std::size_t>(k % n)];
    } else {
        const QRectF here = scene_rect(from);
        double best = std::numeric_limits<double>::infinity();
        for (QQuickItem* c : all) {
            if (c == from) continue;
            const std::optional<double> d = distance(here, scene_rect(c), step);
            if (d && *d < best) {
                best = *d;
                to = c;
            }
        }
    }
    const bool vertical = step == Step::Up || step == Step::Down;
    const double dir = step == Step::Up ? -1.0 : 1.0;
    if (vertical) {
        // Text between here and the next control is read first: while the control lies more than one
        // step beyond the view, a press moves the view instead of the focus. With no control that way,
        // the view moves all the same.
        QQuickItem* area = nullptr;
        const double gap = to ? hidden_gap(to, dir, &area) : 0.0;
        if (to && area && gap > line_step(area) && scroll_by(area, dir * line_step(area))) return true;
        if (!to) return _scroll_view(dir, false);
    }
    if (!to) return false;
    to->forceActiveFocus(step == Step::Previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    bring_into_view(to);
    return true;
}

bool Main::_scroll_view(double dir, bool page) {
    QQuickItem* area = area_to_scroll(_focus_layer(), _focused_control(), dir);
    if (!area) return false;
    return scroll_by(area, dir * (page ? page_step(area) : line_step(area)));
}

bool Main::_scroll_to_end(double dir) {
    QQuickItem* area = area_to_scroll(_focus_layer(), _focused_control(), dir);
    if (!area) return false;
    if (dir > 0) kit::complete_content(area);  // the end of a content built as it nears the view
    return scroll_by(area, dir * area->property("contentHeight").toDouble());
}

// ---- the back action --------------------------------------------------------------------------------------

void Main::_on_back() {
    if (paused) {
        play(QStringLiteral("click"));
        if (pause_confirm || pause_settings) {
            pause_confirm = false;
            pause_settings = false;
            _build_pause();
        } else {
            _close_pause();
        }
        return;
    }
    if (session.in_round()) {
        _open_pause();  // with its own "click"
        return;
    }
    if (back_to && back_screen && back_screen == screen) {
        play(QStringLiteral("click"));
        const Action go = back_to;  // the screen it leads to replaces this one, and these with it
        go();
        return;
    }
    static constexpr Screen to_intro[] = {Screen::Codex,    Screen::Campaign, Screen::Workshop,
                                          Screen::Settings, Screen::Tutorial, Screen::Progress};
    if (std::find(std::begin(to_intro), std::end(to_intro), current_screen) == std::end(to_intro)) return;
    play(QStringLiteral("click"));
    if (current_screen == Screen::Tutorial) tuto_then = nullptr;  // the run that waited for the tutorial is dropped
    _show_intro();
}

// ---- keys -----------------------------------------------------------------------------------------------

void Main::_on_key(QKeyEvent* event) {
    event->ignore();
    if (event->type() != QEvent::KeyPress) return;
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();

    // Navigation: the focus moves from the focused control; without one, a first press (not a
    // repeat) only places it on the first control of the screen or of the pause overlay.
    if (const std::optional<Step> step = navigation(event)) {
        const bool has_focus = _focused_control() != nullptr;
        const bool vertical = *step == Step::Up || *step == Step::Down;
        bool taken = has_focus ? _move_focus(*step) : (!repeat && _place_focus());
        // A screen with nothing to focus (or a held arrow before any focus) scrolls its text.
        if (!taken && !has_focus && vertical) taken = _scroll_view(*step == Step::Up ? -1.0 : 1.0, false);
        if (taken) event->accept();
        return;
    }
    // The page keys move the view of the scroll area, held or not, wherever the focus is.
    if (!paused) {
        const bool by_page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if (by_page || key == Qt::Key_Home || key == Qt::Key_End) {
            const double dir = key == Qt::Key_PageUp || key == Qt::Key_Home ? -1.0 : 1.0;
            if (by_page ? _scroll_view(dir, true) : _scroll_to_end(dir)) event->accept();
            return;
        }
    }
    if (repeat) return;  // a held key acts once
    auto done = [event] { event->accept(); };

    // The window's own keys, on every screen and in the pause.
    if (key == Qt::Key_Q && (event->modifiers() & Qt::ControlModifier)) {
        _quit_game();
        return done();
    }
    if (key == Qt::Key_F11) {
        _toggle_full_screen();
        return done();
    }

    if (key == Qt::Key_M) {
        _toggle_mute();
        return done();
    }
    if (key == Qt::Key_R) {
        _toggle_motion();
        return done();
    }
    if (paused) {
        if (key == Qt::Key_Escape || is_accept(key)) _on_back();
        return done();  // no other key acts while paused
    }
    if (key == Qt::Key_Escape) {
        _on_back();
        return done();
    }

    if (current_screen == Screen::Intro && (key == Qt::Key_O || key == Qt::Key_J || key == Qt::Key_H || key == Qt::Key_P)) {
        play(QStringLiteral("click"));
        if (key == Qt::Key_O) _show_settings();
        else if (key == Qt::Key_J) _start_daily();
        else if (key == Qt::Key_P) _show_progress();
        else _show_tutorial(0, {});
        return done();
    }
    if (is_accept(key)) {
        if (primary_action) {
            const Action action = primary_action;  // the action replaces the screen and its action
            play(QStringLiteral("click"));
            action();
        }
        return done();
    }

    const int digit = main_digit(event);
    if (session.in_round() && !session.answered()) {
        if (key == Qt::Key_G || key == Qt::Key_P || key == Qt::Key_C) {
            _set_confidence(key == Qt::Key_G ? 0 : key == Qt::Key_P ? 1 : 2);
            return done();
        }
        if (key == Qt::Key_L && session.question().type() == RoundType::Loupe) {
            _toggle_loupe();
            return done();
        }
        if (digit > 0) {
            // A sorting round has no options: its digits are its cards, as numbered on screen.
            if (session.question().type() == RoundType::Sort) _cycle_sort(digit - 1);
            else if (digit <= session.question().options.size()) _choose(digit - 1);
            return done();
        }
        return;
    }
    if (digit > 0 && current_screen == Screen::Workshop && workshop) {
        workshop->press_number(digit);  // plays "click" when the key has an action
        return done();
    }
}

// ---- the joypad -------------------------------------------------------------------------------------------

void Main::_on_pad(PadInput input, bool repeat) {
    switch (input) {
    case PadInput::B:
        if (!repeat) _on_back();
        return;
    case PadInput::Start:
        if (repeat) return;
        if (paused) _close_pause();
        else if (session.in_round()) _open_pause();
        return;
    case PadInput::A: {
        if (repeat) return;
        QQuickItem* f = _focused_control();
        QQuickItem* layer = _focus_layer();
        if (f && layer && under(layer, f)) press_focused(f);
        else _place_focus();  // never the screen's primary action
        return;
    }
    case PadInput::Up:
    case PadInput::Down:
    case PadInput::Left:
    case PadInput::Right: {
        const Step step = input == PadInput::Up     ? Step::Up
                          : input == PadInput::Down ? Step::Down
                          : input == PadInput::Left ? Step::Left
                                                    : Step::Right;
        const bool vertical = input == PadInput::Up || input == PadInput::Down;
        bool taken = false;
        if (_focused_control()) taken = _move_focus(step);
        else if (!repeat) taken = _place_focus();
        // Nothing to focus: the d-pad reads the screen's text as the arrows do.
        if (!taken && !_focused_control() && vertical) _scroll_view(input == PadInput::Up ? -1.0 : 1.0, false);
        return;
    }
    }
}

void Main::_start_input(bool with_joypad) {
    if (joypad) return;
    auto* pad = new Joypad(this);
    pad->setObjectName(QStringLiteral("joypad"));
    joypad = pad;
    connect(pad, &Joypad::input, this, [this](PadInput which, bool repeat) { _on_pad(which, repeat); });
    // A control that takes the focus inside a scroll area is scrolled into view, however it got it.
    if (QQuickWindow* w = window()) {
        w->installEventFilter(new PauseKeys(this));
        connect(w, &QQuickWindow::activeFocusItemChanged, this, [this, w] {
            QQuickItem* f = w->activeFocusItem();
            if (f && f != this && f->activeFocusOnTab() && under(this, f)) bring_into_view(f);
        });
    }
    if (with_joypad) _start_joypad();
}

void Main::_start_joypad() {
    if (auto* pad = qobject_cast<Joypad*>(joypad.data()))
        pad->start();  // false without joypad support: the game goes on without one
}

}  // namespace korvane
