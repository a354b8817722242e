#include "save_data/save_data.h"

#include "save_data/journal_file.h"
#include "save_data/whole_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

namespace {

// Counters are kept below this bound, so that `+= 1` anywhere in the game never overflows an int.
constexpr int COUNT_MAX = 1'000'000'000;

// Renames `from` to `to`, replacing an earlier file or link there but never a folder. A link is moved
// itself, whatever it leads to (QFile::rename refuses a link that leads nowhere, and may copy across
// file systems, which would read a FIFO for ever).
bool move_aside(const QString& from, const QString& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = QFile::encodeName(to).toStdString();
    const fs::file_status there = fs::symlink_status(target, error);
    if (fs::is_directory(there)) return false;
    if (fs::exists(there) || fs::is_symlink(there)) fs::remove(target, error);
    error.clear();
    fs::rename(QFile::encodeName(from).toStdString(), target, error);
    return !error;
}

// ---- reading: one scalar of the file, converted to the type the field wants ------------------------
// Integers, reals, booleans and texts convert into one another (a text only when it reads as a number
// or a boolean); dates, arrays and tables give the default. Non-finite reals never enter the record:
// a NaN best score would make every later comparison false. A value there that gives the default is
// not what the file held: its place goes to `unkept`, so that the file is copied before a write
// replaces it.

// The places of the file ("stats", "learning.sure_ok") whose value the record could not keep as it
// was, each once, in the order met. The places are the game's own names, never a text of the file.
struct Unkept {
    QStringList places;
    void add(const char* place) {
        const QString p = QString::fromLatin1(place);
        if (!places.contains(p)) places << p;  // a handful of places at most: the game's own keys
    }
};

std::optional<double> number_of_text(const std::string& s) {
    bool ok = false;
    const double v = QString::fromStdString(s).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> real_of(const toml::node& n) {
    if (auto v = n.as_floating_point()) return std::isfinite(v->get()) ? std::optional(v->get()) : std::nullopt;
    if (auto v = n.as_integer()) return static_cast<double>(v->get());
    if (auto v = n.as_boolean()) return v->get() ? 1.0 : 0.0;
    if (auto v = n.as_string()) return number_of_text(v->get());
    return std::nullopt;
}

// The value the reading gives, or `def` when the node is absent or does not convert; the latter is
// counted as unkept.
template <typename T, typename Convert>
T converted(const toml::node* n, T def, Convert convert, Unkept& unkept, const char* place) {
    if (!n) return def;
    if (std::optional<T> v = convert(*n)) return *v;
    unkept.add(place);
    return def;
}

double to_real(const toml::node* n, double def, Unkept& unkept, const char* place) {
    return converted(n, def, real_of, unkept, place);
}

// A score of a run: 0 to SCORE_MAX points. Whatever a file holds beyond that (1e308, -4) never reaches
// a comparison or the screen.
double to_score(const toml::node* n, double def, Unkept& unkept, const char* place) {
    const double v = to_real(n, def, unkept, place);
    return std::isnan(v) ? v : std::clamp(v, 0.0, SaveData::SCORE_MAX);
}

int clamp_to(double v, int lo, int hi) {
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);  // truncation toward zero
}

int clamp_to(std::int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi)); }

std::optional<int> int_of(const toml::node& n, int lo, int hi) {
    if (auto v = n.as_integer()) return clamp_to(v->get(), lo, hi);
    if (auto v = n.as_floating_point()) return std::isnan(v->get()) ? std::nullopt : std::optional(clamp_to(v->get(), lo, hi));
    if (auto v = n.as_boolean()) return clamp_to(std::int64_t {v->get() ? 1 : 0}, lo, hi);
    if (auto v = n.as_string()) {
        bool ok = false;
        const qlonglong whole = QString::fromStdString(v->get()).trimmed().toLongLong(&ok);
        if (ok) return clamp_to(std::int64_t {whole}, lo, hi);
        if (auto real = number_of_text(v->get())) return clamp_to(*real, lo, hi);
    }
    return std::nullopt;
}

// A whole number that is only looked at, never kept: no place to count.
int int_of_or(const toml::node* n, int def) {
    const std::optional<int> v = n ? int_of(*n, 0, COUNT_MAX) : std::nullopt;
    return v.value_or(def);
}

int to_int(const toml::node* n, int def, int lo, int hi, Unkept& unkept, const char* place) {
    return converted(
        n, def, [lo, hi](const toml::node& v) { return int_of(v, lo, hi); }, unkept, place);
}

std::optional<bool> bool_of(const toml::node& n) {
    if (auto v = n.as_boolean()) return v->get();
    if (auto v = n.as_integer()) return v->get() != 0;
    if (auto v = n.as_floating_point()) return std::isnan(v->get()) ? std::nullopt : std::optional(v->get() != 0.0);
    if (auto v = n.as_string()) {
        const QString t = QString::fromStdString(v->get()).trimmed().toLower();
        if (t == u"true") return true;
        if (t == u"false") return false;
        if (auto real = number_of_text(v->get())) return *real != 0.0;
    }
    return std::nullopt;
}

bool to_bool(const toml::node* n, bool def, Unkept& unkept, const char* place) {
    return converted(n, def, bool_of, unkept, place);
}

std::optional<QString> text_of_node(const toml::node& n) {
    if (auto v = n.as_string()) return QString::fromStdString(v->get());
    if (auto v = n.as_integer()) return QString::number(v->get());
    if (auto v = n.as_floating_point()) return QString::number(v->get(), 'g', 17);
    if (auto v = n.as_boolean()) return v->get() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

QString to_text(const toml::node* n, const QString& def, Unkept& unkept, const char* place) {
    return converted(n, def, text_of_node, unkept, place);
}

QString text_of(const toml::key& k) { return QString::fromUtf8(k.str().data(), static_cast<qsizetype>(k.str().size())); }

// A container of the file: null when absent, and also when it is of another kind, which is then unkept.
const toml::array* as_array(const toml::node* n, Unkept& unkept, const char* place) {
    const toml::array* a = n ? n->as_array() : nullptr;
    if (n && !a) unkept.add(place);
    return a;
}
const toml::table* as_table(const toml::node* n, Unkept& unkept, const char* place) {
    const toml::table* t = n ? n->as_table() : nullptr;
    if (n && !t) unkept.add(place);
    return t;
}

QString last_chars(const QString& s, int n) { return s.size() > n ? s.right(n) : s; }

HistoryEntry entry_of(const toml::table& t, Unkept& unkept) {
    static constexpr char PLACE[] = "learning.history";
    HistoryEntry e;
    e.streak = to_int(t.get("streak"), 0, 0, COUNT_MAX, unkept, PLACE);
    e.due = to_int(t.get("due"), 0, -1, SaveData::DAY_MAX, unkept, PLACE);
    e.seen = to_int(t.get("seen"), 0, 0, COUNT_MAX, unkept, PLACE);
    e.ok = to_int(t.get("ok"), 0, 0, COUNT_MAX, unkept, PLACE);
    // Files of earlier builds have no such key: every item they record was in the review.
    e.in_review = to_bool(t.get("in_review"), true, unkept, PLACE);
    // Right answers are answers, and so is a streak of them: never more of either than answers given.
    // Counts that say otherwise cannot all be true; the copy of the file keeps what they were.
    const HistoryEntry read = e;
    e.ok = std::min(e.ok, e.seen);
    e.streak = std::min(e.streak, e.seen);
    if (!(e == read)) unkept.add(PLACE);
    return e;
}

// ---- reading a damaged file statement by statement ---------------------------------------------------
// A file that does not parse whole (a stray line, a key written twice, invalid UTF-8, a truncation) is
// cut into its statements, each `key = value` over as many lines as its brackets span, under the last
// section header seen. Each statement is parsed on its own; those that read are kept, the first of a
// key written twice wins. An array that does not read as a whole (a file cut in the middle of the
// history) is read element by element, one per line, as the game writes it.

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool bare_name(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The change of bracket depth over one line, strings and comments left out.
int depth_change(std::string_view line) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == '\\' && quote == '"') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            break;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return depth;
}

// "[name]" (with an optional comment) gives the name; anything else beginning with "[" gives nullopt.
std::optional<std::string> section_header(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view name = trimmed(t.substr(1, close - 1));
    const std::string_view rest = trimmed(t.substr(close + 1));
    if (!bare_name(name) || (!rest.empty() && rest.front() != '#')) return std::nullopt;
    return std::string(name);
}

// Whether a line at the left margin starts something new: a section header or a `key =`.
bool starts_statement(std::string_view line) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return false;
    if (section_header(line)) return true;
    const auto eq = line.find('=');
    return eq != std::string_view::npos && bare_name(trimmed(line.substr(0, eq)));
}

std::optional<toml::table> parsed(std::string_view text) {
    try {
        return toml::parse(text);
    } catch (const std::exception&) { return std::nullopt; }
}

// The elements of a multi-line array that read, one line each ("  { … },").
std::optional<toml::array> array_elements(const std::vector<std::string_view>& lines) {
    toml::array out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view el = trimmed(lines[i]);
        while (!el.empty() && el.back() == ',') el = trimmed(el.substr(0, el.size() - 1));
        if (el.empty() || el == "]") continue;
        std::optional<toml::table> one = parsed("v = [" + std::string(el) + "]");
        if (!one) continue;
        if (const toml::array* a = (*one)["v"].as_array(); a && a->size() == 1) out.push_back(*a->get(0));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// The section of each key the game writes. A key of the game found under another section, or under a
// header that does not read, goes back to its own: a damaged header costs only its own line.
const std::map<std::string, std::string, std::less<>>& home_sections() {
    static const std::map<std::string, std::string, std::less<>> homes = {
        {"version", "meta"},           {"best_score", "stats"},     {"signals", "stats"},          {"muted", "settings"},
        {"reduce_motion", "settings"}, {"text_size", "settings"},   {"tutorial_done", "settings"}, {"history", "learning"},
        {"confusions", "learning"},    {"recent", "learning"},      {"sure_total", "learning"},    {"sure_ok", "learning"},
        {"act_best", "campaign"},      {"daily", "progress"},       {"badges", "progress"},        {"last_day", "progress"},
        {"review_daily", "settings"},  {"guided_done", "progress"}, {"types_met", "progress"},     {"days", "journal"},
    };
    return homes;
}

// `section` is nullopt under a header that does not read.
void keep_first(toml::table& root, const std::optional<std::string>& section, const toml::table& statement) {
    for (const auto& [k, v] : statement) {
        const auto home = home_sections().find(k.str());
        const std::string* where = home != home_sections().end() ? &home->second : section ? &*section : nullptr;
        if (!where) continue;  // a key of no known section
        toml::table* target = &root;
        if (!where->empty()) {
            if (!root.contains(*where)) root.insert(*where, toml::table {});
            target = root[*where].as_table();
            if (!target) continue;
        }
        if (!target->contains(k.str())) target->insert(k, v);
    }
}

toml::table salvage(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The game ends every line with a line feed: a last line without one was cut, and "sure_total = 1"
    // cut from "sure_total = 12" would still read.
    if (!text.empty() && text.back() != '\n') lines.pop_back();
    toml::table root;
    std::optional<std::string> section = std::string();  // nullopt under a header that does not read
    // Elements whose array's first line is lost, told apart by their shape: a table with an `id` is a
    // history entry, an array a confusion.
    toml::array stray_history;
    toml::array stray_confusions;
    auto adopt = [&](const toml::array& elements) {
        for (const toml::node& el : elements) {
            if (const toml::table* t = el.as_table(); t && t->contains("id")) stray_history.push_back(*t);
            else if (const toml::array* a = el.as_array()) stray_confusions.push_back(*a);
        }
    };
    for (std::size_t i = 0; i < lines.size();) {
        const std::string_view t = trimmed(lines[i]);
        if (t.empty() || t.front() == '#') {
            ++i;
            continue;
        }
        const bool indented = lines[i].front() == ' ' || lines[i].front() == '\t';
        if (indented && (t.front() == '{' || t.front() == '[')) {
            if (std::optional<toml::array> el = array_elements({std::string_view(), lines[i]})) adopt(*el);
            ++i;
            continue;
        }
        if (t.front() == '[') {
            section = section_header(lines[i]);
            ++i;
            continue;
        }
        std::vector<std::string_view> statement {lines[i]};
        int depth = depth_change(lines[i]);
        for (++i; depth > 0 && i < lines.size() && !starts_statement(lines[i]); ++i) {
            statement.push_back(lines[i]);
            depth += depth_change(lines[i]);
        }
        std::string joined;
        for (const std::string_view l : statement) (joined += l) += '\n';
        if (std::optional<toml::table> one = parsed(joined)) {
            keep_first(root, section, *one);
            continue;
        }
        if (statement.size() < 2) continue;
        std::optional<toml::array> elements = array_elements(statement);
        if (!elements) continue;
        const auto eq = statement.front().find('=');
        const std::string_view name =
            eq == std::string_view::npos ? std::string_view() : trimmed(statement.front().substr(0, eq));
        if (bare_name(name) && trimmed(statement.front().substr(eq + 1)) == "[") {
            toml::table one;
            one.insert(std::string(name), std::move(*elements));
            keep_first(root, section, one);
        } else {
            adopt(*elements);  // the array's first line is damaged: its elements are still the game's
        }
    }
    toml::table strays;
    if (!stray_history.empty()) strays.insert("history", std::move(stray_history));
    if (!stray_confusions.empty()) strays.insert("confusions", std::move(stray_confusions));
    keep_first(root, std::nullopt, strays);
    return root;
}

// ---- writing: TOML text by hand, so that sections and keys come in the record's own order ---------
// (toml++'s tables are sorted by key) and `history` keeps its order as an array.

// Appends TOML values to a text; every call returns the writer so that a line reads left to right.
struct Writer {
    std::string out;

    Writer& raw(std::string_view s) {
        out += s;
        return *this;
    }
    Writer& key(std::string_view k) { return raw(k).raw(" = "); }

    Writer& text(const QString& s) {
        const QByteArray utf8 = s.toUtf8();  // lone surrogates come out as U+FFFD: always valid UTF-8
        out += '"';
        for (const char ch : utf8) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char HEX[] = "0123456789ABCDEF";
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 0xF];
                } else {
                    out += ch;
                }
            }
        }
        out += '"';
        return *this;
    }

    Writer& integer(long long v) { return raw(std::to_string(v)); }

    Writer& boolean(bool v) { return raw(v ? "true" : "false"); }

    Writer& real(double v) {
        if (std::isnan(v)) return raw("nan");
        if (std::isinf(v)) return raw(v > 0 ? "inf" : "-inf");
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
        const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
        raw(digits);
        // A TOML real needs a fraction or an exponent, or it would read back as an integer.
        if (digits.find_first_of(".eE") == std::string_view::npos) raw(".0");
        return *this;
    }
};

// The sections of a file that are none of the game's, written back as TOML text (each preceded by a
// blank line), so that a save from a later build keeps what only that build reads. Keys outside any
// section are not the game's either, but no build writes any: they are left out.
std::string foreign_sections(const toml::table& root) {
    static const std::set<std::string, std::less<>> known = {"meta",     "stats",    "settings", "learning",
                                                             "campaign", "progress", "journal"};
    std::string out;
    for (const auto& [k, v] : root) {
        if (known.count(k.str()) || !v.is_table()) continue;
        toml::table one;
        one.insert(k, v);
        std::ostringstream text;
        text << toml::toml_formatter {one};
        out += "\n" + text.str() + "\n";
    }
    return out;
}

}  // namespace

// ---- SaveData --------------------------------------------------------------------------------------

struct SaveData::ParsedFile {
    toml::table root;
};

SaveData::SaveData() : clock([] { return static_cast<std::int64_t>(QDateTime::currentSecsSinceEpoch()); }) {}

void SaveData::reset() {
    best_score = 0.0;
    signals.clear();
    muted = false;
    reduce_motion = false;
    text_size = 0;
    tutorial_done = false;
    review_daily = REVIEW_DAILY;
    history.clear();
    confusions.clear();
    recent.clear();
    sure_total = 0;
    sure_ok = 0;
    act_best.clear();
    daily = DailyRecord {};
    badges.clear();
    last_day = -1;
    journal.clear();
    foreign_.clear();
    guided_done = false;
    types_met.clear();
}

bool SaveData::load_file() {
    outcome = LoadOutcome::absent;
    backup_.clear();
    backup_kept_ = false;
    notice_.clear();
    remove_stray_temporaries();
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return false;
    if (const QString odd = unusual_save_file(info); !odd.isEmpty()) {
        set_aside(odd);
        return false;
    }
    QFile file(path);
    std::optional<QByteArray> bytes;  // the whole file, when it could be read
    if (file.open(QIODevice::ReadOnly)) {
        // No more than the bound, even if the file grew since it was measured.
        QByteArray read = file.read(FILE_MAX + 1);
        if (file.error() == QFileDevice::NoError && read.size() <= FILE_MAX) bytes = std::move(read);
    }
    if (!bytes) {
        outcome = LoadOutcome::unreadable;
    } else if (load_text(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))) {
        if (file_version > VERSION || !unkept.isEmpty()) keep_copy(bytes);
        return true;
    }
    keep_copy(bytes);
    return false;
}

// A save path that is not a file to read as a save, and why, in the player's words; empty for a regular
// file within the bound. A FIFO would block the start for ever, a device such as /dev/zero would be read
// until the memory runs out, and a link that leads out of the save's folder (or nowhere) would have the
// game write where the player never chose.
QString SaveData::unusual_save_file(const QFileInfo& info) {
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (target.isEmpty()) return QStringLiteral("un lien vers un fichier qui n’existe pas");
        if (folder.isEmpty() || !target.startsWith(folder + QLatin1Char('/')))
            return QStringLiteral("un lien vers un fichier hors de son dossier");
    }
    if (info.isDir()) return QStringLiteral("un dossier");
    if (!info.isFile()) return QStringLiteral("pas un fichier ordinaire");
    if (info.size() > FILE_MAX)
        return QStringLiteral("un fichier de %1 Mo, bien plus qu’une sauvegarde").arg(info.size() / (1024 * 1024));
    return {};
}

// A save path that cannot be read as a save is moved aside unread, the link itself rather than what it
// leads to; the first write then makes a regular file in its place. When it cannot be moved, it stays as
// it is and no write goes there (see write_file).
void SaveData::set_aside(const QString& why) {
    outcome = LoadOutcome::unreadable;
    backup_ = backup_path();
    backup_kept_ = move_aside(path, backup_);
    const QString name = QFileInfo(backup_).fileName();
    notice_ = backup_kept_ ? QStringLiteral(
                                 "Ta sauvegarde n’a pas été lue (c’est %1) : elle est mise de côté (%2) et le "
                                 "jeu repart des valeurs de départ.")
                                 .arg(why, name)
                           : QStringLiteral(
                                 "Ta sauvegarde n’a pas été lue (c’est %1) et n’a pas pu être mise de côté : "
                                 "le jeu repart des valeurs de départ et n’écrira rien à sa place.")
                                 .arg(why);
}

QString SaveData::backup_path() const { return path.isEmpty() ? QString() : path + QStringLiteral(".bad"); }

QString SaveData::newer_copy_path() const {
    return path.isEmpty() ? QString() : path + QStringLiteral(".version%1").arg(file_version);
}

// A file there that did not read whole, or that read whole but holds what a write of this game would
// not write back (a value it could not keep, the keys of a later version), is copied beside itself now,
// before anything can write over it, so that nothing of it is ever lost. The copy replaces an earlier
// one atomically: should it fail, the earlier copy stays. A file that could not even be read is moved
// aside by the first write.
void SaveData::keep_copy(const std::optional<QByteArray>& bytes) {
    const bool newer = outcome == LoadOutcome::read && file_version > VERSION;
    // A later version's file has a copy of its own, which a damaged file of this version never replaces.
    backup_ = newer ? newer_copy_path() : backup_path();
    backup_kept_ = bytes && write_whole_file(backup_, *bytes);
    const QString name = QFileInfo(backup_).fileName();
    QString what;
    if (outcome == LoadOutcome::salvaged) {
        what = QStringLiteral("Une partie de ta progression n’a pas pu être lue : le reste est repris");
    } else if (outcome == LoadOutcome::unreadable) {
        what = QStringLiteral("Ta progression n’a pas pu être lue : le jeu repart des valeurs de départ");
    } else if (newer) {
        what = QStringLiteral(
                   "Ta sauvegarde vient d’une version plus récente du jeu (format %1, alors que celle-ci lit le "
                   "format %2) : ce qu’elle en comprend est repris")
                   .arg(file_version)
                   .arg(VERSION);
    } else {
        constexpr qsizetype NAMED = 3;  // places named; the others counted
        QString places = QStringList(unkept.mid(0, NAMED)).join(QStringLiteral(", "));
        if (unkept.size() > NAMED) places += QStringLiteral(" et %1 autres").arg(unkept.size() - NAMED);
        what = QStringLiteral(
                   "Des valeurs de ta sauvegarde étaient illisibles ou se contredisaient (%1) : elles sont "
                   "ramenées à des valeurs possibles, le reste est repris")
                   .arg(places);
    }
    notice_ = backup_kept_ ? QStringLiteral("%1, et une copie du fichier est gardée à côté (%2).").arg(what, name)
                           : QStringLiteral(
                                 "%1. Aucune copie n’a pu en être faite : le fichier ne sera remplacé qu’après "
                                 "avoir été mis de côté (%2).")
                                 .arg(what, name);
}

QString SaveData::take_notice() {
    QString out;
    std::swap(out, notice_);
    return out;
}

// QSaveFile writes into "save.cfg.XXXXXX" beside the file and renames it on commit; a kill between the
// two leaves that file behind. No write of ours is under way at start-up, so any such file is a stray.
void SaveData::remove_stray_temporaries() const {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        const QString tail = name.mid(prefix.size());
        const bool temporary = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return c.unicode() < 128 && std::isalnum(static_cast<unsigned char>(c.unicode()));
        });
        const QFileInfo stray(dir.filePath(name));
        if (temporary && stray.isFile() && !stray.isSymLink()) QFile::remove(stray.filePath());
    }
}

bool SaveData::load_text(std::string_view text) {
    unkept.clear();
    file_version = 0;
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const std::exception&) {
        // A damaged file: every statement that still reads on its own is taken, the rest is left out.
        root = salvage(text);
        if (root.empty()) {
            outcome = LoadOutcome::unreadable;
            return false;
        }
        apply(ParsedFile {std::move(root)});
        outcome = LoadOutcome::salvaged;
        return false;
    }
    apply(ParsedFile {std::move(root)});
    outcome = LoadOutcome::read;
    return true;
}

void SaveData::apply(const ParsedFile& file) {
    const toml::table& root = file.root;
    reset();
    Unkept lost;
    // Every version is read by the same rules; the number only tells a file of a later game, whose
    // keys this one may not know.
    const toml::table* meta = root["meta"].as_table();
    file_version = meta ? int_of_or(meta->get("version"), 0) : 0;
    const toml::table* stats = as_table(root.get("stats"), lost, "stats");
    const toml::table* settings = as_table(root.get("settings"), lost, "settings");
    const toml::table* learning = as_table(root.get("learning"), lost, "learning");
    const toml::table* campaign = as_table(root.get("campaign"), lost, "campaign");
    const toml::table* progress = as_table(root.get("progress"), lost, "progress");
    auto key = [](const toml::table* section, const char* name) -> const toml::node* {
        return section ? section->get(name) : nullptr;
    };

    best_score = to_score(key(stats, "best_score"), 0.0, lost, "stats.best_score");
    signals = last_chars(to_text(key(stats, "signals"), {}, lost, "stats.signals"), SIGNAL_WINDOW);

    muted = to_bool(key(settings, "muted"), false, lost, "settings.muted");
    reduce_motion = to_bool(key(settings, "reduce_motion"), false, lost, "settings.reduce_motion");
    text_size = to_int(key(settings, "text_size"), 0, 0, TEXT_SIZE_MAX, lost, "settings.text_size");
    tutorial_done = to_bool(key(settings, "tutorial_done"), false, lost, "settings.tutorial_done");
    review_daily = to_int(key(settings, "review_daily"), REVIEW_DAILY, 1, REVIEW_DAILY_MAX, lost, "settings.review_daily");

    // history: written as an array of tables {id, streak, due, seen, ok}, which keeps its order; a table
    // of tables (id -> entry) is read too, in the parser's order. An entry without its key is unkept.
    static constexpr char HISTORY[] = "learning.history";
    if (const toml::node* h = key(learning, "history")) {
        if (const toml::array* arr = h->as_array()) {
            for (const toml::node& el : *arr) {
                const toml::table* t = el.as_table();
                const toml::node* id = t ? t->get("id") : nullptr;
                if (id && id->is_string()) history.insert(QString::fromStdString(id->as_string()->get()), entry_of(*t, lost));
                else lost.add(HISTORY);
            }
        } else if (const toml::table* tab = h->as_table()) {
            for (const auto& [k, v] : *tab) {
                if (const toml::table* t = v.as_table()) history.insert(text_of(k), entry_of(*t, lost));
                else lost.add(HISTORY);
            }
        } else {
            lost.add(HISTORY);
        }
    }
    static constexpr char CONFUSIONS[] = "learning.confusions";
    if (const toml::array* arr = as_array(key(learning, "confusions"), lost, CONFUSIONS)) {
        std::set<std::pair<QString, QString>> stored;
        for (const toml::node& el : *arr) {
            const toml::array* pair = el.as_array();
            if (!pair || pair->size() < 2 || !pair->get(0)->is_string() || !pair->get(1)->is_string()) {
                lost.add(CONFUSIONS);
                continue;
            }
            Confusion c {QString::fromStdString(pair->get(0)->as_string()->get()),
                         QString::fromStdString(pair->get(1)->as_string()->get())};
            if (stored.emplace(c.id, c.chosen).second) confusions.push_back(std::move(c));
        }
        if (confusions.size() > CONFUSION_MAX) confusions.erase(confusions.begin(), confusions.end() - CONFUSION_MAX);
    }
    recent = last_chars(to_text(key(learning, "recent"), {}, lost, "learning.recent"), RECENT_WINDOW);
    const toml::node* total = key(learning, "sure_total");
    const std::optional<int> total_read = total ? int_of(*total, 0, COUNT_MAX) : std::nullopt;
    sure_total = to_int(total, 0, 0, COUNT_MAX, lost, "learning.sure_total");
    sure_ok = to_int(key(learning, "sure_ok"), 0, 0, COUNT_MAX, lost, "learning.sure_ok");
    // Right answers given as « Certain » are answers given as « Certain »: « 900 sur 14 » cannot be. A
    // total that was read is the measure of its right answers; a total lost with its line (or never
    // written) is at least as many as the right answers that were read, so that losing one line costs
    // only that line.
    if (sure_ok > sure_total) {
        if (total_read) {
            sure_ok = sure_total;
            lost.add("learning.sure_ok");
        } else {
            sure_total = sure_ok;
            lost.add("learning.sure_total");
        }
    }

    if (const toml::table* t = as_table(key(campaign, "act_best"), lost, "campaign.act_best")) {
        for (const auto& [k, v] : *t) {
            const double best = to_score(&v, std::numeric_limits<double>::quiet_NaN(), lost, "campaign.act_best");
            if (!std::isnan(best)) act_best.insert(text_of(k), best);  // not a number: as if absent
        }
    }

    if (const toml::table* t = as_table(key(progress, "daily"), lost, "progress.daily")) {
        daily.day = to_int(t->get("day"), -1, -1, DAY_MAX, lost, "progress.daily");
        daily.score = to_score(t->get("score"), 0.0, lost, "progress.daily");
    }
    if (const toml::table* t = as_table(key(progress, "badges"), lost, "progress.badges")) {
        // A badge once earned is kept even when its day cannot be read.
        for (const auto& [k, v] : *t) badges.insert(text_of(k), to_int(&v, -1, -1, DAY_MAX, lost, "progress.badges"));
    }
    last_day = to_int(key(progress, "last_day"), -1, -1, DAY_MAX, lost, "progress.last_day");
    guided_done = to_bool(key(progress, "guided_done"), false, lost, "progress.guided_done");
    types_met = to_text(key(progress, "types_met"), {}, lost, "progress.types_met");
    journal = read_journal(root["journal"].as_table(), DAY_MAX, COUNT_MAX);
    foreign_ = foreign_sections(root);
    unkept = std::move(lost.places);
}

std::string SaveData::save_text() const {
    Writer w;
    w.out.reserve(512 + history.size() * 92 + confusions.size() * 64);

    w.raw("[meta]\n").key("version").integer(VERSION).raw("\n");

    w.raw("\n[stats]\n");
    w.key("best_score").real(best_score).raw("\n");
    w.key("signals").text(signals).raw("\n");

    w.raw("\n[settings]\n");
    w.key("muted").boolean(muted).raw("\n");
    w.key("reduce_motion").boolean(reduce_motion).raw("\n");
    w.key("text_size").integer(text_size).raw("\n");
    w.key("tutorial_done").boolean(tutorial_done).raw("\n");
    w.key("review_daily").integer(review_daily).raw("\n");

    w.raw("\n[learning]\n");
    w.key("history").raw("[");
    for (std::size_t i = 0; i < history.size(); ++i) {
        const HistoryEntry& e = history.at(i);
        w.raw("\n  { id = ").text(history.key_at(i));
        w.raw(", streak = ").integer(e.streak).raw(", due = ").integer(e.due);
        w.raw(", seen = ").integer(e.seen).raw(", ok = ").integer(e.ok);
        w.raw(", in_review = ").boolean(e.in_review).raw(" },");
    }
    w.raw(history.empty() ? "]\n" : "\n]\n");
    w.key("confusions").raw("[");
    for (const Confusion& c : confusions) w.raw("\n  [").text(c.id).raw(", ").text(c.chosen).raw("],");
    w.raw(confusions.empty() ? "]\n" : "\n]\n");
    w.key("recent").text(recent).raw("\n");
    w.key("sure_total").integer(sure_total).raw("\n");
    w.key("sure_ok").integer(sure_ok).raw("\n");

    w.raw("\n[campaign]\n");
    w.key("act_best").raw("{");
    for (auto it = act_best.cbegin(); it != act_best.cend(); ++it)
        w.raw(it == act_best.cbegin() ? " " : ", ").text(it.key()).raw(" = ").real(it.value());
    w.raw(act_best.isEmpty() ? "}\n" : " }\n");

    w.raw("\n[progress]\n");
    w.key("daily");
    if (daily.day >= 0) w.raw("{ day = ").integer(daily.day).raw(", score = ").real(daily.score).raw(" }\n");
    else w.raw("{}\n");
    w.key("badges").raw("{");
    for (auto it = badges.cbegin(); it != badges.cend(); ++it)
        w.raw(it == badges.cbegin() ? " " : ", ").text(it.key()).raw(" = ").integer(it.value());
    w.raw(badges.isEmpty() ? "}\n" : " }\n");
    w.key("last_day").integer(last_day).raw("\n");
    w.key("guided_done").boolean(guided_done).raw("\n");
    w.key("types_met").text(types_met).raw("\n");
    write_journal(w.out, journal);
    w.out += foreign_;
    return std::move(w.out);
}

bool SaveData::save_file(QString* why) const {
    last_write_ok_ = write_file(why);
    return last_write_ok_;
}

bool SaveData::write_file(QString* why) const {
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("aucun chemin de sauvegarde"));
    // A damaged file whose copy could not be made at load: a last try, by moving it aside; if that fails
    // too, it stays as it is and nothing is written over it.
    const QFileInfo there(path);
    if (!backup_.isEmpty() && !backup_kept_ && (there.exists() || there.isSymLink())) {
        if (!move_aside(path, backup_))
            return fail(QStringLiteral("impossible de mettre de côté la sauvegarde abîmée (%1)").arg(backup_));
        backup_kept_ = true;
    }
    const std::string text = save_text();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("impossible de créer le dossier %1").arg(folder));
    return write_whole_file(path, QByteArray::fromStdString(text), why);
}

// ---- learning record -----------------------------------------------------------------------------

int SaveData::today() const {
    if (today_override >= 0) return std::min(today_override, DAY_MAX);
    const std::int64_t secs = clock ? clock() : QDateTime::currentSecsSinceEpoch();
    // Rounded down, also before the epoch.
    std::int64_t day = secs / 86400;
    if (secs % 86400 < 0) --day;
    return clamp_to(day, 0, DAY_MAX);
}

bool SaveData::review_has_room(const QString& id) const {
    const int tomorrow = today() + 1;
    int booked = 0;
    for (std::size_t i = 0; i < history.size(); ++i)
        if (history.key_at(i) != id && is_due(history.at(i), tomorrow)) ++booked;
    return booked * REVIEW_ROOM_DEN < std::max(1, review_daily) * REVIEW_ROOM_NUM;
}

void SaveData::record(const QString& id, bool right) {
    const HistoryEntry* found = history.find(id);
    HistoryEntry e = found ? *found : HistoryEntry {};
    // Met for the first time: the review takes it only for a miss.
    if (!found) e.in_review = false;
    e.seen = std::min(e.seen + 1, COUNT_MAX);
    if (right && e.due > today()) {
        // Answered before it was due: recalling what was seen days ago is what spacing trains, and a
        // second right answer the same day shows nothing of it. Counted, but the schedule stays.
        e.ok = std::min(e.ok + 1, COUNT_MAX);
    } else if (right) {
        e.ok = std::min(e.ok + 1, COUNT_MAX);
        e.streak = std::min(e.streak + 1, COUNT_MAX);
        const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(e.streak) - 1, INTERVALS.size() - 1);
        e.due = today() + INTERVALS[step];
        if (e.streak >= MASTERED_STREAK) e.in_review = false;
    } else {
        e.streak = 0;
        e.due = today() + 1;
        // An item the review already looks after comes back tomorrow whatever the load; a new miss
        // only while tomorrow's review keeps room for the items whose intervals bring them back.
        if (!e.in_review) e.in_review = review_has_room(id);
    }
    history.insert(id, e);
    recent = last_chars(recent + (right ? u'1' : u'0'), RECENT_WINDOW);
}

QStringList SaveData::due_ids() const {
    const int now = today();
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < history.size(); ++i)
        if (is_due(history.at(i), now)) due.push_back(i);
    std::stable_sort(due.begin(), due.end(),
                     [this](std::size_t a, std::size_t b) { return history.at(a).due < history.at(b).due; });
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(due.size()));
    for (std::size_t i : due) ids.push_back(history.key_at(i));
    return ids;
}

void SaveData::push_confusion(const QString& id, const QString& chosen) {
    const Confusion c {id, chosen};
    if (std::find(confusions.begin(), confusions.end(), c) != confusions.end()) return;
    confusions.push_back(c);
    if (confusions.size() > CONFUSION_MAX) confusions.erase(confusions.begin(), confusions.end() - CONFUSION_MAX);
}

double SaveData::recent_rate() const {
    if (recent.size() < RECENT_MIN) return -1.0;
    return static_cast<double>(recent.count(u'1')) / static_cast<double>(recent.size());
}

void SaveData::push_signal(const QString& letter) { signals = last_chars(signals + letter, SIGNAL_WINDOW); }

SignalCounts SaveData::signal_counts(const QString& letters) {
    SignalCounts c;
    for (const QChar ch : letters) {
        switch (ch.unicode()) {
        case u'H': ++c.H; break;
        case u'M': ++c.M; break;
        case u'F': ++c.F; break;
        case u'C': ++c.C; break;
        default: break;
        }
    }
    return c;
}

int SaveData::legit_streak() const {
    // A missed attack is as wrong a judgement as a false alarm: either ends the streak, or always
    // answering « légitime » would earn the badge without spotting anything.
    int n = 0;
    for (qsizetype i = signals.size() - 1; i >= 0; --i) {
        if (signals[i] == u'F' || signals[i] == u'M') break;
        if (signals[i] == u'C') ++n;
    }
    return n;
}

void SaveData::note_in_journal(const QString& signal, int confidence, bool right, const QString& family) {
    note_answer(journal, today(), signal, confidence, right, family);
}

double SaveData::today_daily_score() const { return daily.day >= 0 && daily.day == today() ? daily.score : -1.0; }

}  // namespace korvane
