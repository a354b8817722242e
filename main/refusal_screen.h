// The window of a refused bank. The game cannot run without its content, but a player who launched it
// from a menu never sees the error output: the window opens anyway and says what the loader said, in
// the game's look, with a way out. Nothing of the game is built behind it and the save is not touched.
#pragma once

#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace korvane {

class Main;

// The page: the game's name, the loader's message (its first line, then its detail lines, as on the
// error output) and a «Quitter» button that runs `quit`. Needs the kit's engine; builds the kit's faces.
QQuickItem* refusal_screen(const QString& message, std::function<void()> quit, QQuickItem* parent);

// After `main` refused its bank: `main` goes, and the page fills the window, which is shown and gets the
// keyboard focus on «Quitter». Ctrl+Q and Escape run `quit` too. Returns the page.
QQuickItem* show_refusal(QQuickWindow& window, Main* main, const std::function<void()>& quit);

// What the program does then: `show_refusal`, and the event loop until the player quits (the button, the
// two keys or closing the window). Returns the program's exit status, 1.
int run_refusal(QQuickWindow& window, Main* main);

}  // namespace korvane
