// A tooltip over its parent: shown while the pointer rests on it or while it has the keyboard focus, after
// a short delay, and never for an empty text. It fills its parent and takes no input of its own.
import QtQuick
import QtQuick.Controls

Item {
    property string tip
    anchors.fill: parent
    HoverHandler { id: hover }
    ToolTip.visible: (hover.hovered || (parent && parent.activeFocus)) && tip.length > 0
    ToolTip.delay: 300
    ToolTip.text: tip
}
