// A flat panel: background, square or rounded border, inner margin and an optional hard drop shadow,
// drawn by the native Frame. Children go into `box`, a column that the panel sizes itself around.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

Frame {
    id: root
    property alias box: inner
    property alias spacing: inner.spacing

    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
    Layout.minimumWidth: minWidth
    Layout.minimumHeight: minHeight

    ColumnLayout {
        id: inner
        spacing: 0
    }
}
