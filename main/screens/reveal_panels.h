// The explanation panels that head the reveal of nine round types, each a function of the reveal's view.
#pragma once

#include "main/screens/reveal_screen.h"

class QQuickItem;

namespace korvane::screens {

QQuickItem* defense_panel(const RevealView& v);
QQuickItem* spot_panel(const RevealView& v);
QQuickItem* memory_panel(const RevealView& v);
QQuickItem* loupe_panel(const RevealView& v);
QQuickItem* lever_panel(const RevealView& v);
QQuickItem* diff_panel(const RevealView& v);
QQuickItem* approve_panel(const RevealView& v);
QQuickItem* rate_panel(const RevealView& v);
QQuickItem* sort_panel(const RevealView& v);

// What protects, for the two exercises that have no attack of their own to take a family's protection
// from: the reveal's summary says it first, and their panels leave it out.
QString approve_protection();
QString sort_protection();

}  // namespace korvane::screens
