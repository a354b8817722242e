// A push button or an option button. The faces per state, the focus ring, the caption and the presses
// (pointer, Enter, keypad Enter, Space) are the native ButtonBase's; this adds what layouts and screen
// readers read. Sounds and scaling are the C++ side's.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

ButtonBase {
    id: root
    property bool fillWidth: false
    property int align: Qt.AlignLeft | Qt.AlignVCenter
    // What a screen reader says: the caption when empty; an option button hands its caption without the
    // mark of the chosen option, which `checked` carries instead.
    property string accessibleName: ""
    property bool checkable: false
    property bool checked: false

    Layout.fillWidth: fillWidth
    Layout.alignment: align
    Layout.minimumWidth: implicitWidth
    Layout.minimumHeight: implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName.length > 0 ? accessibleName : text
    Accessible.focusable: true
    Accessible.checkable: checkable
    Accessible.checked: checked
    // An assistive press or toggle is a click: the same `activated` that the pointer and the keys send.
    Accessible.onPressAction: if (root.enabled) root.activated()
    Accessible.onToggleAction: if (root.enabled && root.checkable) root.activated()
}
