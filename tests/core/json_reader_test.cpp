// The bank's JSON is read the quick way when it can be and by the streaming parser otherwise: both must
// give the same document, and a document the quick way leaves aside must come out of `parse_json` as
// the parser alone gives it, message included.
#include "bank/json_fast.h"
#include "bank/json_same.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>
#include <string>
#include <vector>

using namespace korvane;

namespace {

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Reads `text` both ways and says how they compare.
struct BothWays {
    bool quick_read = false;
    bool parsed = false;
    bool same = false;
};

BothWays both_ways(const std::string& text) {
    JsonValue quick, checked;
    std::string error;
    BothWays r;
    r.quick_read = read_json_fast(text, quick);
    r.parsed = parse_json_checked(text, checked, error);
    r.same = same_json(quick, checked);
    return r;
}

}  // namespace

TEST(JsonReader, TheQuickWayReadsWhatTheParserReadsValueForValue) {
    const std::vector<std::string> documents = {
        R"({"id": "c1_ors", "n": 3, "tags": ["a", "b"], "empty": {}, "none": [], "ok": true, "no": false, "nil": null})",
        // the same key twice is kept twice, in order
        R"({"k": 1, "k": 2})",
        // escapes, a pair of surrogates, a NUL written as an escape, multi-byte characters as they are
        R"(["\"\\\/\b\f\n\r\t", "\u00e9\u2019\ud83d\ude00", "a\u0000b", "é’😀 — « » ‑"])",
        // numbers: -0 is read as a whole number, so as 0; integers past 2^53 and past 64 bits; reals
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one document over two lines
        "[0, -0, 7, -12, 9007199254740993, 18446744073709551615, 18446744073709551616, -9223372036854775809,"
        " 1.5, -0.0, 2.5e3, 1E-2, 6.02e+23, 0.1, 123456789.123456789]",
        // space of every kind around everything, and a byte order mark
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n",
        "\xEF\xBB\xBF{\"a\": 1}",
        // the deepest nesting allowed
        nested(JSON_MAX_DEPTH),
        "\"just a string\"",
        "42",
    };
    for (const std::string& text : documents) {
        const BothWays r = both_ways(text);
        EXPECT_TRUE(r.quick_read) << text;
        EXPECT_TRUE(r.parsed) << text;
        EXPECT_TRUE(r.same) << text;
    }
}

TEST(JsonReader, WhatTheQuickWayLeavesAsideComesOutAsTheParserAloneGivesIt) {
    const std::vector<std::string> documents = {
        // refused by both, each with its message
        "{\"a\": 1,}",
        "[1 2]",
        "{\"a\" 1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "tru",
        "[nul]",
        "\"open",
        "[\"tab\there\"]",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xE2\x80\"]",
        "\xEF\xBB{}",
        "[1] [2]",
        "",
        "   ",
        "[1e999]",
        nested(JSON_MAX_DEPTH + 1),
        // well formed, but where the quick way lets the parser decide: a real below the smallest double
        "[1e-400]",
    };
    for (const std::string& text : documents) {
        JsonValue through, alone;
        std::string through_error, alone_error;
        const bool through_ok = parse_json(text, through, through_error);
        const bool alone_ok = parse_json_checked(text, alone, alone_error);
        EXPECT_EQ(through_ok, alone_ok) << text;
        EXPECT_EQ(through_error, alone_error) << text;
        EXPECT_TRUE(same_json(through, alone)) << text;
        if (!alone_ok) {
            JsonValue quick;
            EXPECT_FALSE(read_json_fast(text, quick)) << text;
            EXPECT_FALSE(through_error.empty()) << text;
        }
    }
}

TEST(JsonReader, TheShippedBankIsReadTheQuickWayAndTheSameAsByTheParser) {
    QFile file(QStringLiteral(KORVANE_BANK));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const BothWays r = both_ways(bytes.toStdString());
    EXPECT_TRUE(r.quick_read);
    EXPECT_TRUE(r.parsed);
    EXPECT_TRUE(r.same);
}

// Small documents with one byte changed, inserted or removed, a few thousand times: the quick way may
// leave one aside, but never reads what the parser refuses, nor reads it differently.
TEST(JsonReader, MangledDocumentsNeverSplitTheTwoWays) {
    const std::string seed =
        "{\"id\": \"c1\", \"n\": [0, -1, 2.5e-3, 1e2], \"t\": \"\\u00e9\\\"x\\ud83d\\ude00 é’\", \"b\": [true, false, null, {}]}";
    const std::string bytes = "{}[]\",:\\.-+eE0123456789tfnul u\x80\xC3\xA9\xED\xF0\x01 ";
    std::mt19937 rng(20261230);
    for (int i = 0; i < 4000; ++i) {
        std::string text = seed;
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            const std::size_t at = rng() % (text.size() + 1);
            const char c = bytes[rng() % bytes.size()];
            switch (rng() % 3) {
            case 0:
                if (at < text.size()) text[at] = c;
                break;
            case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            default:
                if (at < text.size()) text.erase(at, 1);
                break;
            }
        }
        const BothWays r = both_ways(text);
        if (r.quick_read) {
            ASSERT_TRUE(r.parsed) << text;
            ASSERT_TRUE(r.same) << text;
        }
    }
}
