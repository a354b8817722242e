// The quick way through a well-formed JSON document. The bank is read while the window opens, and the
// streaming parser of nlohmann-json spends most of that time in its lexer, one character at a time; this
// reader walks the text in runs instead. It only ever says "read" or "not sure": on anything it does not
// take for certain (a syntax error, a value past the limits, an escape it leaves to the other reader), the
// caller asks nlohmann-json, whose messages name the line, the column and what was expected.
#pragma once

#include "bank/json_reader.h"

#include <string_view>

namespace korvane {

// True when `text` is one well-formed UTF-8 JSON document within JSON_MAX_DEPTH and JSON_MAX_VALUES,
// with `out` holding exactly what the streaming parser would have built from it. False otherwise, with
// `out` in an unspecified state.
bool read_json_fast(std::string_view text, JsonValue& out);

// The streaming parser alone (what `parse_json` falls back on): the reference the quick way is held to.
bool parse_json_checked(std::string_view text, JsonValue& out, std::string& error);

}  // namespace korvane
