/*
 * Compares two trees by recursion: the types must agree first, then only the field which that type
 * uses is looked at, so leftovers in the other fields do not count.
 */
#include "bank/json_same.h"

#include <cstring>

namespace korvane {

bool same_json(const JsonValue& a, const JsonValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case JsonValue::Type::Null: return true;
    case JsonValue::Type::Bool: return a.boolean == b.boolean;
    // Bit for bit, so that -0.0 and 0.0 differ as the texts they were read from do.
    case JsonValue::Type::Number:
        return std::memcmp(&a.number, &b.number, sizeof a.number) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
    case JsonValue::Type::String: return a.string == b.string;
    case JsonValue::Type::Array:
        if (a.array.size() != b.array.size()) return false;
        for (std::size_t i = 0; i < a.array.size(); ++i)
            if (!same_json(a.array[i], b.array[i])) return false;
        return true;
    case JsonValue::Type::Object:
        if (a.object.size() != b.object.size()) return false;
        // Members are paired by position, so {"a":1,"b":2} and {"b":2,"a":1} differ, and a
        // repeated key must recur at the same place.
        for (std::size_t i = 0; i < a.object.size(); ++i)
            if (a.object[i].first != b.object[i].first || !same_json(a.object[i].second, b.object[i].second)) return false;
        return true;
    }
    return false;
}

}  // namespace korvane
