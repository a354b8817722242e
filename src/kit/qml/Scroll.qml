// A vertical scroll area: it expands both ways, never scrolls sideways, and keeps its content clear of
// the scroll bar (10 pixels on the right, 8 at the bottom).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Flickable {
    id: root
    property int minHeight: 80
    // What screen readers call the area (the kit names its scroll bar after it).
    property string accessibleName: ""
    property alias box: inner
    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    // A whole screen in a scroll area: its content takes the area's height, or `contentFloor` when
    // that is more, and scrolls only then.
    property bool fillView: false
    property real contentFloor: 0
    contentWidth: width
    contentHeight: inner.height + 8
    implicitHeight: Math.max(minHeight, inner.implicitHeight + 8)
    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.minimumHeight: minHeight
    // The bar is made once the area has been shown (kit::scroll), or at once for a screen reader: it costs
    // as much as a dozen labels, and a new screen's first frame has no use for it yet.
    signal barAttached()
    function attachBar() {
        if (ScrollBar.vertical) return
        const made = bar.createObject(root)
        // Bound here rather than in the component, where the linter cannot see the area's id.
        made.policy = Qt.binding(() => root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded)
        ScrollBar.vertical = made
        barAttached()
    }
    Component {
        id: bar
        ScrollBar {}
    }
    ColumnLayout {
        id: inner
        width: root.width - 10
        height: root.fillView ? Math.max(root.height - 8, root.contentFloor) : implicitHeight
        spacing: 0
    }
}
