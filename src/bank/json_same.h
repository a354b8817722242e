// Whether two documents are the same value for value: numbers compared bit for bit (0 and -0 differ),
// objects member for member in file order. What tells the quick reader from the streaming parser.
#pragma once

#include "bank/json_reader.h"

namespace korvane {

bool same_json(const JsonValue& a, const JsonValue& b);

}  // namespace korvane
