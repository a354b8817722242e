// A small JSON document that keeps the key order of objects, read the quick way (bank/json_fast.h) or,
// when that way is not sure, built from the streaming parser of nlohmann-json. Appending a key is constant-time (an ordered_json object searches its keys on every
// insertion, which makes large sections quadratic), and nesting is bounded so that a hostile file can
// neither exhaust the stack nor the memory of the recursive destructor.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;  // every JSON number is read as a real
    std::string string;
    std::vector<JsonValue> array;
    std::vector<JsonMember> object;  // file order; duplicates kept

    bool is_object() const { return type == Type::Object; }
    bool is_array() const { return type == Type::Array; }
    bool is_string() const { return type == Type::String; }
    bool is_number() const { return type == Type::Number; }
    bool is_bool() const { return type == Type::Bool; }

    // The value of the key; for a key written twice, the last one (as a JSON reader with a map would).
    const JsonValue* get(std::string_view key) const;
};

struct JsonMember {
    std::string first;  // the key
    JsonValue second;   // its value
};

inline constexpr int JSON_MAX_DEPTH = 200;
// Values of all kinds in one document: far above a real bank (the shipped one holds some 10,000), and
// low enough that a file of millions of tiny numbers is refused before it fills the memory.
inline constexpr long long JSON_MAX_VALUES = 2'000'000;

// Parses UTF-8 JSON text. On failure returns false with a short French reason in `error`: for a syntax
// error, its line and column and what the parser expected there.
bool parse_json(std::string_view text, JsonValue& out, std::string& error);

}  // namespace korvane
