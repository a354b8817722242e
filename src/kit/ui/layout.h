// Typed writes of the properties the kit's widgets declare, and the layout pieces that screens build
// from the kit's boxes. Screens set a widget's properties here rather than by string name, where a
// misspelt name would silently make a dynamic property that nothing reads; a misspelt helper does not
// compile.
//
// Each write goes through QObject::setProperty under the one name the widget declares, so an item
// without that property behaves exactly as it would under a direct write.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace korvane::kit {

// ---- what the layout holding an item reads ----------------------------------------------------------

// The item takes the width (height) its layout gives it rather than its own.
void fill_width(QQuickItem* item, bool on = true);
void fill_height(QQuickItem* item, bool on = true);
// Where the item sits in the cell its layout gives it (a label also aligns its lines horizontally).
void align(QQuickItem* item, Qt::Alignment alignment);
// The least size a box (panel, button, chip, scroll area) lets its layout give it: the box's own
// `minWidth` and `minHeight`, which also make its implicit size.
void box_min_width(QQuickItem* box, int px);
void box_min_height(QQuickItem* box, int px);
// The attached sizes a Qt Quick layout reads on any item in it (`Layout.minimumWidth` …), for an item
// that has no box of its own or that the layout must size apart from its content.
void minimum_width(QQuickItem* item, double px);
void minimum_height(QQuickItem* item, double px);
void preferred_width(QQuickItem* item, double px);
// The item takes the width it gets up to its own natural width: a layout narrows it (its texts wrap)
// rather than let it run out of the window, as a large text size would.
void shrink_to_fit(QQuickItem* item);
// The gap between the items of a column, row, grid, flow or panel.
void set_spacing(QQuickItem* box, int px);

// ---- faces of boxes and texts -----------------------------------------------------------------------

// A panel's, button's or chip's fill, border, drop shadow and inner margin.
void set_bg(QQuickItem* box, const QColor& color);
void set_border_color(QQuickItem* box, const QColor& color);
void set_border_width(QQuickItem* box, int px);
void set_shadow(QQuickItem* box, bool on);
void set_pad(QQuickItem* box, int px);
// The caption colour of a button or chip.
void set_text_color(QQuickItem* box, const QColor& color);
// The fill of a rectangle; transparent for a rectangle used only as a holder.
void set_color(QQuickItem* rect, const QColor& color);
// The words of a label, title, button or chip.
void set_text(QQuickItem* item, const QString& text);
// Alignment of the lines of a label within its width (height), without changing its layout alignment.
void set_horizontal_alignment(QQuickItem* label, Qt::Alignment alignment);
void set_vertical_alignment(QQuickItem* label, Qt::Alignment alignment);
// Wraps a label between words, and inside a word only when it must.
void wrap_words(QQuickItem* label);

// ---- controls ---------------------------------------------------------------------------------------

// What a screen reader calls a button, a toggle or a scroll area when its shown text would not do.
void set_accessible_name(QQuickItem* item, const QString& name);
// A toggle-like button that reports itself checked or not to screen readers.
void set_checkable(QQuickItem* button, bool on);
void set_checked(QQuickItem* button, bool on);
// A progress bar's filled steps and its number of steps.
void set_progress(QQuickItem* bar, int value);
void set_progress_maximum(QQuickItem* bar, int maximum);

// ---- scroll areas -----------------------------------------------------------------------------------

// A scroll area that holds a whole screen: its content takes the area's height, or the floor when
// that is more (then it scrolls).
void set_fill_view(QQuickItem* scroll, bool on);
void set_content_floor(QQuickItem* scroll, double px);
// How far the content of a scroll area (or of any Flickable) is scrolled up.
void set_content_y(QQuickItem* scroll, double px);
// The least a scroll area keeps of its content in view, all of it when that is less, however little
// room the rest of the screen leaves: the rest scrolls in the page instead.
void set_keep(QQuickItem* scroll, int px);

// ---- the shell --------------------------------------------------------------------------------------

// A screen whose page uses the whole window width rather than the shell's readable column.
void mark_uses_width(QQuickItem* page);
bool uses_width(const QQuickItem* page);

// ---- building and clearing --------------------------------------------------------------------------

// Takes an item out of view and out of the scene now, and destroys it at the end of the frame: the call
// often comes from the item itself or from one of its children.
void discard(QQuickItem* item);
// The same for a whole screen that another replaces in `window`: out of the scene now, destroyed once the
// window has shown its next frame, so that tearing the old screen down does not delay the first frame of
// the new one. Without a frame within half a second (a hidden window), it is destroyed all the same. While
// a screen reader is on, it stays hidden in its place for a moment first, so that the reader can still
// ask about the focus it held.
void discard_after_frame(QQuickItem* item, QQuickWindow* window);
// Discards every child of a container's box.
void clear_box(QQuickItem* container);
// Runs `rebuild`, which clears and fills `container` again, and gives the focus back to the new control
// of the same object name when one of the old ones had it: a pressed option keeps the focus, so that
// Tab goes on from it instead of from the screen's start. When `otherwise` is named, the new control of
// that name takes the focus instead, if no control or one of the old ones had it.
void rebuild_keeping_focus(QQuickItem* container, const std::function<void()>& rebuild, const QString& otherwise = {});

// An item that takes the free width of a row (pushes what follows to the right end).
QQuickItem* spacer(QQuickItem* parent);
// A centred column: the item is placed in `parent` and centred in the room it gets.
QQuickItem* centred_column(QQuickItem* parent, int spacing);

// Keeps `item` over the whole of `area` (the game's shell over its window), drawn at the window's zoom
// (kit::window_zoom): laid out at the area's size divided by it, then scaled up, so that texts, boxes,
// margins and hit areas all grow with a window larger than the design window. `zoom()` follows it.
void zoom_to(QQuickItem* item, QQuickItem* area);
// The size the game is laid out at in `item`'s window: the window's divided by the zoom.
QSizeF laid_out_size(const QQuickItem* item);
// That share of the laid-out height of the game's window (the host's), in whole pixels; 0 without one.
int window_share(double fraction);

// From this width of the laid-out window on (a full-HD screen and wider, once zoomed), screens whose
// content has two parts show them side by side rather than one long column of lines too long to read.
inline constexpr double WIDE_WINDOW = 1400.0;
// Whether the window of `item` is that wide.
bool wide_window(const QQuickItem* item);
// The items side by side in `parent`, in equal columns whatever their texts, tops aligned. Each item
// sits over a holder of no width of its own, which the grid shares out evenly, and as tall as the item.
QQuickItem* side_by_side(const std::vector<QQuickItem*>& items, int spacing, QQuickItem* parent);
// One more item in such a grid of equal columns (`side_by_side`, or a `kit::grid`).
void hold_in_column(QQuickItem* item, QQuickItem* grid);

// Two columns side by side: `left` takes `fraction` of the width, `right` the rest, `gap` between
// them. With `fill_height` both take the height the split gets; otherwise the split is as tall as its
// taller column. Children go into `left` and `right` (margin boxes).
struct Split {
    QQuickItem* box = nullptr;
    QQuickItem* left = nullptr;
    QQuickItem* right = nullptr;
};
Split split(QQuickItem* parent, double fraction, int gap, bool fill_height);

// Keeps a screen-sized scroll area (`set_fill_view`) holding the margin box `root` as tall as its
// window, unless the least that `root` needs is more: then its content takes that, and it scrolls.
// `split_box`, when given, is the box of two columns (see `split`) directly in `root`.
void fit_page(QQuickItem* page, QQuickItem* root, QQuickItem* split_box);

// Whether the item is a kit scroll area.
bool is_scroll(const QQuickItem* item);
// A screen-sized scroll area holding `screen` (which it owns) as `fit_page` does: the screen takes the
// window's height when it holds in it, and scrolls when the text size or a small window asks for more.
QQuickItem* scrolling_page(QQuickItem* screen);

}  // namespace korvane::kit
