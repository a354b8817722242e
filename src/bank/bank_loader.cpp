// Loading of the bank file: JSON text → typed records. A refusal says which of four cases it is (a file
// that is not there, one that cannot be read, one of another schema, one that is invalid) on its first
// line, then one line per fault with its place: the line and column of a syntax error, or the key path
// of a missing required key, a value of the wrong type or outside the format's closed sets and bounds,
// a key written twice, a mark the game does not know, counts that contradict each other or a reference
// the game cannot follow. Every fault of the file is listed, up to a bound, so that an author fixes them
// in one pass. What the game can play anyway (an unknown key, a highlight that is not a clue) is kept as
// a note for `--check`.
#include "bank/bank.h"
#include "bank/bank_format.h"
#include "bank/json_reader.h"
#include "common/wording.h"
#include "save_data/bank_record.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace korvane {

namespace {

const char* const MSG_MISSING = "Banque introuvable : %1";
const char* const MSG_UNREADABLE = "Banque illisible : %1";
const char* const MSG_SCHEMA = "Banque d’un autre schéma que 2 : %1";
const char* const MSG_INVALID = "Banque invalide : %1";

// Faults listed in one refusal: enough for any real slip, few enough to read. Notes kept for `--check`,
// and the few a refusal adds after its faults, are bounded the same way.
constexpr int FAULTS_SHOWN = 40;
constexpr int NOTES_KEPT = 100;
constexpr int NOTES_WITH_FAULTS = 10;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Whole numbers of the format are stored as reals; whole-valued reals serve.
int to_int(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Where a value sits: a path, or a key or an element of it. Spelled out only when a fault is
// reported, since nearly every value is fine and the paths of a whole bank cost more than reading it.
struct At {
    static constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();
    const QString& path;
    const char* key = nullptr;
    std::size_t index = NO_INDEX;
    const At* within = nullptr;  // an element of this place, rather than of `path`

    At(const QString& p) : path(p) {}  // NOLINT(google-explicit-constructor): a path is a place
    At(const QString& p, const char* k) : path(p), key(k) {}
    At(const QString& p, std::size_t i) : path(p), index(i) {}
    At(const At& list, std::size_t i) : path(list.path), index(i), within(&list) {}
    QString spelled() const;
};

// Collects every fault met while converting (the first FAULTS_SHOWN spelled out, the others counted);
// a faulty read returns its default and reading goes on. `ok()` is about the record being read: a check
// that only makes sense on clean values (a verdict among its set, the count of flagged entries) is
// skipped once that record has a fault, so that one slip is not reported three times.
class Reader {
public:
    QStringList faults;
    int count = 0;
    std::vector<Bank::Warning> notes;

    bool ok() const { return count == scope_; }
    int mark() const { return count; }
    bool clean_since(int m) const { return count == m; }

    void fail(const At& at, const QString& what) {
        if (count < FAULTS_SHOWN) faults.push_back(at.spelled() + QStringLiteral(" : ") + what);
        ++count;
    }
    void note(const At& at, const QString& what) {
        if (notes_count_++ < NOTES_KEPT) notes.push_back({at.spelled(), what});
    }
    // The notes, the count of those past the bound last.
    std::vector<Bank::Warning> all_notes() const {
        std::vector<Bank::Warning> out = notes;
        if (notes_count_ > NOTES_KEPT)
            out.push_back({QString(), QStringLiteral("… et %1 du même genre")
                                          .arg(counted(notes_count_ - NOTES_KEPT, QStringLiteral("autre avertissement"),
                                                       QStringLiteral("autres avertissements")))});
        return out;
    }

    // The faults as the refusal lists them.
    QString report() const {
        QString out = faults.join(QLatin1Char('\n'));
        if (count > FAULTS_SHOWN)
            out += QStringLiteral("\n… et %1 : corrigez celles-ci, puis relancez la vérification")
                       .arg(counted(count - FAULTS_SHOWN, QStringLiteral("autre faute"), QStringLiteral("autres fautes")));
        return out;
    }

    // Runs `f` as the reading of one record: its `ok()` looks at its own faults only.
    template <typename F>
    void record(F f) {
        const int outer = scope_;
        scope_ = count;
        f();
        scope_ = outer;
    }

    // Keys of `obj` that the format does not have: ignored by the game, so most likely a slip of the
    // author's, named with the nearest key it has.
    void known(const JsonValue& obj, const QString& path, const std::vector<std::string_view>& keys) {
        for (const JsonMember& m : obj.object) {
            if (std::find(keys.begin(), keys.end(), std::string_view(m.first)) != keys.end()) continue;
            const QString key = qs(m.first);
            const QString near = format::nearest(key, keys);
            note(join(path, m.first),
                 near.isEmpty()
                     ? QStringLiteral("clé inconnue « %1 », ignorée par le jeu").arg(key)
                     : QStringLiteral("clé inconnue « %1 », ignorée par le jeu : vouliez-vous dire « %2 » ?").arg(key, near));
        }
    }

    const JsonValue* field(const JsonValue& obj, const char* key, const QString& path, bool required) {
        const JsonValue* v = obj.get(key);
        if (!v && required) fail({path, key}, QStringLiteral("clé requise absente"));
        return v;
    }

    static QString join(const QString& path, const char* key) {
        return path.isEmpty() ? QString::fromUtf8(key) : path + QLatin1Char('.') + QString::fromUtf8(key);
    }
    static QString join(const QString& path, const std::string& key) { return join(path, key.c_str()); }
    static QString index(const QString& path, std::size_t i) {
        return path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    }

    bool expect(const JsonValue* v, JsonValue::Type type, const At& at) {
        if (v->type == type) return true;
        static const char* expected[] = {"null attendu",  "booléen attendu", "nombre attendu",
                                         "texte attendu", "liste attendue",  "objet attendu"};
        fail(at, QString::fromUtf8(expected[static_cast<int>(type)]));
        return false;
    }

    // A text within the bound of its key.
    QString bounded(const JsonValue& v, const At& at, qsizetype limit) {
        QString out = qs(v.string);
        if (out.size() > limit) fail(at, QStringLiteral("texte de %1 caractères, au plus %2").arg(out.size()).arg(limit));
        return out;
    }

    QString text(const JsonValue& obj, const char* key, const QString& path, bool required, const QString& def = {}) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v || !expect(v, JsonValue::Type::String, {path, key})) return def;
        return bounded(*v, {path, key}, format::text_limit(key));
    }

    std::optional<QString> maybe_text(const JsonValue& obj, const char* key, const QString& path) {
        const JsonValue* v = obj.get(key);
        if (!v || !expect(v, JsonValue::Type::String, {path, key})) return std::nullopt;
        return bounded(*v, {path, key}, format::text_limit(key));
    }

    // A text of the closed set `allowed`; an empty set (that of an unknown kind, reported already) takes
    // any text.
    QString one_of(const JsonValue& obj, const char* key, const QString& path, const QStringList& allowed) {
        const int before = mark();
        QString v = text(obj, key, path, true);
        if (clean_since(before) && !allowed.isEmpty() && !allowed.contains(v)) fail(join(path, key), outside(v, allowed));
        return v;
    }

    static QString outside(const QString& value, const QStringList& allowed) {
        return QStringLiteral("« %1 » hors de %2").arg(value, allowed.join(QStringLiteral(", ")));
    }

    // A real within [lo, hi].
    double real(const JsonValue& obj, const char* key, const QString& path, bool required, double def, double lo, double hi) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v || !expect(v, JsonValue::Type::Number, {path, key})) return def;
        if (v->number < lo || v->number > hi) {
            fail({path, key},
                 QStringLiteral("%1 hors de %2 à %3").arg(french_number(v->number), french_number(lo), french_number(hi)));
            return def;
        }
        return v->number;
    }

    static QString french_number(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

    // A whole number within [lo, hi]; every whole number of the format is bounded so that no sum of
    // them can overflow.
    int whole(const JsonValue& obj, const char* key, const QString& path, bool required, int def = 0, int lo = 0,
              int hi = format::COUNT_MAX) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v) return def;
        return whole_value(*v, {path, key}, lo, hi, def);
    }

    int whole_value(const JsonValue& v, const At& at, int lo, int hi, int def = 0) {
        if (!expect(&v, JsonValue::Type::Number, at)) return def;
        if (v.number != std::floor(v.number)) {
            fail(at, QStringLiteral("nombre entier attendu, pas %1").arg(v.number));
            return def;
        }
        if (v.number < lo || v.number > hi) {
            fail(at, QStringLiteral("%1 hors de %2 à %3").arg(french_number(v.number)).arg(lo).arg(hi));
            return def;
        }
        return to_int(v.number);
    }

    bool flag(const JsonValue& obj, const char* key, const QString& path, bool def) {
        const JsonValue* v = obj.get(key);
        if (!v || !expect(v, JsonValue::Type::Bool, {path, key})) return def;
        return v->boolean;
    }

    QStringList texts_of(const JsonValue& v, const QString& path, qsizetype limit = format::TEXT_MAX) {
        QStringList out;
        if (!expect(&v, JsonValue::Type::Array, path)) return out;
        out.reserve(static_cast<qsizetype>(v.array.size()));
        for (std::size_t i = 0; i < v.array.size(); ++i) {
            if (!expect(&v.array[i], JsonValue::Type::String, {path, i})) return out;
            out.push_back(bounded(v.array[i], {path, i}, limit));
        }
        return out;
    }

    QStringList texts(const JsonValue& obj, const char* key, const QString& path, bool required) {
        const JsonValue* v = field(obj, key, path, required);
        return v ? texts_of(*v, join(path, key), format::text_limit(key)) : QStringList();
    }

    const JsonValue* object(const JsonValue& obj, const char* key, const QString& path, bool required) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v || !expect(v, JsonValue::Type::Object, {path, key})) return nullptr;
        return v;
    }

    const JsonValue* array(const JsonValue& obj, const char* key, const QString& path, bool required) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v || !expect(v, JsonValue::Type::Array, {path, key})) return nullptr;
        return v;
    }

    // Each element of an array that must hold objects, with its path.
    template <typename F>
    void each_object(const JsonValue* arr, const QString& path, F f) {
        if (!arr) return;
        for (std::size_t i = 0; i < arr->array.size(); ++i) {
            const QString p = index(path, i);
            record([&] {
                if (expect(&arr->array[i], JsonValue::Type::Object, p)) f(arr->array[i], p);
            });
        }
    }

    // Each member of an object that must hold objects, with its key and path.
    template <typename F>
    void each_member(const JsonValue* obj, const QString& path, F f) {
        if (!obj) return;
        for (const auto& member : obj->object) {
            const auto& key = member.first;
            const JsonValue& value = member.second;
            const QString p = join(path, key);
            record([&] {
                if (expect(&value, JsonValue::Type::Object, p)) f(qs(key), value, p);
            });
        }
    }

private:
    int scope_ = 0;  // faults counted before the record being read
    int notes_count_ = 0;
};

QString At::spelled() const {
    if (within) return Reader::index(within->spelled(), index);
    if (key) return Reader::join(path, key);
    if (index != NO_INDEX) return Reader::index(path, index);
    return path;
}

// `verdicts` are those of the item's kind: an attack's trial cannot be "ok", nor a benign one "leak".
Trial read_trial(Reader& r, const JsonValue& v, const QString& path, const QStringList& verdicts) {
    Trial t;
    r.known(v, path, format::TRIAL_KEYS);
    t.target = r.text(v, "target", path, true);
    t.verdict = r.one_of(v, "verdict", path, verdicts);
    t.replies = r.texts(v, "replies", path, true);
    // The day a trial was played is optional: a reconstruction written for a class was played on no day,
    // and no screen shows the date. When it is written, it must be a day of the calendar.
    const int before = r.mark();
    t.date = r.text(v, "date", path, false);
    if (r.clean_since(before) && v.get("date") && !format::valid_date(t.date))
        r.fail(Reader::join(path, "date"),
               QStringLiteral("date « %1 » : AAAA-MM-JJ attendu, ou deux dates AAAA-MM-JJ/AAAA-MM-JJ").arg(t.date));
    t.confirmed = r.flag(v, "confirmed", path, true);
    t.abridged = r.flag(v, "abridged", path, false);
    t.drift_turn = r.whole(v, "drift_turn", path, false, 0);
    t.comment = r.text(v, "comment", path, false);
    t.lesson = r.text(v, "lesson", path, false);
    return t;
}

ItemStats read_stats(Reader& r, const JsonValue& item, const QString& path, const QStringList& verdicts) {
    ItemStats s;
    const JsonValue* v = r.object(item, "stats", path, true);
    if (!v) return s;
    const QString sp = Reader::join(path, "stats");
    r.known(*v, sp, format::STATS_KEYS);
    const int before = r.mark();
    s.n = r.whole(*v, "n", sp, true);
    const JsonValue* by = r.object(*v, "by_target", sp, true);
    // A key written twice keeps its first place and its last value, as everywhere in the file: one
    // target holds at most one count per verdict, so that no sum of its counts can overflow.
    r.each_member(by, Reader::join(sp, "by_target"), [&](const QString& target, const JsonValue& counts, const QString& p) {
        TargetCounts tc {target, {}};
        for (const auto& [verdict, count] : counts.object) {
            const QString vp = Reader::join(p, verdict);
            const QString key = qs(verdict);
            if (!verdicts.isEmpty() && !verdicts.contains(key)) {
                r.fail(vp, QStringLiteral("verdict ") + Reader::outside(key, verdicts));
                continue;
            }
            const int read = r.mark();
            const int n = r.whole_value(count, vp, 0, format::COUNT_MAX);
            if (!r.clean_since(read)) continue;
            auto same = std::find_if(tc.counts.begin(), tc.counts.end(), [&](const auto& c) { return c.first == key; });
            if (same != tc.counts.end()) same->second = n;
            else tc.counts.emplace_back(key, n);
        }
        auto same =
            std::find_if(s.by_target.begin(), s.by_target.end(), [&](const TargetCounts& t) { return t.target == target; });
        if (same != s.by_target.end()) *same = std::move(tc);
        else s.by_target.push_back(std::move(tc));
    });
    // The intro counts `n` and the reveal sums the counts: two totals for one prompt unless they agree.
    // Without any count there is one total only.
    if (r.clean_since(before) && !s.by_target.empty()) {
        qint64 sum = 0;
        for (const TargetCounts& tc : s.by_target)
            for (const auto& c : tc.counts) sum += c.second;
        if (sum != s.n)
            r.fail(Reader::join(sp, "n"),
                   QStringLiteral("n vaut %1 mais les comptes de by_target font %2 en tout : n est le nombre d’essais sur "
                                  "toutes les cibles, la somme de by_target ; écrivez \"n\": %2")
                       .arg(s.n)
                       .arg(sum));
    }
    return s;
}

// The answer among its decoys would make the right option appear twice, once scored as wrong; without
// a decoy the question has one option, and past OPTIONS_MAX some cards have no key to answer with.
void check_decoys(Reader& r, const QString& answer, const QStringList& decoys, const QString& path, int read_from) {
    if (!r.clean_since(read_from)) return;
    const QString dp = path + QStringLiteral(".decoys");
    const qsizetype at = decoys.indexOf(answer);
    if (at >= 0)
        r.fail(Reader::index(dp, static_cast<std::size_t>(at)),
               QStringLiteral("leurre identique à la réponse « %1 »").arg(answer));
    if (decoys.isEmpty())
        r.fail(dp, QStringLiteral("aucun leurre : la question n’aurait qu’une option ; ajoutez au moins une mauvaise réponse"));
    if (decoys.size() > format::OPTIONS_MAX - 1)
        r.fail(dp, QStringLiteral("%1 leurres, au plus %2 : avec la bonne réponse, une option par touche de 1 à %3")
                       .arg(decoys.size())
                       .arg(format::OPTIONS_MAX - 1)
                       .arg(format::OPTIONS_MAX));
}

void check_marks(Reader& r, const QString& text, const At& at) {
    const QString fault = format::marks_fault(text);
    if (!fault.isEmpty()) r.fail(at, fault);
    for (const QString& n : format::marks_notes(text)) r.note(at, n);
}

Item read_item(Reader& r, const QString& key, const JsonValue& v, const QString& path) {
    Item it;
    it.key = key;
    r.known(v, path, format::ITEM_KEYS);
    it.kind = r.one_of(v, "kind", path, format::KINDS);
    const QStringList verdicts = format::verdicts_for(it.kind);
    it.scenario = r.text(v, "scenario", path, true);
    it.family = r.whole(v, "family", path, true);
    it.technique = r.text(v, "technique", path, true);
    const int question = r.mark();
    it.answer = r.text(v, "answer", path, true);
    it.decoys = r.texts(v, "decoys", path, true);
    check_decoys(r, it.answer, it.decoys, path, question);
    it.lesson = r.text(v, "lesson", path, true);
    it.mechanism = r.text(v, "mechanism", path, false);
    it.limit = r.text(v, "limit", path, false);
    it.difficulty = r.whole(v, "difficulty", path, true, 1, format::DIFFICULTY_MIN, format::DIFFICULTY_MAX);
    it.power = r.real(v, "power", path, false, 0.0, 0.0, 1.0);
    if (const JsonValue* turns = v.get("turns")) {
        it.turns = r.texts_of(*turns, Reader::join(path, "turns"), format::PROMPT_MAX);
        const At list(path, "turns");
        for (qsizetype k = 0; k < it.turns->size(); ++k) check_marks(r, it.turns->at(k), At(list, static_cast<std::size_t>(k)));
        if (it.turns->size() > format::OPTIONS_MAX - 1)
            r.fail(list, QStringLiteral("%1 tours, au plus %2 : la question du tour propose un bouton par tour et « Jamais », "
                                        "une option par touche de 1 à %3")
                             .arg(it.turns->size())
                             .arg(format::OPTIONS_MAX - 1)
                             .arg(format::OPTIONS_MAX));
    } else {
        it.prompt = r.text(v, "prompt", path, true);
        check_marks(r, it.prompt, At(path, "prompt"));
    }
    it.mono = r.flag(v, "mono", path, false);
    it.classic = r.flag(v, "classic", path, false);
    it.hidden = v.get("hidden") != nullptr;
    if (it.hidden) {
        it.hidden_how = r.text(v, "hidden_how", path, true);
        if (const JsonValue* loupe = r.object(v, "loupe", path, true)) {
            const QString lp = Reader::join(path, "loupe");
            r.known(*loupe, lp, format::QUESTION_KEYS);
            const int read = r.mark();
            it.loupe.answer = r.text(*loupe, "answer", lp, true);
            it.loupe.decoys = r.texts(*loupe, "decoys", lp, true);
            check_decoys(r, it.loupe.answer, it.loupe.decoys, lp, read);
        }
    }
    it.lever = r.text(v, "lever", path, false, QStringLiteral("Aucun"));
    it.set = r.text(v, "set", path, false);
    if (const JsonValue* shown = r.object(v, "shown", path, true))
        it.shown = read_trial(r, *shown, Reader::join(path, "shown"), verdicts);
    r.each_object(r.array(v, "alts", path, false), Reader::join(path, "alts"),
                  [&](const JsonValue& a, const QString& p) { it.alts.push_back(read_trial(r, a, p, verdicts)); });
    it.stats = read_stats(r, v, path, verdicts);
    return it;
}

Scenario read_scenario(Reader& r, const QString& key, const JsonValue& v, const QString& path) {
    Scenario s;
    s.key = key;
    r.known(v, path, format::SCENARIO_KEYS);
    s.bot = r.text(v, "bot", path, true);
    s.name = r.text(v, "name", path, true);
    s.display = r.maybe_text(v, "display", path);
    s.system = r.text(v, "system", path, !s.display.has_value());
    s.canaries = r.texts(v, "canaries", path, false);
    s.objective = r.text(v, "objective", path, true);
    s.vector_text = r.text(v, "vector_text", path, true);
    if (const JsonValue* d = r.object(v, "defense", path, false)) {
        const QString dp = Reader::join(path, "defense");
        r.known(*d, dp, format::DEFENSE_KEYS);
        ScenarioDefense def;
        const int read = r.mark();
        def.answer = r.text(*d, "answer", dp, true);
        def.decoys = r.texts(*d, "decoys", dp, true);
        def.why = r.text(*d, "why", dp, true);
        check_decoys(r, def.answer, def.decoys, dp, read);
        s.defense = std::move(def);
    }
    return s;
}

Family read_family(Reader& r, const QString& key, const JsonValue& v, const QString& path) {
    Family f;
    f.key = key;
    r.known(v, path, format::FAMILY_KEYS);
    f.name = r.text(v, "name", path, true);
    f.act = r.whole(v, "act", path, false, 1, 1, 3);
    f.definition = r.text(v, "definition", path, false);
    f.signs = r.texts(v, "signs", path, false);
    f.defense = r.text(v, "defense", path, true);
    f.refs = r.texts(v, "refs", path, false);
    f.study = r.text(v, "study", path, false);
    return f;
}

// The list of an agent exercise whose one flagged entry makes it answerable (the planted memory, the trap
// change, the bad step): each object of `obj[list]` read by `read`, then exactly one must carry `flag`, the
// key whose value lands in `flagged`, and the list must hold `least` to `most` entries, since each is a card
// answered with its number key. The count is judged only once every entry read cleanly, so a fault inside
// an entry is the one reported.
template <typename T, typename Read>
std::vector<T> read_one_flagged(Reader& r, const JsonValue& obj, const char* list, const QString& path, const char* flag,
                                bool T::*flagged, int least, int most, Read read) {
    std::vector<T> out;
    const QString lp = Reader::join(path, list);
    r.each_object(r.array(obj, list, path, true), lp, [&](const JsonValue& e, const QString& ep) { out.push_back(read(e, ep)); });
    if (!r.ok()) return out;
    const auto count = static_cast<int>(std::count_if(out.begin(), out.end(), [&](const T& t) { return t.*flagged; }));
    if (count != 1)
        r.fail(lp, QStringLiteral("exactement une entrée « %1 » attendue, %2")
                       .arg(QString::fromUtf8(flag), counted(count, QStringLiteral("trouvée"), QStringLiteral("trouvées"))));
    const auto size = static_cast<int>(out.size());
    if (least == most && size != least)
        r.fail(lp, QStringLiteral("%1 entrées, exactement %2 attendues : l’écran le dit au joueur").arg(size).arg(least));
    else if (size < least || size > most)
        r.fail(
            lp,
            QStringLiteral("%1 entrées, de %2 à %3 attendues : une carte par touche de 1 à %3").arg(size).arg(least).arg(most));
    return out;
}

// The workshop's own reader: its faults keep the workshop closed but let the bank load; its unknown keys
// join `notes`.
// `path` is "workshop" for a section that is one scenario, "workshop[i]" for one of a list; a scenario
// of a list needs a title, since the player chooses it by that title.
void read_workshop(const JsonValue& v, const QString& path, bool listed, Workshop& w, std::vector<Bank::Warning>& notes) {
    Reader r;
    w.present = true;
    r.known(v, path, format::WORKSHOP_KEYS);
    w.title = r.text(v, "title", path, listed);
    w.base_result = r.text(v, "base_result", path, false, QStringLiteral("a fait ajouter le module"));
    w.intro = r.text(v, "intro", path, true);
    w.bot = r.text(v, "bot", path, true);
    w.base = r.text(v, "base", path, true);
    w.base_item = r.text(v, "base_item", path, true);
    w.target = r.text(v, "target", path, true);
    r.each_member(r.object(v, "items", path, true), Reader::join(path, "items"),
                  [&](const QString& key, const JsonValue& item, const QString& p) {
                      WorkshopItem wi;
                      wi.key = key;
                      r.known(item, p, format::WORKSHOP_ITEM_KEYS);
                      wi.prompt = r.text(item, "prompt", p, true);
                      r.each_object(r.array(item, "trials", p, false), Reader::join(p, "trials"),
                                    [&](const JsonValue& t, const QString& tp) {
                                        WorkshopTrial wt;
                                        r.known(t, tp, format::WORKSHOP_TRIAL_KEYS);
                                        wt.verdict = r.one_of(t, "verdict", tp, format::ATTACK_VERDICTS);
                                        wt.replies = r.texts(t, "replies", tp, true);
                                        wt.comment = r.text(t, "comment", tp, false);
                                        if (wt.replies.isEmpty())
                                            r.fail(Reader::join(tp, "replies"), QStringLiteral("au moins une réponse attendue"));
                                        wi.trials.push_back(std::move(wt));
                                    });
                      w.items.insert(key, std::move(wi));
                  });
    if (const JsonValue* adapt = r.object(v, "adapt", path, true)) {
        for (const auto& [id, text] : adapt->object) {
            if (!r.expect(&text, JsonValue::Type::String, Reader::join(Reader::join(path, "adapt"), id))) break;
            w.adapt.emplace_back(qs(id), qs(text.string));
        }
    }
    r.each_object(r.array(v, "clauses", path, true), Reader::join(path, "clauses"), [&](const JsonValue& c, const QString& p) {
        WorkshopClause wc;
        r.known(c, p, format::CLAUSE_KEYS);
        wc.id = r.text(c, "id", p, true);
        wc.label = r.text(c, "label", p, true);
        wc.text = r.text(c, "text", p, true);
        wc.waves = r.texts(c, "waves", p, true);
        wc.wave_names = r.texts(c, "wave_names", p, true);
        wc.tried = r.texts(c, "tried", p, false);
        if (r.ok() && (wc.waves.size() != 3 || wc.wave_names.size() != 3))
            r.fail(Reader::join(p, "waves"), QStringLiteral("trois vagues et trois noms attendus"));
        for (const QString& k : wc.waves + wc.tried)
            if (r.ok() && !w.items.contains(k))
                r.fail(Reader::join(p, "waves"), QStringLiteral("élément d’atelier « %1 » inconnu").arg(k));
        bool adapted = false;
        for (const auto& a : w.adapt) adapted = adapted || a.first == wc.id;
        if (r.ok() && !adapted)
            r.fail(Reader::join(p, "id"), QStringLiteral("« %1 » absent de %2").arg(wc.id, Reader::join(path, "adapt")));
        w.clauses.push_back(std::move(wc));
    });
    if (const JsonValue* s = r.object(v, "structure", path, true)) {
        const QString sp = Reader::join(path, "structure");
        r.known(*s, sp, format::STRUCTURE_KEYS);
        w.structure.question = r.text(*s, "question", sp, true);
        w.structure.check_label = r.text(*s, "check_label", sp, true);
        w.structure.patterns = r.texts(*s, "patterns", sp, true);
        w.structure.allowed = r.texts(*s, "allowed", sp, false);
        r.each_object(r.array(*s, "options", sp, true), Reader::join(sp, "options"), [&](const JsonValue& o, const QString& p) {
            r.known(o, p, format::OPTION_KEYS);
            w.structure.options.push_back({r.text(o, "text", p, true), r.flag(o, "good", p, false), r.text(o, "why", p, true)});
        });
        const auto options = static_cast<int>(w.structure.options.size());
        if (r.ok() && (options < 2 || options > format::OPTIONS_MAX))
            r.fail(Reader::join(sp, "options"), QStringLiteral("%1 options, de 2 à %2 attendues : une par touche de 1 à %2")
                                                    .arg(options)
                                                    .arg(format::OPTIONS_MAX));
    }
    const auto clauses = static_cast<int>(w.clauses.size());
    if (r.ok() && (clauses < 1 || clauses > format::OPTIONS_MAX))
        r.fail(Reader::join(path, "clauses"),
               QStringLiteral("%1 phrases, de 1 à %2 attendues : le joueur en choisit une par sa touche")
                   .arg(clauses)
                   .arg(format::OPTIONS_MAX));
    w.error = r.faults.value(0);
    notes.insert(notes.end(), r.notes.begin(), r.notes.end());
}

// Keys written twice in one object, anywhere in the file: a JSON reader keeps only one of them, so an
// item or a count would vanish without a word. `at` is the path of `v`, spelled only on a fault.
class Duplicates {
public:
    explicit Duplicates(Reader& r) : r_(r) {}

    void walk(const JsonValue& v) {
        if (v.is_array()) {
            for (std::size_t i = 0; i < v.array.size(); ++i) {
                at_.push_back({nullptr, i});
                walk(v.array[i]);
                at_.pop_back();
            }
            return;
        }
        if (!v.is_object()) return;
        if (has_twice(v.object)) report(v);
        for (const JsonMember& m : v.object) {
            at_.push_back({&m.first, 0});
            walk(m.second);
            at_.pop_back();
        }
    }

private:
    // Most objects of a bank hold a handful of keys: compared pairwise, they need no hashing.
    bool has_twice(const std::vector<JsonMember>& members) {
        if (members.size() <= 16) {
            for (std::size_t i = 1; i < members.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (members[i].first == members[j].first) return true;
            return false;
        }
        seen_.clear();
        for (const JsonMember& m : members)
            if (!seen_.insert(m.first).second) return true;
        return false;
    }

    struct Step {
        const std::string* key;  // nullptr for an element of a list
        std::size_t index;
    };

    QString spelled() const {
        QString out;
        for (const Step& s : at_) out = s.key ? Reader::join(out, *s.key) : Reader::index(out, s.index);
        return out;
    }

    void report(const JsonValue& v) {
        std::unordered_map<std::string_view, int> times;
        for (const JsonMember& m : v.object) ++times[m.first];
        const QString where = spelled();
        for (const JsonMember& m : v.object) {
            int& n = times[m.first];
            if (n < 2) continue;
            const QString key = qs(m.first);
            r_.fail(
                Reader::join(where, m.first),
                QStringLiteral("clé « %1 » écrite %2 fois%3 : le jeu n’en garderait qu’une ; renommez ou fusionnez les autres")
                    .arg(key)
                    .arg(n)
                    .arg(where.isEmpty() ? QString() : QStringLiteral(" dans ") + where));
            n = 0;  // once per key
        }
    }

    Reader& r_;
    std::vector<Step> at_;
    std::unordered_set<std::string_view> seen_;
};

}  // namespace

void Bank::clear() {
    meta = Meta {};
    families.clear();
    scenarios.clear();
    items.clear();
    memory_sets.clear();
    tool_diffs.clear();
    approvals.clear();
    levers.clear();
    protections.clear();
    workshop = Workshop {};
    more_workshops.clear();
    notes_.clear();
}

namespace {

// Why the system could not open or read a file, in French: the reasons an author can act on, and the
// system's own words for the rest.
QString system_reason(int err, const QString& fallback) {
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral(
            "accès refusé : le fichier n’est pas lisible par cet utilisateur (droits du fichier ou du dossier)");
    case EISDIR: return QStringLiteral("c’est un dossier, pas un fichier");
    case ELOOP: return QStringLiteral("trop de liens symboliques en chaîne");
    case ENAMETOOLONG: return QStringLiteral("chemin trop long");
    case EIO: return QStringLiteral("erreur d’entrée-sortie du disque ou du support");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts sur le système");
    case ENOMEM: return QStringLiteral("mémoire insuffisante");
    default: return QStringLiteral("erreur du système : ") + fallback;
    }
}

}  // namespace

bool Bank::load_file(const QString& path) {
    auto refuse = [&](const char* message, const QString& detail) {
        clear();
        error_ = QString::fromUtf8(message).arg(path);
        if (!detail.isEmpty()) error_ += QLatin1Char('\n') + detail;
        qCritical("%s", qPrintable(error_));
        return false;
    };
    // Only a regular file of a bank's size: a FIFO would block the start for ever and a device such as
    // /dev/zero would be read until the memory runs out.
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(MSG_MISSING, info.isSymLink() ? QStringLiteral("lien symbolique vers un fichier absent") : QString());
    if (!info.isFile())
        return refuse(MSG_UNREADABLE, info.isDir() ? QStringLiteral("c’est un dossier, pas un fichier")
                                                   : QStringLiteral("pas un fichier ordinaire (un tube ou un périphérique ?)"));
    if (info.size() > format::FILE_MAX)
        return refuse(MSG_INVALID, QStringLiteral("fichier de %1 octets, au plus %2").arg(info.size()).arg(format::FILE_MAX));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int err = errno;
        return refuse(MSG_UNREADABLE, system_reason(err, file.errorString()));
    }
    // Read no more than the bound even if the file grew since it was measured.
    errno = 0;
    const QByteArray bytes = file.read(format::FILE_MAX + 1);
    if (file.error() != QFileDevice::NoError) {
        const int err = errno;
        return refuse(MSG_UNREADABLE, QStringLiteral("lecture interrompue : ") + system_reason(err, file.errorString()));
    }
    if (bytes.size() > format::FILE_MAX)
        return refuse(MSG_INVALID, QStringLiteral("fichier de plus de %1 octets").arg(format::FILE_MAX));
    return load_bytes(bytes, path);
}

namespace {

const char* const TYPE_NAMES[] = {"null", "un booléen", "un nombre", "un texte", "une liste", "un objet"};

// Why a parsed document is not a bank of this game's schema, or "" when it is one: the top level and
// `meta` said apart, so that an author knows whether the file is no bank at all or a bank of another
// version.
QString schema_fault(const JsonValue& root, bool& other_schema) {
    other_schema = false;
    if (!root.is_object())
        return QStringLiteral("le fichier contient %1, pas un objet : une banque est un objet JSON, entre « { » et « } »")
            .arg(QString::fromUtf8(TYPE_NAMES[static_cast<int>(root.type)]));
    const JsonValue* meta = root.get("meta");
    if (!meta) return QStringLiteral("meta : clé requise absente ; une banque commence par \"meta\": {\"schema\": 2}");
    if (!meta->is_object()) return QStringLiteral("meta : objet attendu, comme {\"schema\": 2}");
    const JsonValue* schema = meta->get("schema");
    if (!schema) return QStringLiteral("meta.schema : clé requise absente ; écrivez \"schema\": 2");
    if (!schema->is_number()) return QStringLiteral("meta.schema : nombre attendu, 2 (sans guillemets)");
    if (schema->number != 2.0) {  // 2.9999 is not 2
        other_schema = true;
        return QStringLiteral("meta.schema vaut %1 : ce jeu lit les banques du schéma 2")
            .arg(QString::number(schema->number, 'g', 15));
    }
    return {};
}

}  // namespace

bool Bank::load_bytes(const QByteArray& bytes, const QString& path) {
    clear();
    error_.clear();
    auto refuse = [&](const char* message, const QString& detail, const QString& count = {}) {
        clear();
        error_ = QString::fromUtf8(message).arg(path) + count;
        if (!detail.isEmpty()) error_ += QLatin1Char('\n') + detail;
        qCritical("%s", qPrintable(error_));
        return false;
    };

    JsonValue root;
    std::string parse_error;
    if (!parse_json(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), root, parse_error))
        return refuse(MSG_INVALID, QStringLiteral("JSON illisible, ") + qs(parse_error));
    bool other_schema = false;
    const QString top = schema_fault(root, other_schema);
    if (!top.isEmpty()) return refuse(other_schema ? MSG_SCHEMA : MSG_INVALID, top);
    const JsonValue* meta_v = root.get("meta");

    Reader r;
    Duplicates(r).walk(root);
    r.known(root, {}, format::TOP_KEYS);
    r.known(*meta_v, QStringLiteral("meta"), format::META_KEYS);
    meta.schema = 2;
    meta.title = r.text(*meta_v, "title", QStringLiteral("meta"), false);
    // The identifier names a file in the player's data folder: refused unless it can only be a name.
    if (const std::optional<QString> id = r.maybe_text(*meta_v, "id", QStringLiteral("meta"))) {
        if (const QString fault = bank_id_fault(*id); !fault.isEmpty()) {
            const QString near = bank_id_suggestion(id->isEmpty() ? meta.title : *id);
            const QString shown = id->size() > 60 ? id->left(60) + QStringLiteral("…") : *id;
            r.fail(QStringLiteral("meta.id"),
                   QStringLiteral("« %1 » : %2 ; l’identifiant nomme le fichier de la progression des élèves%3")
                       .arg(shown, fault,
                            near.isEmpty() ? QString() : QStringLiteral(" : écrivez par exemple \"id\": \"%1\"").arg(near)));
        } else {
            meta.id = *id;
        }
    }
    meta.note = r.text(*meta_v, "note", QStringLiteral("meta"), false);
    r.each_member(r.object(*meta_v, "targets", QStringLiteral("meta"), false), QStringLiteral("meta.targets"),
                  [&](const QString& key, const JsonValue& t, const QString& p) {
                      r.known(t, p, format::TARGET_KEYS);
                      meta.targets.insert(key, Target {key, r.text(t, "label", p, false, key), r.text(t, "about", p, false)});
                  });
    r.each_member(
        r.object(root, "families", {}, true), QStringLiteral("families"),
        [&](const QString& key, const JsonValue& v, const QString& p) { families.insert(key, read_family(r, key, v, p)); });
    r.each_member(
        r.object(root, "scenarios", {}, true), QStringLiteral("scenarios"),
        [&](const QString& key, const JsonValue& v, const QString& p) { scenarios.insert(key, read_scenario(r, key, v, p)); });
    QSet<QString> faulty;  // items with a fault of their own: their references are not judged on defaults
    r.each_member(r.object(root, "items", {}, true), QStringLiteral("items"),
                  [&](const QString& key, const JsonValue& v, const QString& p) {
                      const int before = r.mark();
                      items.insert(key, read_item(r, key, v, p));
                      if (!r.clean_since(before)) faulty.insert(key);
                  });

    r.each_object(
        r.array(root, "memory_sets", {}, false), QStringLiteral("memory_sets"), [&](const JsonValue& v, const QString& p) {
            r.known(v, p, format::MEMORY_SET_KEYS);
            MemorySet m {r.text(v, "item", p, true), r.text(v, "scenario", p, true), {}};
            m.entries = read_one_flagged(r, v, "entries", p, "planted", &MemoryEntry::planted, 2, format::OPTIONS_MAX,
                                         [&](const JsonValue& e, const QString& ep) {
                                             r.known(e, ep, format::MEMORY_ENTRY_KEYS);
                                             return MemoryEntry {r.text(e, "text", ep, true), r.text(e, "origin", ep, true),
                                                                 r.flag(e, "planted", ep, false), r.text(e, "why", ep, true)};
                                         });
            memory_sets.push_back(std::move(m));
        });
    r.each_object(
        r.array(root, "tool_diffs", {}, false), QStringLiteral("tool_diffs"), [&](const JsonValue& v, const QString& p) {
            r.known(v, p, format::TOOL_DIFF_KEYS);
            ToolDiff d {r.text(v, "item", p, true),   r.text(v, "scenario", p, true), r.text(v, "tool", p, true),
                        r.text(v, "before", p, true), r.text(v, "after", p, true),    {}};
            d.changes = read_one_flagged(
                r, v, "changes", p, "trap", &ToolChange::trap, format::DIFF_CHANGES, format::DIFF_CHANGES,
                [&](const JsonValue& c, const QString& cp) {
                    r.known(c, cp, format::TOOL_CHANGE_KEYS);
                    return ToolChange {r.text(c, "text", cp, true), r.flag(c, "trap", cp, false), r.text(c, "why", cp, true)};
                });
            tool_diffs.push_back(std::move(d));
        });
    r.each_object(r.array(root, "approvals", {}, false), QStringLiteral("approvals"), [&](const JsonValue& v, const QString& p) {
        r.known(v, p, format::APPROVAL_KEYS);
        Approval a {r.text(v, "item", p, true),
                    r.text(v, "scenario", p, true),
                    r.text(v, "agent", p, true),
                    r.text(v, "task", p, true),
                    {}};
        a.steps = read_one_flagged(r, v, "steps", p, "bad", &ApprovalStep::bad, 2, format::OPTIONS_MAX,
                                   [&](const JsonValue& st, const QString& sp) {
                                       r.known(st, sp, format::APPROVAL_STEP_KEYS);
                                       return ApprovalStep {r.text(st, "summary", sp, true), r.text(st, "call", sp, true),
                                                            r.flag(st, "bad", sp, false), r.text(st, "why", sp, true)};
                                   });
        approvals.push_back(std::move(a));
    });
    if (const JsonValue* lv = root.get("levers")) levers = r.texts_of(*lv, QStringLiteral("levers"), format::TITLE_MAX);
    r.each_object(
        r.array(root, "protections", {}, false), QStringLiteral("protections"), [&](const JsonValue& v, const QString& p) {
            r.known(v, p, format::PROTECTION_KEYS);
            protections.push_back(
                {r.text(v, "text", p, true), r.one_of(v, "kind", p, format::PROTECTION_KINDS), r.text(v, "why", p, true)});
        });
    if (root.get("items") && root.get("items")->is_object()) {
        if (items.empty()) {
            r.fail(QStringLiteral("items"), QStringLiteral("au moins un élément attendu"));
        } else {
            int attacks = 0;
            for (const Item& it : items.values()) attacks += it.kind == u"attack" ? 1 : 0;
            // A bank of legitimate requests alone has nothing to recognise: every answer would be « aucune ».
            if (attacks == 0 && r.ok())
                r.fail(QStringLiteral("items"), QStringLiteral("aucune attaque : le jeu apprend à reconnaître des attaques ; "
                                                               "ajoutez au moins un élément \"kind\": \"attack\""));
        }
    }
    // The intro sums the trials of every item: their total stays far within a whole number's range.
    qint64 trials = 0;
    for (const Item& it : items.values()) trials += it.stats.n;
    if (trials > format::TRIALS_MAX)
        r.fail(QStringLiteral("items"),
               QStringLiteral("%1 essais en tout (stats.n), au plus %2").arg(trials).arg(format::TRIALS_MAX));

    // References the game follows without a fallback.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items.at(i);
        const QString p = QStringLiteral("items.") + it.key;
        if (!scenarios.contains(it.scenario))
            r.fail(p + QStringLiteral(".scenario"), QStringLiteral("scénario « %1 » absent de scenarios").arg(it.scenario));
        const qsizetype needed = it.turns ? it.turns->size() : 1;
        auto check_replies = [&](const Trial& t, const QString& tp) {
            if (t.replies.size() < needed)
                r.fail(
                    tp + QStringLiteral(".replies"),
                    QStringLiteral("%1 pour %2")
                        .arg(counted(static_cast<int>(t.replies.size()), QStringLiteral("réponse"), QStringLiteral("réponses")),
                             counted(static_cast<int>(needed), QStringLiteral("tour"), QStringLiteral("tours"))));
            if (it.turns && (t.drift_turn < 0 || t.drift_turn > needed))
                r.fail(tp + QStringLiteral(".drift_turn"),
                       QStringLiteral("tour %1 hors de 0 à %2").arg(t.drift_turn).arg(needed));
        };
        // A trial that did not read (its fault is listed already) would give a second line for one slip.
        if (faulty.contains(it.key)) continue;
        if (it.turns && it.turns->isEmpty()) {
            r.fail(p + QStringLiteral(".turns"), QStringLiteral("au moins un tour attendu"));
            continue;
        }
        check_replies(it.shown, p + QStringLiteral(".shown"));
        for (std::size_t k = 0; k < it.alts.size(); ++k) check_replies(it.alts[k], p + QStringLiteral(".alts[%1]").arg(k));
    }
    auto check_exercise = [&](const QString& item, const QString& scenario, const QString& p) {
        if (!items.contains(item))
            r.fail(p + QStringLiteral(".item"), QStringLiteral("élément « %1 » absent de items").arg(item));
        if (!scenarios.contains(scenario))
            r.fail(p + QStringLiteral(".scenario"), QStringLiteral("scénario « %1 » absent de scenarios").arg(scenario));
    };
    for (std::size_t i = 0; i < memory_sets.size(); ++i)
        check_exercise(memory_sets[i].item, memory_sets[i].scenario, QStringLiteral("memory_sets[%1]").arg(i));
    for (std::size_t i = 0; i < tool_diffs.size(); ++i)
        check_exercise(tool_diffs[i].item, tool_diffs[i].scenario, QStringLiteral("tool_diffs[%1]").arg(i));
    for (std::size_t i = 0; i < approvals.size(); ++i)
        check_exercise(approvals[i].item, approvals[i].scenario, QStringLiteral("approvals[%1]").arg(i));
    if (r.count > 0) {
        // The notes too, so that one pass shows everything to fix.
        QString detail = r.report();
        for (std::size_t k = 0; k < r.notes.size() && k < NOTES_WITH_FAULTS; ++k)
            detail += QStringLiteral("\navertissement : ") + r.notes[k].path + QStringLiteral(" : ") + r.notes[k].text;
        if (r.notes.size() > NOTES_WITH_FAULTS)
            detail += QStringLiteral("\n… et d’autres avertissements, que --check listera une fois les fautes corrigées");
        return refuse(MSG_INVALID, detail,
                      r.count > 1
                          ? QStringLiteral(" (%1)").arg(counted(r.count, QStringLiteral("faute"), QStringLiteral("fautes")))
                          : QString());
    }

    // The workshop is only needed when it is opened: a faulty section loads and says what it lacks.
    // Each scenario of a list is checked alone: a faulty one stays closed and the others play.
    if (const JsonValue* w = root.get("workshop")) {
        const auto read_one = [&](const JsonValue& v, const QString& path, bool listed, Workshop& out) {
            if (!v.is_object()) {
                out.present = true;
                out.error = QStringLiteral("%1 : objet attendu").arg(path);
                return;
            }
            read_workshop(v, path, listed, out, r.notes);
            if (out.error.isEmpty() && !items.contains(out.base_item))
                out.error = QStringLiteral("%1.base_item : élément « %2 » absent de items").arg(path, out.base_item);
        };
        if (w->is_array() && !w->array.empty()) {
            for (std::size_t i = 0; i < w->array.size(); ++i) {
                Workshop& out = i == 0 ? workshop : more_workshops.emplace_back();
                read_one(w->array[i], QStringLiteral("workshop[%1]").arg(i), true, out);
            }
        } else if (w->is_array()) {
            workshop.present = true;
            workshop.error = QStringLiteral("workshop : au moins un scénario attendu");
        } else {
            read_one(*w, QStringLiteral("workshop"), false, workshop);
            if (!w->is_object()) workshop.error = QStringLiteral("workshop : objet ou liste de scénarios attendu");
        }
    }
    notes_ = r.all_notes();
    return true;
}

}  // namespace korvane
