// The words that stand for a character no face of the game can draw. Where the machine has no colour
// emoji font, «💪» would be an empty box: the player reads «[biceps contracté]» instead, which says what
// the writer of the exchange put there. The names are the usual French names of the characters.
#pragma once

#include <QString>

#include <functional>

namespace korvane::kit {

// The text form of a character: its French name in brackets, «[visage qui fait chut]», or «[symbole]»
// for a character without a name here.
QString text_form(char32_t c);
// Whether `text_form` knows the character by its own name.
bool has_text_form(char32_t c);

// Whether the character is no glyph of its own, and so never given in words: a space, a separator, a
// control or format character, a mark that combines with the character before it.
bool is_not_a_glyph(char32_t c);

// `text` with every glyph that `drawable` refuses replaced by its text form. What changes a replaced
// character (a variation selector, a skin tone) goes with it. Without a refused
// character the text is returned as it is.
QString with_text_forms(const QString& text, const std::function<bool(char32_t)>& drawable);

}  // namespace korvane::kit
