// One block of plain or rich text. The kit sets the face, the wrapping, the format and the trimmed line
// box on the Text itself (see kit::apply_face); the text is never interpreted as markup unless `rich`.
import QtQuick
import QtQuick.Layouts

Text {
    property bool rich: false
    // The words of a rich label without its markup, for screen readers.
    property string plainText: ""
    // The trimmed line height the kit gave it, 0 for the face's own.
    property int lineBox: 0
    // What the layout holding the label reads. They are passed on when they change, so that a label
    // left at the defaults (those of a layout) has no attached layout object and no binding.
    property bool fillWidth: false
    property bool fillHeight: false
    property int align: 0x1  // Qt.AlignLeft, as a literal: a constant, not a binding
    // The widest its lines may run (a readable measure), 0 for the width the layout gives.
    property real measure: 0

    renderType: Text.QtRendering
    onFillWidthChanged: Layout.fillWidth = fillWidth
    onFillHeightChanged: Layout.fillHeight = fillHeight
    onMeasureChanged: Layout.maximumWidth = measure
    onAlignChanged: {
        Layout.alignment = align
        horizontalAlignment = align & 0x7  // its horizontal part: Qt.AlignLeft | Qt.AlignRight | Qt.AlignHCenter
    }
}
