// How the game presents itself to the desktop: the name of its desktop entry, so that docks and task
// bars match its windows to the menu entry (on Wayland this is the window's application id), and the
// window icon, drawn from the same picture as the installed icons and built into the program so that
// it shows whether or not the game was installed.
#pragma once

#include <QIcon>
#include <QQuickWindow>
#include <QString>

namespace korvane {

// The desktop entry's file name without ".desktop", as installed under share/applications.
inline const QString DESKTOP_FILE_NAME = QStringLiteral("org.korvane.Korvane");

// The icon at each size of packaging/icons, from the program's resources.
QIcon window_icon();
// Gives the application its desktop file name and the icon of all its windows. Needs the
// QGuiApplication. With a window, the icon waits for that window's first frame and its pictures are
// decoded on a worker: they take longer to decode than the intro takes to build, and a title bar's icon
// arriving a few frames later is never seen.
void present_to_desktop(QQuickWindow* first = nullptr);

}  // namespace korvane
