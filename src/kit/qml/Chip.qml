// A chip: a few words on a flat colour, drawn by the native CaptionFrame with its caption at the
// padding's corner.
import QtQuick
// The native base writes its own `Layout.*` hints: this import lets it name them.
import QtQuick.Layouts
import Korvane.Native

CaptionFrame {}
