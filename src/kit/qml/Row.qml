// A horizontal stack.
import QtQuick
import QtQuick.Layouts

RowLayout {
    property bool fillWidth: false
    property bool fillHeight: false
    property int align: 0x81  // Qt.AlignLeft | Qt.AlignVCenter, as a literal: a constant, not a binding
    // Passed on when they change: a row left at the defaults (those of a layout) has no attached
    // layout object and no binding.
    onFillWidthChanged: Layout.fillWidth = fillWidth
    onFillHeightChanged: Layout.fillHeight = fillHeight
    onAlignChanged: Layout.alignment = align
}
