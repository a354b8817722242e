/*
 * Reads JSON text into a JsonValue tree and, when it cannot, explains why in French. parse_json
 * tries the quick reader first; if that declines, parse_json_checked starts again from the first
 * byte with nlohmann-json's event parser. That parser calls DomBuilder for each value, key and
 * bracket, and the builder fills the tree through a stack of open containers. A handler that
 * returns false stops the parse, with the reason already in the builder's `error`. Syntax errors
 * come as English messages, which are taken apart, translated and, for misplaced commas, given a
 * hint.
 */
#include "bank/json_reader.h"

#include "bank/json_fast.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <utility>

namespace korvane {

// Searches from the end, so the last duplicate is met first. Gives nullptr when the key is absent,
// and also for a value that is not an object, whose member list is empty. The pointer leads into
// this tree and lasts only as long as the member stays in place.
const JsonValue* JsonValue::get(std::string_view key) const {
    for (auto it = object.rbegin(); it != object.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// The parser's reason, in the game's language: the phrases nlohmann-json builds its messages from.
std::string in_french(std::string reason) {
    // The expressions are compiled once, on first use. They are applied in turn to the same text,
    // so order matters: a longer phrase must come before the shorter one it contains. If "end of
    // input" came first, "unexpected end of input" would no longer be recognised.
    static const std::pair<std::regex, const char*> phrases[] = {
        {std::regex("unexpected end of input"), "fin du texte inattendue"},
        {std::regex("unexpected ('[^']*'|[a-z]+ literal)"), "$1 inattendu"},
        {std::regex("invalid string: ill-formed UTF-8 byte"),
         "texte invalide : octet UTF-8 mal formé (le fichier doit être en UTF-8)"},
        {std::regex("invalid string: missing closing quote"), "texte invalide : guillemet fermant manquant"},
        {std::regex(
             "invalid string: control character (U\\+[0-9A-F]{4}) \\(([A-Z]+)\\) must be escaped to ([^;\\s]+)( or [^;\\s]+)?"),
         "texte invalide : le caractère de contrôle $1 ($2) doit s’écrire $3"},
        {std::regex("invalid string: '\\\\u' must be followed by 4 hex digits"),
         "texte invalide : \\u doit être suivi de 4 chiffres hexadécimaux"},
        {std::regex("invalid string: surrogate U\\+D800\\.\\.U\\+DBFF must be followed by U\\+DC00\\.\\.U\\+DFFF"),
         "texte invalide : un \\u entre D800 et DBFF (première moitié d’une paire) doit être suivi d’un \\u entre DC00 et DFFF"},
        {std::regex("invalid string: surrogate U\\+DC00\\.\\.U\\+DFFF must follow U\\+D800\\.\\.U\\+DBFF"),
         "texte invalide : un \\u entre DC00 et DFFF (seconde moitié d’une paire) doit suivre un \\u entre D800 et DBFF"},
        {std::regex("invalid string: forbidden character after backslash"),
         "texte invalide : caractère interdit après une barre oblique inverse (écrire \\\\ pour une barre seule)"},
        {std::regex("invalid comment; expecting '/' or '\\*' after '/'"),
         "commentaire invalide : les commentaires ne sont pas permis en JSON"},
        {std::regex("invalid comment; missing closing '\\*/'"),
         "commentaire invalide : les commentaires ne sont pas permis en JSON"},
        {std::regex("invalid literal"), "valeur invalide (un commentaire, ou un mot sans guillemets ?)"},
        {std::regex("invalid number"), "nombre invalide"},
        {std::regex("invalid BOM; must be 0xEF 0xBB 0xBF if given"), "marque d’ordre des octets invalide"},
        {std::regex("; last read: "), " ; derniers caractères lus : "},
        {std::regex("; expected digit after"), " ; attendu : un chiffre après"},
        {std::regex("exponent sign"), "le signe de l’exposant"},
        {std::regex("; expected "), " ; attendu : "},
        {std::regex("string literal"), "un texte entre guillemets"},
        {std::regex("number literal"), "un nombre"},
        {std::regex("(true|false|null) literal"), "$1"},
        {std::regex("'\\[', '\\{', or a literal"), "'[', '{' ou une valeur"},
        {std::regex("end of input"), "la fin du texte"},
    };
    // For example, "unexpected ','; expected '}'" becomes "',' inattendu; expected '}'", then "','
    // inattendu ; attendu : '}'". Wording that matches no phrase stays in English.
    for (const auto& [english, french] : phrases) reason = std::regex_replace(reason, english, french);
    return reason;
}

// The two slips of hand-written JSON, said as what to do: a comma forgotten between two members or
// two elements, and a comma left before the closing bracket. `reason` is the parser's, context first.
std::string comma_hint(const std::string& reason) {
    // {"a":1 "b":2} gives "object - unexpected string literal; expected '}'", which matches here.
    // The third group is the closing bracket the parser wanted, quoted in the hint because a
    // missing bracket would read the same way.
    static const std::regex missing("^(object|array) - unexpected ('[\\[{]'|[a-z]+ literal); expected '([\\]}])'.*");
    static const std::regex extra_member("^object key - unexpected '\\}'; expected string literal.*");
    static const std::regex extra_element("^value - unexpected '\\]'; expected .*");
    std::smatch m;
    if (std::regex_match(reason, m, missing))
        return "virgule manquante avant ? (une valeur suit la précédente sans « , » ; sinon, « " + m[3].str() +
               " » fermant manquant)";
    if (std::regex_match(reason, extra_member))
        return "virgule de trop avant « } » ? (rien ne doit suivre la dernière virgule d’un objet)";
    if (std::regex_match(reason, extra_element))
        return "virgule de trop avant « ] » ? (rien ne doit suivre la dernière virgule d’une liste)";
    // Empty means no hint, and the caller then shows the translated reason alone.
    return {};
}

// Line and column (from 1, the column in characters) of the byte at `offset`.
std::string place_of(std::string_view text, std::size_t offset) {
    // An offset past the end, npos included, gives the place just after the last character.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // a continuation byte belongs to the character before it
        }
    }
    return "ligne " + std::to_string(line) + ", colonne " + std::to_string(column);
}

// Where the nesting first goes deeper than `limit`: the offset of the bracket that opens one level too
// many, brackets inside texts left aside; npos when it never does.
std::size_t too_deep_at(std::string_view text, int limit) {
    int depth = 0;
    bool in_text = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_text) {
            // The byte after a backslash is skipped, so an escaped quote does not end the text.
            if (c == '\\') ++i;
            else if (c == '"') in_text = false;
        } else if (c == '"') {
            in_text = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" gives offset 2, the third bracket.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Receives the parser's events in document order and builds the tree in `root`, which the caller
// must have cleared. Scalars go through add(), containers through open() and close(); all of them
// find their place with slot().
class DomBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    DomBuilder(JsonValue& root, std::string_view text) : root_(root), text_(text) {}

    bool null() override { return add(JsonValue {}); }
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
        // The member is stored with a null value at once; the next value event overwrites it,
        // since slot() returns the last member of the open object.
        stack_.back()->object.push_back(JsonMember {std::move(k), JsonValue {}});
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::Type::Array); }
    bool end_array() override { return close(); }
    // Turns the exception into one French sentence and returns false to stop the parse. Three
    // forms are told apart: a number overflow, a message without a line, and the usual one with
    // line and column.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error while parsing
        // object - unexpected ','; expected '}'": the author needs the place and the reason.
        const std::string what = ex.what();
        const std::string at = "at line ";
        const std::size_t where = what.find(at);
        if (ex.id == 406) {
            // A number past the largest real, such as 1e309: named with its place, not the parser's words.
            const std::size_t quote = what.find('\'');
            const std::string number =
                quote == std::string::npos ? std::string() : what.substr(quote + 1, what.size() - quote - 2);
            // The position counts the bytes read, so one less is the offset of the last of them;
            // the test keeps 0 from wrapping round.
            error = place_of(text_, position > 0 ? position - 1 : 0) + " : nombre « " + number +
                    " » trop grand pour être lu (au plus environ 1,8e308)";
        } else if (where == std::string::npos) {
            // Skips the bracketed exception name and the space after it, or nothing when there is
            // no bracket.
            error = place_of(text_, position) + " : " +
                    in_french(what.substr(what.find(']') == std::string::npos ? 0 : what.find(']') + 2));
        } else {
            const std::size_t comma = what.find(", column ", where);
            const std::size_t colon = what.find(": ", where);
            const std::string line = what.substr(where + at.size(), comma - where - at.size());
            const std::string column = comma == std::string::npos ? "?" : what.substr(comma + 9, colon - comma - 9);
            std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
            const std::string syntax = "syntax error while parsing ";
            if (reason.rfind(syntax, 0) == 0) reason.erase(0, syntax.size());
            // The hint must be looked for before the next loop, because its patterns rely on the
            // "object - " or "value - " context removed there.
            const std::string hint = comma_hint(reason);
            for (const char* noise : {"value - ", "object key - ", "object separator - ", "object - ", "array - "})
                if (reason.rfind(noise, 0) == 0) reason.erase(0, std::string(noise).size());
            error = "ligne " + line + ", colonne " + column + " : " +
                    (hint.empty() ? in_french(reason) : hint + " — " + in_french(reason));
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
        // Counted as the quick reader counts, containers included and keys not, so both stop at
        // the same limit.
        if (++values_ > JSON_MAX_VALUES) return fail("plus de 2 000 000 valeurs");
        *slot() = std::move(v);
        return true;
    }

    bool open(JsonValue::Type type) {
        if (static_cast<int>(stack_.size()) >= JSON_MAX_DEPTH) {
            // The text is scanned again only on this failure, to find the bracket that went too
            // deep and give its line and column.
            error = place_of(text_, too_deep_at(text_, JSON_MAX_DEPTH)) + " : plus de 200 niveaux d’imbrication de [ et {";
            return false;
        }
        if (++values_ > JSON_MAX_VALUES) return fail("plus de 2 000 000 valeurs");
        JsonValue* s = slot();
        s->type = type;
        // The container is filled where it stands in the tree, so closing it has nothing to move.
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
    std::string_view text_;
    // The open containers, outermost first. Only the innermost one grows, and its earlier elements
    // are already closed, so a reallocation never moves a container that is still on the stack.
    std::vector<JsonValue*> stack_;
    long long values_ = 0;
};

}  // namespace

bool parse_json_checked(std::string_view text, JsonValue& out, std::string& error) {
    // Also discards whatever a failed quick read left behind.
    out = JsonValue {};
    DomBuilder builder(out, text);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception&) {
        // The builder throws nothing and the parser reports through parse_error: only an allocation
        // can fail here.
        builder.error = "mémoire insuffisante pour lire le fichier";
        ok = false;
    }
    if (!ok) {
        // The builder's reason comes first, with a general phrase if it left none. The partial
        // tree is dropped, so a failure leaves a null value in `out`.
        error = builder.error.empty() ? std::string("texte illisible") : builder.error;
        out = JsonValue {};
    }
    return ok;
}

bool parse_json(std::string_view text, JsonValue& out, std::string& error) {
    // `error` is written only when the second reader fails too; on success it keeps what the
    // caller had in it.
    if (read_json_fast(text, out)) return true;
    return parse_json_checked(text, out, error);
}

}  // namespace korvane
