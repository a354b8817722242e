// A row that wraps onto further lines when it runs out of width.
import QtQuick
import QtQuick.Layouts

Flow {
    property bool fillWidth: true
    property int align: 0x21  // Qt.AlignLeft | Qt.AlignTop, as a literal: a constant, not a binding
    Layout.fillWidth: fillWidth
    Layout.alignment: align
    Layout.preferredHeight: childrenRect.height
}
