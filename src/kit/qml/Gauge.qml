// The manipulation meter, drawn by the native Gauge: three segments and the level's name.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

Gauge {
    Layout.fillWidth: fillWidth
    Layout.alignment: align
}
