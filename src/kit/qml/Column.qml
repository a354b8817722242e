// A vertical stack.
import QtQuick
import QtQuick.Layouts

ColumnLayout {
    property bool fillWidth: true
    property bool fillHeight: false
    property int align: 0x21  // Qt.AlignLeft | Qt.AlignTop, as a literal: a constant, not a binding
    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
}
