// A chip: a few words on a flat colour, drawn by the native CaptionFrame with its caption at the
// padding's corner.
import QtQuick
import QtQuick.Layouts
import Korvane.Native

CaptionFrame {
    Layout.fillWidth: fillWidth
    Layout.alignment: align
}
