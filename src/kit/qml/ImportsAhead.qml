// Nothing to show. Loaded asynchronously as the game starts (kit::import_ahead), so that Qt's loader thread
// imports what the primitives import, QtQuick's types registered with them, while the main thread goes on
// starting; the primitives, loaded synchronously as the first screen is built, find it all imported.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

QtObject {}
