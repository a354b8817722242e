// A margin box around one child (or a column of children), which it stretches to its width.
import QtQuick
import QtQuick.Layouts

Item {
    id: root
    property int marginLeft: 0
    property int marginTop: 0
    property int marginRight: 0
    property int marginBottom: 0
    property int spacing: 0
    property bool fillWidth: true
    property bool fillHeight: false
    property int align: 0x21  // Qt.AlignLeft | Qt.AlignTop, as a literal: a constant, not a binding
    property alias box: inner
    implicitWidth: inner.implicitWidth + marginLeft + marginRight
    implicitHeight: inner.implicitHeight + marginTop + marginBottom
    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
    ColumnLayout {
        id: inner
        x: root.marginLeft
        y: root.marginTop
        width: root.width - root.marginLeft - root.marginRight
        height: root.height - root.marginTop - root.marginBottom
        spacing: root.spacing
    }
}
