// A horizontal stack.
import QtQuick
import QtQuick.Layouts

RowLayout {
    property bool fillWidth: false
    property bool fillHeight: false
    property int align: 0x81  // Qt.AlignLeft | Qt.AlignVCenter, as a literal: a constant, not a binding
    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
}
