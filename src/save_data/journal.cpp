#include "save_data/journal.h"
#include "save_data/journal_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvane {

namespace {

// Family keys are short: a key of a thousand digits is not the bank's and would only grow the file.
constexpr qsizetype FAMILY_KEY_MAX = 9;

int whole(const toml::node* n, int lo, int hi, int def) {
    if (!n) return def;
    if (auto v = n->as_integer()) return static_cast<int>(std::clamp<std::int64_t>(v->get(), lo, hi));
    if (auto v = n->as_floating_point()) {
        const double d = v->get();
        if (std::isnan(d)) return def;
        return d <= lo ? lo : d >= hi ? hi : static_cast<int>(d);
    }
    return def;
}

// [right, answers], as the journal writes a tally.
Tally tally_of(const toml::node* n, int count_max) {
    Tally t;
    const toml::array* a = n ? n->as_array() : nullptr;
    if (!a || a->size() < 2) return t;
    t.ok = whole(a->get(0), 0, count_max, 0);
    t.seen = whole(a->get(1), 0, count_max, 0);
    t.ok = std::min(t.ok, t.seen);
    return t;
}

void add_one(int& n) {
    // Far beyond any player, but a count never wraps round.
    if (n < 1'000'000'000) ++n;
}

void count(Tally& t, bool right) {
    add_one(t.seen);
    if (right) add_one(t.ok);
}

const char* const LEVEL_KEYS[CONFIDENCE_LEVELS] = {"guess", "fair", "sure"};

void append_tally(std::string& out, const Tally& t) {
    out += '[';
    out += std::to_string(t.ok);
    out += ", ";
    out += std::to_string(t.seen);
    out += ']';
}

}  // namespace

bool journal_family_key(const QString& key) {
    if (key.isEmpty() || key.size() > FAMILY_KEY_MAX) return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void note_answer(Journal& journal, int day, const QString& signal, int confidence, bool right, const QString& family) {
    JournalDay& d = journal[day];
    if (signal == u"H") add_one(d.signals.H);
    else if (signal == u"M") add_one(d.signals.M);
    else if (signal == u"F") add_one(d.signals.F);
    else if (signal == u"C") add_one(d.signals.C);
    if (confidence >= 0 && confidence < CONFIDENCE_LEVELS) count(d.confidence[static_cast<std::size_t>(confidence)], right);
    if (journal_family_key(family)) count(d.families[family], right);
}

Journal read_journal(const toml::table* section, int day_max, int count_max) {
    Journal journal;
    const toml::node* days = section ? section->get("days") : nullptr;
    const toml::array* list = days ? days->as_array() : nullptr;
    if (!list) return journal;
    for (const toml::node& el : *list) {
        const toml::table* t = el.as_table();
        if (!t) continue;
        const int day = whole(t->get("day"), -1, day_max, -1);
        if (day < 0 || journal.count(day)) continue;
        JournalDay d;
        d.signals.H = whole(t->get("H"), 0, count_max, 0);
        d.signals.M = whole(t->get("M"), 0, count_max, 0);
        d.signals.F = whole(t->get("F"), 0, count_max, 0);
        d.signals.C = whole(t->get("C"), 0, count_max, 0);
        for (int level = 0; level < CONFIDENCE_LEVELS; ++level)
            d.confidence[static_cast<std::size_t>(level)] = tally_of(t->get(LEVEL_KEYS[level]), count_max);
        if (const toml::node* f = t->get("families"); f && f->as_table()) {
            for (const auto& [k, v] : *f->as_table()) {
                const QString key = QString::fromUtf8(k.str().data(), static_cast<qsizetype>(k.str().size()));
                if (journal_family_key(key)) d.families.insert(key, tally_of(&v, count_max));
            }
        }
        journal.emplace(day, std::move(d));
    }
    return journal;
}

void write_journal(std::string& out, const Journal& journal) {
    out += "\n[journal]\ndays = [";
    for (const auto& [day, d] : journal) {
        out += "\n  { day = " + std::to_string(day);
        out += ", H = " + std::to_string(d.signals.H) + ", M = " + std::to_string(d.signals.M);
        out += ", F = " + std::to_string(d.signals.F) + ", C = " + std::to_string(d.signals.C);
        for (int level = 0; level < CONFIDENCE_LEVELS; ++level) {
            out += ", ";
            out += LEVEL_KEYS[level];
            out += " = ";
            append_tally(out, d.confidence[static_cast<std::size_t>(level)]);
        }
        out += ", families = {";
        bool first = true;
        for (auto it = d.families.cbegin(); it != d.families.cend(); ++it) {
            // Only digits are ever stored (journal_family_key), so the key needs no escaping.
            out += first ? " \"" : ", \"";
            out += it.key().toStdString();
            out += "\" = ";
            append_tally(out, it.value());
            first = false;
        }
        out += first ? "} }," : " } },";
    }
    out += journal.empty() ? "]\n" : "\n]\n";
}

}  // namespace korvane
