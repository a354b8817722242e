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
    property bool fillWidth: true
    property bool fillHeight: false
    property int align: 0x1  // Qt.AlignLeft, as a literal: a constant, not a binding

    renderType: Text.QtRendering
    horizontalAlignment: align & 0x7  // its horizontal part: Qt.AlignLeft | Qt.AlignRight | Qt.AlignHCenter
    Layout.fillWidth: fillWidth
    Layout.fillHeight: fillHeight
    Layout.alignment: align
}
