// A flat panel: background, square or rounded border, inner margin and an optional hard drop shadow,
// drawn by the native Frame. Children go into `box`, a column that the panel sizes itself around.
import QtQuick
// The native base writes its own `Layout.*` hints: this import lets it name them.
import QtQuick.Layouts
import Korvane.Native

Frame {
    property alias box: inner
    property alias spacing: inner.spacing

    ColumnLayout {
        id: inner
        spacing: 0
    }
}
