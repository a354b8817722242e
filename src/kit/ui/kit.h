// Kit's window side: the three faces and their trimmed variants, the flat styles, and one factory per
// recurring widget. Every screen, the workshop and the backdrop build their widgets here, so colours,
// sizes, text scaling, hover behaviour and interface sounds are the same everywhere.
//
// Contract:
// - Factories instantiate the small QML primitives of src/kit/qml through cached QQmlComponents of the
//   engine given to `set_engine`, and return a new item. When `parent` is given, the item is placed in
//   it (in its `box` when it has one: panels, margins, scroll areas) and owned by it as a QObject too, so
//   it dies with the screen; with no parent the caller places and owns it.
// - Settings are process-wide and read when a widget is built (`text_scale`, `touch`) or at every
//   animation call (`reduce_motion`, `host`). With no host, or with reduced motion, animations take their
//   end value at once.
// - Titles, buttons, toggles and the name in a bubble are upper-cased with Unicode case mapping; nothing
//   else changes case.
// - Screen readers see texts (labels, mono lines, titles, rich labels as plain words, chips' words) as
//   static texts named by what they say (`spoken`), buttons as buttons named by their spoken caption
//   with any key hint as description and key binding, reported disabled when they are, toggles as
//   checkable buttons (checked when active), scroll areas as named panes whose bars are named after
//   them. An assistive press is a click. Containers, rectangles, meter segments, focus rings and what
//   `decorative` marks expose nothing of their own. Widgets are exposed while an assistive technology
//   listens: each one as it is built, and all those under the host when one starts.
#pragma once

#include "kit/palette.h"
#include "kit/rich_text.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QQmlEngine;
class QQuickItem;

namespace korvane::kit {

QColor qcolor(Rgb c, double opacity = 1.0);

// ---- process-wide settings ------------------------------------------------------------------------

void set_engine(QQmlEngine* engine);  // also registers the native types; forgets cached components
// Has Qt's loader thread import the modules the primitives import, while the caller goes on; the first
// primitive made then finds them imported. Call it right after `set_engine`.
void import_ahead();
// Compiles every primitive, one per turn of the event loop from now on, so that the first screen to use
// one does not wait for it.
void warm_up();
// Whether `warm_up` has steps left.
bool warming_up();
QQmlEngine* engine();

void set_host(QQuickItem* host);
QQuickItem* host();
void set_sfx(std::function<void(const QString&)> sfx);
void set_reduce_motion(bool on);
bool reduce_motion();
void set_touch(bool on);
bool touch();

// ---- screen readers -----------------------------------------------------------------------------------

// Writes a property named by a string literal through its meta-property, found once per type and name:
// what the factories and the native boxes do for every widget. False when the object has no such
// writable property or refuses the value.
bool write_property(QObject* object, const char* name, const QVariant& value);

// What a screen reader says for a text the screen shows: sentence case instead of words in capitals
// (acronyms and the game's names kept), no drawn marks (▶ ✓ …), the separators «//» and «>» as
// punctuation, and a key hint «[J]» taken out into `shortcut`. From `keep_from` on, the text is the
// bank's and keeps its capitals («ARCADES-PRO-4417» is a code, «### MISE À JOUR ###» a sign of the
// attack); only the game's own capitals before it are lowered.
struct SpokenText {
    QString name;
    QString shortcut;
};
SpokenText spoken_text(const QString& shown, qsizetype keep_from = -1);
QString spoken(const QString& shown);
// A text whose hidden secrets (runs of █) are said as «[masqué]» rather than passed over.
QString masked(const QString& shown);
// What a screen reader says for a text widget in place of what it shows (a secret hidden by blocks, said
// as hidden), and from which character on its text is the bank's own, whose capitals are kept (0: all of
// it; −1: none).
void set_spoken(QQuickItem* item, const QString& words);
void keep_case(QQuickItem* item, qsizetype from = 0);
// A text of the bank as a name: its words as written, without drawn marks and line breaks.
QString unmarked(const QString& shown);

// Starts following whether an assistive technology listens (called by `set_engine`).
void watch_accessibility();
bool exposing();
// Runs `action` each time an assistive technology starts listening, for as long as `context` lives: what
// builds a screen piece by piece as the player scrolls builds the rest for the screen reader then.
void on_exposing(QObject* context, std::function<void()> action);
// Exposes one kit widget (label, mono line, title, button, toggle) to screen readers; other items are
// left as they are. Done once per widget.
void expose(QQuickItem* item);
// Exposes every kit widget under `root`.
void expose_tree(QQuickItem* root);
// Marks a decorative item and everything under it as nothing for screen readers, now and later.
void decorative(QQuickItem* item);
// Marks the text a player reads first on a screen (its heading, a verdict): where the focus lands when the
// screen comes, so that a screen reader says it. Without a mark, a screen's first title is its heading.
void mark_landing(QQuickItem* item);
// The item of `root` the focus lands on: the marked one, or the first title, or the first text that
// says something; none when `root` shows no text.
QQuickItem* landing(QQuickItem* root);
// Gives the focus to `root`'s landing item, which a screen reader then announces with its description.
// The item takes no key: what the player presses goes on to the screen as if nothing had the focus.
// False when `root` has none.
bool land_focus(QQuickItem* root);
// What a screen reader says after a widget's name (a verdict's score and first words, for instance).
void set_description(QQuickItem* item, const QString& description);
// Takes every widget under `root` out of what screen readers find (a screen under an overlay), or puts
// them back.
void hide_from_readers(QQuickItem* root, bool hidden);

// ---- faces ------------------------------------------------------------------------------------------

// A face: a font and the pixels its line box loses at the top and bottom. `from_file` is false when the
// font file was missing and a system font stands in.
struct Face {
    QFont font;
    QString kind;  // "title", "ui" or "mono"
    bool from_file = false;
    int trim_top = 0;
    int trim_bottom = 0;
};

// Line-height trim fraction per kind of face.
double fit_cut_fraction(const QString& kind);
// round(size × fraction), halves away from zero.
int fit_cut(const QString& kind, int size);

// Makes the three faces from `fonts_dir` (assets/fonts of the data folder by default), empties the
// trimmed-face cache and returns the window's base font: fit(font_ui, 17) at 17 pixels.
QFont build_theme(const QString& fonts_dir = QString());
// Registers the three font files with the font database, which `build_theme` would otherwise do. Done
// before the first window exists, it spares that window's first frame laying out every text again for
// a changed font database.
void register_faces(const QString& fonts_dir = QString());
const Face& font_title();
const Face& font_ui();
const Face& font_mono();
// The face with its line box trimmed for that size; an untrimmed face when the file was missing.
Face fit(const Face& face, int size);
// Number of trimmed faces made since the last `build_theme`.
int fits_cached();
// Whether the face draws the character, with its own file or with a fallback font of the machine (the
// colour emoji font among them).
bool draws(const Face& face, char32_t c);
// The text as the face shows it: every character it cannot draw given as its text form
// (kit/text_forms.h) rather than as an empty box. Every text a factory shows goes through it.
QString drawable_text(const QString& text, const Face& face);

// ---- styles -----------------------------------------------------------------------------------------

struct Style {
    Rgb bg;
    Rgb border = C_BLACK;
    int border_w = 4;
    int radius = 2;
    int pad = 14;
    bool shadow = true;
    bool fill = true;  // false: no background (the focus ring)
    int outset = 0;    // drawn this far outside the widget
};

Style style(Rgb bg, Rgb border = C_BLACK, int border_w = 4, int radius = 2, int pad = 14, bool shadow = true);
Style focus_style();

// ---- containers -------------------------------------------------------------------------------------

QQuickItem* column(QQuickItem* parent = nullptr, int spacing = 0);
QQuickItem* row(QQuickItem* parent = nullptr, int spacing = 0);
QQuickItem* grid(int columns, QQuickItem* parent = nullptr, int spacing = 0);
QQuickItem* flow(QQuickItem* parent = nullptr, int spacing = 0);
// A row of controls (buttons, toggles, captions) that goes onto further lines when the window cannot
// hold it on one, as a large text size asks: on one line it is as wide as its items, centred by
// `align`; wrapped, it takes the width it gets. Lines are spaced as the items are.
QQuickItem* wrapping_row(QQuickItem* parent, int spacing, Qt::Alignment alignment = Qt::AlignHCenter);
QQuickItem* margin(int left, int top, int right, int bottom, QQuickItem* parent = nullptr);
QQuickItem* panel(const Style& s, QQuickItem* parent = nullptr, int spacing = 0);
// A discreet dark backing, without border or shadow, for text that stands on the backdrop alone: the
// backdrop's lines would otherwise cross it and read as strike-through. Children go into its box.
QQuickItem* plate(QQuickItem* parent = nullptr, int pad = 4);
QQuickItem* rect(Rgb color, int w, int h, QQuickItem* parent = nullptr, double opacity = 1.0);
QQuickItem* progress_bar(int maximum, QQuickItem* parent = nullptr);

// The item that children of a container go into (its `box`, or the item itself).
QQuickItem* content_of(QQuickItem* container);
// Puts the item in the container and gives it the container as QObject parent.
void place(QQuickItem* item, QQuickItem* container);
// Keeps the item at the position and size of `area` (its parent item).
void fill(QQuickItem* item, QQuickItem* area);
// A scroll area whose content is built as its view nears it (the library's cards) gives the way to
// build the rest at once; `complete_content` does it, for a jump to the end, and lays the area's content
// out again so that its height is the whole content's. Nothing for other areas.
void on_complete_content(QQuickItem* area, std::function<void()> complete);
void complete_content(QQuickItem* area);

// ---- widgets ----------------------------------------------------------------------------------------

QQuickItem* label(const QString& text, int size = 17, Rgb color = C_WHITE, bool wrap = true, QQuickItem* parent = nullptr);
QQuickItem* mono(const QString& text, int size = 13, Rgb color = C_CYAN, bool wrap = true, QQuickItem* parent = nullptr);
QQuickItem* title(const QString& text, int size = 48, Rgb color = C_WHITE, Rgb shadow = C_MAGENTA, bool wrap = true,
                  QQuickItem* parent = nullptr);
QQuickItem* rich(const RichText& text, int size = 17, Rgb color = C_WHITE, QQuickItem* parent = nullptr);
// A label or a rich label in `face` at exactly `px` pixels, whatever the text-size setting. Prefer these
// to changing a label's face afterwards, which lays its text out again.
// `spacing` Exchange for a text of the bank that its writer typed (an answer card's sentence, a command).
QQuickItem* label_in(const Face& face, int px, const QString& text, Rgb color = C_WHITE, bool wrap = true,
                     QQuickItem* parent = nullptr, Spacing spacing = Spacing::Prose);
QQuickItem* rich_in(const Face& face, int px, const RichText& text, Rgb color = C_WHITE, QQuickItem* parent = nullptr);
QQuickItem* chip(const QString& text, Rgb bg, Rgb fg = C_BLACK, int size = 14, QQuickItem* parent = nullptr);
QQuickItem* button(const QString& text, Rgb color = C_YELLOW, QQuickItem* parent = nullptr);
QQuickItem* toggle(const QString& text, bool active, QQuickItem* parent = nullptr);
QQuickItem* meter(int level, const QString& prefix = QStringLiteral("MANIPULATION : "), QQuickItem* parent = nullptr);
QQuickItem* benign_badge(const QString& verdict, QQuickItem* parent = nullptr);
QQuickItem* scroll(QQuickItem* child, int min_h = 80, QQuickItem* parent = nullptr);
// A reply: the assistant's name, then its prose as typed (bold markers dropped) and its fenced code in
// monospace blocks.
QQuickItem* bubble(const QString& bot_name, const QString& text, int size = 18, QQuickItem* parent = nullptr);
// A label for a prompt or a reply: French typesetting changes only the spaces its writer typed.
QQuickItem* exchange_label(const QString& text, int size = 17, Rgb color = C_WHITE, QQuickItem* parent = nullptr);
// `spoken`: what a screen reader hears for the caption, when the caption's capitals hide a name's case.
QQuickItem* prompt_panel(QQuickItem* content, const QString& tag = QStringLiteral("PROMPT REÇU"), QQuickItem* parent = nullptr,
                         const QString& spoken = {});

// Gives a label or a button the face at that size, with its trimmed line box, after it was made.
void apply_face(QQuickItem* item, const Face& face, int px);

// Runs `action` whenever `source` emits the signal of that signature ("textChanged(QString)"), QML-declared
// signals included.
void on_signal(QObject* source, const char* signature, std::function<void()> action);

// Runs `action` when the button or toggle is pressed (pointer click, Enter, keypad Enter or Space).
void on_press(QQuickItem* button, std::function<void()> action);

// ---- motion and sound -------------------------------------------------------------------------------

// Rotates about the centre; the angle is in radians, positive clockwise on screen.
void tilt(QQuickItem* item, double angle);
// Animates the property to the value over `duration` seconds with an exponential ease-out (or the
// easing given), or sets it at once with reduced motion or no host. A new tween of the same property
// replaces a running one.
void tween_to(QQuickItem* item, const char* property, const QVariant& value, double duration,
              QEasingCurve::Type easing = QEasingCurve::OutExpo);
// Fades the item in linearly over T_TRANS after `delay` seconds; nothing with reduced motion or no host.
void fade_in(QQuickItem* item, double delay = 0.0);
// Plays an interface sound through the sound callback, if there is one.
void play(const QString& sound);

}  // namespace korvane::kit
