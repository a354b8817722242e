// A chip: a few words on a flat colour, drawn by the native CaptionFrame with its caption at the
// padding's corner.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

CaptionFrame {
    property bool fillWidth: false
    property int align: Qt.AlignLeft | Qt.AlignTop
    Layout.fillWidth: fillWidth
    Layout.alignment: align
}
