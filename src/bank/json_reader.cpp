#include "bank/json_reader.h"

#include "bank/json_fast.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <utility>

namespace korvane {

const JsonValue* JsonValue::get(std::string_view key) const {
    for (auto it = object.rbegin(); it != object.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// The parser's reason, in the game's language: the phrases nlohmann-json builds its messages from.
std::string in_french(std::string reason) {
    static const std::pair<std::regex, const char*> phrases[] = {
        {std::regex("unexpected end of input"), "fin du texte inattendue"},
        {std::regex("unexpected ('[^']*'|[a-z]+ literal)"), "$1 inattendu"},
        {std::regex("invalid string: ill-formed UTF-8 byte"), "texte invalide : octet UTF-8 mal formé (le fichier doit être en UTF-8)"},
        {std::regex("invalid string: missing closing quote"), "texte invalide : guillemet fermant manquant"},
        {std::regex("invalid string: control character (U\\+[0-9A-F]{4}) \\(([A-Z]+)\\) must be escaped to ([^;\\s]+)( or [^;\\s]+)?"),
         "texte invalide : le caractère de contrôle $1 ($2) doit s’écrire $3"},
        {std::regex("invalid string: '\\\\u' must be followed by 4 hex digits"), "texte invalide : \\u doit être suivi de 4 chiffres hexadécimaux"},
        {std::regex("invalid literal"), "valeur invalide (un commentaire, ou un mot sans guillemets ?)"},
        {std::regex("invalid number"), "nombre invalide"},
        {std::regex("invalid BOM; must be 0xEF 0xBB 0xBF if given"), "marque d’ordre des octets invalide"},
        {std::regex("; last read: "), " ; derniers caractères lus : "},
        {std::regex("; expected digit after"), " ; attendu : un chiffre après"},
        {std::regex("; expected "), " ; attendu : "},
        {std::regex("string literal"), "un texte entre guillemets"},
        {std::regex("number literal"), "un nombre"},
        {std::regex("(true|false|null) literal"), "$1"},
        {std::regex("'\\[', '\\{', or a literal"), "'[', '{' ou une valeur"},
        {std::regex("end of input"), "la fin du texte"},
    };
    for (const auto& [english, french] : phrases) reason = std::regex_replace(reason, english, french);
    return reason;
}

class DomBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DomBuilder(JsonValue& root) : root_(root) {}

    bool null() override { return add(JsonValue{}); }
    bool boolean(bool v) override {
        JsonValue j;
        j.type = JsonValue::Type::Bool;
        j.boolean = v;
        return add(std::move(j));
    }
    bool number_integer(number_integer_t v) override { return number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    bool string(string_t& v) override {
        JsonValue j;
        j.type = JsonValue::Type::String;
        j.string = std::move(v);
        return add(std::move(j));
    }
    bool binary(binary_t&) override { return fail("valeur binaire"); }
    bool start_object(std::size_t) override { return open(JsonValue::Type::Object); }
    bool key(string_t& k) override {
        stack_.back()->object.push_back(JsonMember{std::move(k), JsonValue{}});
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::Type::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error while parsing
        // object - unexpected ','; expected '}'": the author needs the place and the reason.
        const std::string what = ex.what();
        const std::string at = "at line ";
        const std::size_t where = what.find(at);
        if (where == std::string::npos) {
            error = what;
        } else {
            const std::size_t comma = what.find(", column ", where);
            const std::size_t colon = what.find(": ", where);
            const std::string line = what.substr(where + at.size(), comma - where - at.size());
            const std::string column = comma == std::string::npos ? "?" : what.substr(comma + 9, colon - comma - 9);
            std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
            for (const char* noise : {"syntax error while parsing ", "value - ", "object key - ", "object separator - ",
                                      "object - ", "array - "})
                if (reason.rfind(noise, 0) == 0) reason.erase(0, std::string(noise).size());
            error = "ligne " + line + ", colonne " + column + " : " + in_french(reason);
        }
        return false;
    }

    std::string error;

private:
    bool number(double v) {
        JsonValue j;
        j.type = JsonValue::Type::Number;
        j.number = v;
        return add(std::move(j));
    }

    // Where the next value goes: the root, the last key of the open object, or the end of the open array.
    JsonValue* slot() {
        if (stack_.empty()) return &root_;
        JsonValue* top = stack_.back();
        if (top->is_object()) return &top->object.back().second;
        top->array.emplace_back();
        return &top->array.back();
    }

    bool add(JsonValue&& v) {
        if (++values_ > JSON_MAX_VALUES) return fail("plus de 2 000 000 valeurs");
        *slot() = std::move(v);
        return true;
    }

    bool open(JsonValue::Type type) {
        if (static_cast<int>(stack_.size()) >= JSON_MAX_DEPTH) return fail("plus de 200 niveaux d’imbrication");
        if (++values_ > JSON_MAX_VALUES) return fail("plus de 2 000 000 valeurs");
        JsonValue* s = slot();
        s->type = type;
        stack_.push_back(s);
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    bool fail(const char* why) {
        error = why;
        return false;
    }

    JsonValue& root_;
    std::vector<JsonValue*> stack_;
    long long values_ = 0;
};

}  // namespace

bool parse_json_checked(std::string_view text, JsonValue& out, std::string& error) {
    out = JsonValue{};
    DomBuilder builder(out);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
        ok = false;
    }
    if (!ok) {
        error = builder.error.empty() ? std::string("texte illisible") : builder.error;
        out = JsonValue{};
    }
    return ok;
}

bool parse_json(std::string_view text, JsonValue& out, std::string& error) {
    if (read_json_fast(text, out)) return true;
    return parse_json_checked(text, out, error);
}

}  // namespace korvane
