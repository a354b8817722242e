// A vertical scroll area: it expands both ways, never scrolls sideways, and keeps its content clear of
// the scroll bar (10 pixels on the right, 8 at the bottom).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Flickable {
    id: root
    property int minHeight: 80
    // How much of its content it keeps in view however little room the screen leaves (all of it when
    // that is less): what a layout may not squeeze it below.
    property int keep: 0
    readonly property real leastHeight: Math.max(minHeight, Math.min(keep, inner.implicitHeight + 8))
    // What screen readers call the area (the kit names its scroll bar after it).
    property string accessibleName: ""
    property alias box: inner
    // The room kept clear of the bar on the right; a whole screen's own margins take the bar instead.
    property int barRoom: 10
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
    Layout.minimumHeight: leastHeight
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
        width: root.width - root.barRoom
        height: root.fillView ? Math.max(root.height - 8, root.contentFloor) : implicitHeight
        spacing: 0
    }
}
