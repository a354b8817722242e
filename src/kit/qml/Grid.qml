// A grid filled row by row.
import QtQuick
import QtQuick.Layouts

GridLayout {
    property bool fillWidth: true
    property bool fillHeight: false
    property int align: 0x21  // Qt.AlignLeft | Qt.AlignTop, as a literal: a constant, not a binding
    property int spacing: 0
    rowSpacing: spacing
    columnSpacing: spacing
    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
}
