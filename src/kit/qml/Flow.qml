// A row that wraps onto further lines when it runs out of width.
import QtQuick
import QtQuick.Layouts

Flow {
    property bool fillWidth: true
    property int align: 0x21  // Qt.AlignLeft | Qt.AlignTop, as a literal: a constant, not a binding
    // As wide as its items on one line when the room allows (so that a layout can centre it), and
    // wrapping within the room otherwise.
    property bool natural: false
    readonly property real naturalWidth: {
        let w = 0
        let shown = 0
        for (let i = 0; i < children.length; ++i) {
            const c = children[i]
            if (!c.visible) continue
            w += c.implicitWidth
            ++shown
        }
        return w + Math.max(0, shown - 1) * spacing
    }
    Layout.fillWidth: fillWidth
    Layout.alignment: align
    Layout.preferredWidth: natural ? naturalWidth : -1
    Layout.maximumWidth: natural ? naturalWidth : Infinity
    Layout.preferredHeight: childrenRect.height
}
