// A push button or an option button. The faces per state, the focus ring, the caption and the presses
// (pointer, Enter, keypad Enter, Space) are the native ButtonBase's; this adds what layouts read and
// what the kit's screen-reader exposure names. Sounds and scaling are the C++ side's.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

ButtonBase {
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
}
