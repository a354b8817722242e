// The manipulation meter, drawn by the native Gauge: three segments and the level's name.
import QtQuick
// The native base writes its own `Layout.*` hints: this import lets it name them.
import QtQuick.Layouts
import Korvane.Native

Gauge {}
