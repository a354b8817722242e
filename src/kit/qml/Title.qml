// A heading drawn by the native outlined text item (thick outline, hard shadow).
import QtQuick
import QtQuick.Layouts
import Korvane.Native

OutlinedText {
    property bool fillWidth: wrap
    property int align: Qt.AlignLeft
    Layout.fillWidth: fillWidth
    Layout.alignment: align
}
