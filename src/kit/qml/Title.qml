// A heading drawn by the native outlined text item (thick outline, hard shadow).
import QtQuick
import QtQuick.Layouts
import Korvane.Native

OutlinedText {
    property bool fillWidth: wrap
    property int align: 0x1  // Qt.AlignLeft, as a literal: a constant, not a binding
    Layout.fillWidth: fillWidth
    Layout.alignment: align
}
