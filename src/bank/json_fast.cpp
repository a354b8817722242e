/*
 * Parses a whole JSON text in one forward pass, straight into a JsonValue tree, with no token
 * stage and no error text. read_json_fast clears the target and hands it to document(), which
 * calls value(); that picks a rule from the first byte, and object() and array() call value()
 * again for their contents. The rules share one cursor, which only moves forward, and one count of
 * values. A false from a rule passes straight up and ends the read, so nothing restores the cursor
 * or the partly filled tree.
 */
#include "bank/json_fast.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace korvane {

namespace {

// A recursive descent over the bytes. Each rule consumes what it recognises and returns false at the
// first byte it does not accept; nothing is reported, since the streaming parser will say why.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool document(JsonValue& out) {
        // A UTF-8 byte order mark is skipped, as the streaming parser does; a broken one is its to report.
        if (end_ - at_ >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) at_ += 3;
        skip_space();
        if (!value(out, 0)) return false;
        skip_space();
        // Anything left after the one value refuses the document: "1 2" stops at the 2.
        return at_ == end_;
    }

private:
    // The cast matters where char is signed: 0xEF would be negative there and the range tests
    // would miss it. Callers check first that the byte lies before end_.
    unsigned char byte(std::ptrdiff_t ahead) const { return static_cast<unsigned char>(at_[ahead]); }

    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // Values of every kind count against the document's limit, containers included, keys not.
    bool counted() { return ++values_ <= JSON_MAX_VALUES; }

    // Expects the cursor on the value's first byte, spaces already skipped, and leaves it just
    // after the value. `open` is the number of containers around the value, 0 for the root.
    bool value(JsonValue& v, int open) {
        if (at_ == end_) return false;
        switch (*at_) {
        case '{': return object(v, open);
        case '[': return array(v, open);
        case '"': v.type = JsonValue::Type::String; return counted() && string(v.string);
        // What follows the word is not looked at here: in "truer" the cursor stops on the last r,
        // which the caller then refuses.
        case 't': return word("true") && boolean(v, true);
        case 'f': return word("false") && boolean(v, false);
        case 'n': return word("null") && counted();
        default: return number(v);
        }
    }

    bool boolean(JsonValue& v, bool b) {
        v.type = JsonValue::Type::Bool;
        v.boolean = b;
        return counted();
    }

    bool word(std::string_view w) {
        // The length is tested first so that the comparison cannot run past the end of the text.
        if (static_cast<std::size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool object(JsonValue& v, int open) {
        // The container is counted before its contents, so [1, 2] uses three values. `open` may be
        // 0 to 199 here, which allows 200 nested containers and bounds the recursion.
        if (open >= JSON_MAX_DEPTH || !counted()) return false;
        v.type = JsonValue::Type::Object;
        ++at_;
        skip_space();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            if (at_ == end_ || *at_ != '"') return false;
            // The reference stays valid while the value is read, since the rules below write only
            // inside this member and the vector grows again only on the next turn.
            JsonMember& m = v.object.emplace_back();
            if (!string(m.first)) return false;
            skip_space();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            skip_space();
            if (!value(m.second, open + 1)) return false;
            skip_space();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
            // The loop goes back to the test for a quote, so the brace in {"a":1,} is refused.
            skip_space();
        }
    }

    bool array(JsonValue& v, int open) {
        if (open >= JSON_MAX_DEPTH || !counted()) return false;
        v.type = JsonValue::Type::Array;
        ++at_;
        skip_space();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            if (!value(v.array.emplace_back(), open + 1)) return false;
            skip_space();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
            skip_space();
        }
    }

    // A string from its opening quote: the bytes up to an escape or the closing quote are copied in one
    // run, multi-byte characters included once checked against the well-formed UTF-8 table, the one
    // the streaming parser enforces.
    bool string(std::string& out) {
        ++at_;
        // `run` marks the first byte not yet copied to `out`.
        const char* run = at_;
        for (;;) {
            while (at_ != end_) {
                const unsigned char c = byte(0);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++at_;
            }
            if (at_ == end_) return false;
            const unsigned char c = byte(0);
            if (c >= 0x80) {
                const int length = utf8_length();
                if (length == 0) return false;
                // Only the cursor moves and `run` stays, so the two bytes of é (C3 A9) are copied
                // together with the text around them.
                at_ += length;
                continue;
            }
            out.append(run, static_cast<std::size_t>(at_ - run));
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c != '\\' || !escape(out)) return false;  // a control character must be escaped
            // Copying resumes after the escape: for a\nb, "a" is appended, then the line feed, and
            // the new run starts at b.
            run = at_;
        }
    }

    // The length of the well-formed UTF-8 sequence at the cursor, or 0.
    int utf8_length() const {
        const std::ptrdiff_t left = end_ - at_;
        const unsigned char c = byte(0);
        // The bound is tested before the byte is read, so a sequence cut off by the end of the
        // text gives 0.
        auto in = [&](std::ptrdiff_t i, unsigned char lo, unsigned char hi) {
            return i < left && byte(i) >= lo && byte(i) <= hi;
        };
        if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
        // A second byte below A0 would spell in three bytes a character that fits in two; the 90
        // after F0 plays the same part for four bytes.
        if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        // Stopping at 9F keeps out the surrogates, D800 to DFFF; the 8F after F4 likewise stops at
        // 10FFFF, the last code point.
        if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    bool escape(std::string& out) {
        if (end_ - at_ < 2) return false;
        const char e = at_[1];
        at_ += 2;
        switch (e) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        char32_t code = 0;
        if (!hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate on its own
        if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        put_utf8(out, code);
        return true;
    }

    // Shifts four digits into `code`, which must be 0 on entry: "00e9" gives 0xE9.
    bool hex4(char32_t& code) {
        if (end_ - at_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char h = *at_++;
            code <<= 4;
            if (h >= '0' && h <= '9') code |= static_cast<char32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') code |= static_cast<char32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= static_cast<char32_t>(h - 'A' + 10);
            else return false;
        }
        return true;
    }

    // Splits the code point into groups of six bits, lowest last: 0x1F600 becomes F0 9F 98 80.
    // Surrogates never get here, since escape() has joined or refused them.
    static void put_utf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, read as the streaming parser reads it: a whole
    // number as a 64-bit integer when it fits (so "-0" is 0), anything else as the nearest double.
    bool number(JsonValue& v) {
        const char* start = at_;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !digit(*at_)) return false;
        // A leading zero ends the integer part, so in "012" the cursor stops on the 1 and the
        // caller refuses it.
        if (*at_++ != '0')
            while (at_ != end_ && digit(*at_)) ++at_;
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            while (at_ != end_ && digit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            while (at_ != end_ && digit(*at_)) ++at_;
        }
        v.type = JsonValue::Type::Number;
        // A whole number too large for 64 bits falls through to the double: 18446744073709551616
        // is one past the unsigned range.
        if (whole && whole_number(start, v.number)) return counted();
        double d = 0.0;
        const auto [stop, failed] = std::from_chars(start, at_, d);
        // Out of range, or not the whole token: the streaming parser decides (it refuses an overflow).
        if (failed != std::errc() || stop != at_ || !std::isfinite(d)) return false;
        v.number = d;
        return counted();
    }

    // Converts the token from `start` to the cursor, signed after a minus and unsigned otherwise,
    // so positive numbers reach 2^64 - 1. Above 2^53 the double may round: 9007199254740993
    // becomes 9007199254740992.
    bool whole_number(const char* start, double& out) const {
        if (*start == '-') {
            std::int64_t n = 0;
            const auto [stop, failed] = std::from_chars(start, at_, n);
            if (failed != std::errc() || stop != at_) return false;
            out = static_cast<double>(n);
            return true;
        }
        std::uint64_t n = 0;
        const auto [stop, failed] = std::from_chars(start, at_, n);
        if (failed != std::errc() || stop != at_) return false;
        out = static_cast<double>(n);
        return true;
    }

    // Both pointers look into the caller's text, which must outlive the reader.
    const char* at_;
    const char* end_;
    long long values_ = 0;
};

}  // namespace

bool read_json_fast(std::string_view text, JsonValue& out) {
    // The rules append to strings and vectors, so contents left in `out` would mix with the new
    // document.
    out = JsonValue {};
    return QuickReader(text).document(out);
}

}  // namespace korvane
