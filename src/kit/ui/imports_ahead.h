// The kit's primitives import QtQuick.Layouts, and QtQuick brings QtQml.WorkerScript with it: the first
// primitive made waits for Qt to load those modules' libraries, a few milliseconds of dynamic loading on
// the way to the first frame. Loaded ahead on a worker, while the main thread starts Qt and registers the
// faces, they are already there when the import asks for them (Linux; elsewhere nothing is done).
#pragma once

#include <QStringList>

namespace korvane::kit {

// The libraries that back those modules, by the names the dynamic loader knows them by.
QStringList import_libraries();

// Loads `libraries` on the calling thread; true when every one could be loaded.
bool load_libraries(const QStringList& libraries);

// Loads the import libraries on a worker thread of its own and returns at once.
void load_imports_ahead();

}  // namespace korvane::kit
