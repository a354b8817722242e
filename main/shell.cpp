// The shell of Main (header, progress bar, content area, flash overlay), the replacement of one screen
// by the next, and the four feedback effects.
#include "main/burst.h"
#include "main/header.h"
#include "main/main_window.h"

#include "audio/ui/audio.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QDebug>
#include <QParallelAnimationGroup>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace korvane {

using namespace kit;

namespace {

constexpr double BRAND_TILT = -0.035;  // radians: the brand leans slightly up to the right
// The widest a screen of one column gets, centred in a wider window (once zoomed, in the pixels the
// game is laid out in): its lines stay as long as in the default window rather than running across a
// full-HD screen. Screens that lay out two columns (they
// say so with kit::mark_uses_width) and the round screen, with its grid of cards, take the whole
// width.
constexpr double READABLE_WIDTH = 1360.0;

QPropertyAnimation* step(QObject* target, const char* property, const QVariant& to, int ms, QObject* parent,
                         QEasingCurve::Type easing = QEasingCurve::Linear) {
    auto* a = new QPropertyAnimation(target, property, parent);
    a->setDuration(ms);
    a->setEndValue(to);
    a->setEasingCurve(easing);
    return a;
}

// Stops the effect animations of this host that drive the same property of the same item, so that a
// second flash or shake starts cleanly instead of fighting the first.
void stop_running(QObject* host, QObject* target, const char* property) {
    for (QAbstractAnimation* a : host->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly)) {
        bool same = false;
        auto drives = [&](QAbstractAnimation* x) {
            auto* p = qobject_cast<QPropertyAnimation*>(x);
            return p && p->targetObject() == target && p->propertyName() == property;
        };
        if (drives(a)) same = true;
        if (auto* g = qobject_cast<QAnimationGroup*>(a))
            for (int i = 0; i < g->animationCount() && !same; ++i) same = drives(g->animationAt(i));
        if (same) a->stop();
    }
}

}  // namespace

void Main::_build_shell() {
    shell = column(this, 0);
    // In a window larger than the design window, the whole game grows with it.
    zoom_to(shell, this);

    QQuickItem* header_box = margin(24, 14, 24, 12, shell);
    QQuickItem* header = row(header_box, 22);
    kit::fill_width(header);

    // The brand's line and the round's share the header's width, and wrap rather than run under the
    // score at a large text size.
    QQuickItem* brand = column(header, 4);
    kit::fill_width(brand);
    QQuickItem* name = title(QStringLiteral("Korvane"), 30, C_WHITE, C_MAGENTA, false, brand);
    tilt(name, BRAND_TILT);
    kit::minimum_width(name, name->implicitWidth());
    header_hint = mono(QString(), 11, C_DIM, true, brand);
    // A line of the game's look, its keys in brackets and its states in capitals: read aloud it is noise,
    // and what it says the settings say in words.
    kit::decorative(header_hint);

    header_round = mono(QString(), 15, C_WHITE, true, header);
    kit::fill_width(header_round);
    kit::align(header_round, Qt::AlignHCenter | Qt::AlignVCenter);

    header_streak = mono(QString(), 15, C_YELLOW, false, header);

    QQuickItem* score_box = panel(style(C_PANEL, C_WHITE, 3, 0, 8, true), header);
    kit::align(score_box, Qt::AlignRight | Qt::AlignVCenter);
    header_score = mono(QString(), 18, C_YELLOW, false, score_box);

    // The line that says the progress is not reaching the disk is made the first time it must be said
    // (`_note_save_write`), under the header: until then it would cost the first frame a face of its own.
    header_box_ = header_box;

    progress = progress_bar(RUN_LENGTH, shell);

    content = rect(C_BLACK, 0, 0, shell);
    kit::set_color(content, QColor(Qt::transparent));
    kit::fill_width(content);
    kit::fill_height(content);

    // Over everything, white and invisible; Rectangles take no pointer events, so every press passes.
    flash = rect(C_WHITE, 0, 0, this, 0.0);
    fill(flash, this);
}

void Main::_update_header() {
    if (!header_round) return;
    HeaderState s;
    const RunState& run = session.run();
    s.in_round = session.in_round();
    s.answered = session.answered();
    s.round_index = run.index;
    s.rounds = static_cast<int>(run.rounds.size());
    if (s.in_round) s.bot_name = _bot_name();
    s.score = run.score;
    s.streak = run.streak;
    s.muted = muted_;
    s.reduce_motion = reduce_motion_;
    s.sound_out = audio && audio->has_output();
    const HeaderTexts t = header_texts(s);
    kit::set_text(header_round, t.round);
    kit::set_text(header_score, t.score);
    kit::set_text(header_streak, t.streak);
    kit::set_text(header_hint, t.hint);
    kit::set_progress(progress, t.progress);
}

void Main::_note_save_write() {
    QString why;
    const bool ok = save->save_file(&why);
    // The settings every bank shares go to their own file, only when they changed.
    QString settings_why;
    if (!settings_file.write(SharedSettings::of(*save), &settings_why) && !settings_write_said) {
        settings_write_said = true;
        qWarning().noquote() << QStringLiteral("Réglages non enregistrés dans %1 : %2").arg(settings_file.path, settings_why);
    }
    const QString message = save_watch.note(ok, save->path, why);
    if (message.isEmpty()) return;
    if (ok) qInfo().noquote() << message;
    else qWarning().noquote() << message;
    if (!header_alert && save_watch.failing() && shell && header_box_) {
        // Discreet, but in the player's sight: the only place that says the progress is not reaching the disk.
        QQuickItem* alert_box = margin(24, 0, 24, 8, shell);
        alert_box->stackAfter(header_box_);
        kit::fill_width(alert_box);
        header_alert = mono(QString(), 12, C_PINK, true, alert_box);
        header_alert->setObjectName(QStringLiteral("save_alert"));
        kit::set_horizontal_alignment(header_alert, Qt::AlignHCenter);
        header_alert_box = alert_box;
    }
    if (!header_alert) return;
    kit::set_text(header_alert, save_watch.alert());
    // The line's margin box takes no room while nothing is wrong.
    if (header_alert_box) header_alert_box->setVisible(save_watch.failing());
}

// ---- the window --------------------------------------------------------------------------------------------

void Main::_quit_game() {
    _save();
    if (quit) quit();
}

void Main::_toggle_full_screen() {
    QQuickWindow* w = window();
    if (!w) return;
    if (w->visibility() == QWindow::FullScreen) w->showNormal();
    else w->showFullScreen();
}

void Main::_set_screen(QQuickItem* node, Action action) {
    if (QQuickItem* old = screen) {
        // Often called from inside one of the old screen's widgets: it goes from view now, and is
        // destroyed once the new screen's first frame is shown, which its teardown would otherwise
        // delay. Its entrance, if still running, ends here. A screen held in a page goes with it.
        QQuickItem* outer = old;
        if (auto* page = qobject_cast<QQuickItem*>(old->property("kitHeldBy").value<QObject*>())) outer = page;
        stop_running(this, outer, "opacity");
        stop_running(this, outer, "x");
        kit::discard_after_frame(outer, window());
    }
    screen = node;
    primary_action = std::move(action);
    if (!node || !content) return;
    // A screen that does not scroll by itself is held in a page that does, so that the largest text in
    // the smallest window never pushes a control out of reach.
    QQuickItem* outer = node;
    if (!kit::is_scroll(node)) {
        outer = kit::scrolling_page(node);
        node->setProperty("kitHeldBy", QVariant::fromValue<QObject*>(outer));
    }
    outer->setParentItem(content);
    outer->setParent(content);
    fill(outer, content);
    if (current_screen != Screen::Round && !kit::uses_width(node)) {
        auto readable = [outer, area = content.data()] {
            const double w = std::min(area->width(), READABLE_WIDTH);
            outer->setWidth(w);
            outer->setX(std::round((area->width() - w) / 2));
        };
        readable();
        connect(content, &QQuickItem::widthChanged, outer, readable);
    }
    // The old screen took the focus with it: the new one's heading (or verdict) takes it, which a screen
    // reader announces. It holds no key, so Enter still runs the primary action and the first arrow
    // still places the focus on the first control.
    kit::land_focus(node);
    if (reduce_motion_) return;

    const double home_x = outer->x();
    outer->setOpacity(0.0);
    outer->setX(home_x + 90);
    auto* entrance = new QParallelAnimationGroup(this);
    entrance->addAnimation(step(outer, "opacity", 1.0, static_cast<int>(std::lround(0.7 * T_TRANS * 1000)), entrance));
    entrance->addAnimation(
        step(outer, "x", home_x, static_cast<int>(std::lround(T_TRANS * 1000)), entrance, QEasingCurve::OutExpo));
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- effects -----------------------------------------------------------------------------------------------

void Main::_flash(Rgb color) {
    if (reduce_motion_ || !flash) return;
    stop_running(this, flash, "opacity");
    kit::set_color(flash, qcolor(color));
    flash->setOpacity(0.45);
    step(flash, "opacity", 0.0, static_cast<int>(std::lround(T_VALID * 1000)), this)
        ->start(QAbstractAnimation::DeleteWhenStopped);
}

void Main::_shake(QQuickItem* item) {
    if (reduce_motion_ || !item) return;
    stop_running(this, item, "x");
    auto* seq = new QSequentialAnimationGroup(this);
    for (double x : {14.0, -12.0, 8.0, -5.0, 0.0}) seq->addAnimation(step(item, "x", x, 50, seq));
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

void Main::_pop(QQuickItem* item) {
    if (reduce_motion_ || !item) return;
    stop_running(this, item, "scale");
    item->setTransformOrigin(QQuickItem::Center);
    auto* seq = new QSequentialAnimationGroup(this);
    seq->addAnimation(step(item, "scale", 1.4, 120, seq));
    seq->addAnimation(step(item, "scale", 1.0, 180, seq));
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

void Main::_burst(QPointF window_pos, Rgb color) {
    if (reduce_motion_) return;
    auto* b = new Burst(this, mapFromScene(window_pos), qcolor(color));
    b->start();
}

}  // namespace korvane
