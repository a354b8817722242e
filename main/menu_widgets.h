// Small pieces shared by the menus, the end of the run, the library, the tutorial, the settings and the
// pause: the line styles these screens repeat, the intro's smaller push buttons, the badge tooltips, and
// the one write of the save file.
#pragma once

#include "kit/palette.h"

#include <QString>

#include <functional>
#include <vector>

class QQuickItem;

namespace korvane {

class Main;

namespace menu {

// A small monospaced line (13 px), not scaled by the text-size setting.
QQuickItem* small_line(const QString& text, kit::Rgb color, QQuickItem* parent, bool centred = false);
// Body text (17 px, follows the text-size setting).
QQuickItem* body(const QString& text, kit::Rgb color, QQuickItem* parent);
// A push button whose caption is drawn at `px` instead of the kit's 24 and that may shrink below the
// kit's minimum width.
QQuickItem* compact_button(const QString& text, kit::Rgb color, int px, QQuickItem* parent);
// A push button for the quieter choice beside the main one («Passer», «Accueil»): a dark face with a
// light caption and border, so that it reads as a choice of its own and never as a disabled control.
QQuickItem* secondary_button(const QString& text, QQuickItem* parent);
// The «Retour» button centred on a row of its own at the foot of a menu screen, named "back".
QQuickItem* back_row(QQuickItem* parent, kit::Rgb color, std::function<void()> back);
// Makes a push button the face of an entry that is closed: it takes no press and no focus, but its
// caption stays as legible as any text of the screen.
void show_locked(QQuickItem* button);
// Shows `text` as the tooltip of `item` while the pointer rests on it or `item` has the keyboard
// focus.
void set_tooltip(QQuickItem* item, const QString& text);
// Writes the save file whole, at once.
void write_save(Main& main);

}  // namespace menu
}  // namespace korvane
