// A push button or an option button. The faces per state, the focus ring, the caption and the presses
// (pointer, Enter, keypad Enter, Space) are the native ButtonBase's; this adds what layouts read and
// what the kit's screen-reader exposure names. Sounds and scaling are the C++ side's.
import QtQuick
// The native base writes its own `Layout.*` hints: this import lets it name them.
import QtQuick.Layouts
import Korvane.Native

ButtonBase {}
