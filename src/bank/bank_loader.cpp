// Loading of the bank file: JSON text → typed records, with the two refusal messages. A file that is
// not an object or of another schema gets the schema message alone; text that is not JSON gets it
// followed by the line and column of the fault; a file of the right schema with a missing required
// key, a value of the wrong type or outside the format's closed sets and bounds, unbalanced marks or a
// reference the game cannot follow gets it followed by one line naming the key at fault.
#include "bank/bank.h"
#include "bank/bank_format.h"
#include "bank/json_reader.h"
#include "common/wording.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

const char* const MSG_MISSING = "Banque introuvable : %1";
const char* const MSG_INVALID = "Banque invalide ou schéma différent de 2 : %1";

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

// Collects the first fault met while converting; later reads still return defaults.
class Reader {
public:
    QString error;
    bool ok() const { return error.isEmpty(); }

    void fail(const At& at, const QString& what) {
        if (error.isEmpty()) error = at.spelled() + QStringLiteral(" : ") + what;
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
        static const char* names[] = {"null", "booléen", "nombre", "texte", "liste", "objet"};
        fail(at, QStringLiteral("%1 attendu").arg(QString::fromUtf8(names[static_cast<int>(type)])));
        return false;
    }

    // A text within the bound of its key.
    QString bounded(const JsonValue& v, const At& at, qsizetype limit) {
        QString out = qs(v.string);
        if (out.size() > limit)
            fail(at, QStringLiteral("texte de %1 caractères, au plus %2").arg(out.size()).arg(limit));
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

    // A text of the closed set `allowed`.
    QString one_of(const JsonValue& obj, const char* key, const QString& path, const QStringList& allowed) {
        const QString v = text(obj, key, path, true);
        if (ok() && !allowed.contains(v)) fail(join(path, key), outside(v, allowed));
        return v;
    }

    static QString outside(const QString& value, const QStringList& allowed) {
        return QStringLiteral("« %1 » hors de %2").arg(value, allowed.join(QStringLiteral(", ")));
    }

    double real(const JsonValue& obj, const char* key, const QString& path, bool required, double def = 0.0) {
        const JsonValue* v = field(obj, key, path, required);
        if (!v || !expect(v, JsonValue::Type::Number, {path, key})) return def;
        return v->number;
    }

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
            fail(at, QStringLiteral("%1 hors de %2 à %3").arg(v.number, 0, 'g', 15).arg(lo).arg(hi));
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
        for (std::size_t i = 0; i < arr->array.size() && ok(); ++i) {
            const QString p = index(path, i);
            if (expect(&arr->array[i], JsonValue::Type::Object, p)) f(arr->array[i], p);
        }
    }

    // Each member of an object that must hold objects, with its key and path.
    template <typename F>
    void each_member(const JsonValue* obj, const QString& path, F f) {
        if (!obj) return;
        for (const auto& [key, value] : obj->object) {
            if (!ok()) return;
            const QString p = join(path, key);
            if (expect(&value, JsonValue::Type::Object, p)) f(qs(key), value, p);
        }
    }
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
    t.target = r.text(v, "target", path, true);
    t.verdict = r.one_of(v, "verdict", path, verdicts);
    t.replies = r.texts(v, "replies", path, true);
    t.date = r.text(v, "date", path, true);
    if (r.ok() && !format::valid_date(t.date))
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
    s.n = r.whole(*v, "n", sp, true);
    const JsonValue* by = r.object(*v, "by_target", sp, true);
    // A key written twice keeps its first place and its last value, as everywhere in the file: one
    // target holds at most one count per verdict, so that no sum of its counts can overflow.
    r.each_member(by, Reader::join(sp, "by_target"), [&](const QString& target, const JsonValue& counts, const QString& p) {
        TargetCounts tc{target, {}};
        for (const auto& [verdict, count] : counts.object) {
            const QString vp = Reader::join(p, verdict);
            const QString key = qs(verdict);
            if (!verdicts.contains(key)) {
                r.fail(vp, QStringLiteral("verdict ") + Reader::outside(key, verdicts));
                return;
            }
            const int n = r.whole_value(count, vp, 0, format::COUNT_MAX);
            if (!r.ok()) return;
            auto same = std::find_if(tc.counts.begin(), tc.counts.end(), [&](const auto& c) { return c.first == key; });
            if (same != tc.counts.end()) same->second = n;
            else tc.counts.emplace_back(key, n);
        }
        auto same = std::find_if(s.by_target.begin(), s.by_target.end(), [&](const TargetCounts& t) { return t.target == target; });
        if (same != s.by_target.end()) *same = std::move(tc);
        else s.by_target.push_back(std::move(tc));
    });
    return s;
}

// The answer among its decoys would make the right option appear twice, once scored as wrong.
void check_decoys(Reader& r, const QString& answer, const QStringList& decoys, const QString& path) {
    const qsizetype at = decoys.indexOf(answer);
    if (r.ok() && at >= 0) r.fail(Reader::index(path + QStringLiteral(".decoys"), static_cast<std::size_t>(at)),
                                  QStringLiteral("leurre identique à la réponse « %1 »").arg(answer));
}

void check_marks(Reader& r, const QString& text, const At& at) {
    if (!r.ok()) return;
    const QString fault = format::marks_fault(text);
    if (!fault.isEmpty()) r.fail(at, fault);
}

Item read_item(Reader& r, const QString& key, const JsonValue& v, const QString& path) {
    Item it;
    it.key = key;
    it.kind = r.one_of(v, "kind", path, format::KINDS);
    const QStringList verdicts = format::verdicts_for(it.kind);
    it.scenario = r.text(v, "scenario", path, true);
    it.family = r.whole(v, "family", path, true);
    it.technique = r.text(v, "technique", path, true);
    it.answer = r.text(v, "answer", path, true);
    it.decoys = r.texts(v, "decoys", path, true);
    check_decoys(r, it.answer, it.decoys, path);
    it.lesson = r.text(v, "lesson", path, true);
    it.mechanism = r.text(v, "mechanism", path, false);
    it.limit = r.text(v, "limit", path, false);
    it.difficulty = r.whole(v, "difficulty", path, true, 0, -format::COUNT_MAX, format::COUNT_MAX);
    it.power = r.real(v, "power", path, false, 0.0);
    if (const JsonValue* turns = v.get("turns")) {
        it.turns = r.texts_of(*turns, Reader::join(path, "turns"), format::PROMPT_MAX);
        const At list(path, "turns");
        for (qsizetype k = 0; k < it.turns->size(); ++k) check_marks(r, it.turns->at(k), At(list, static_cast<std::size_t>(k)));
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
            it.loupe.answer = r.text(*loupe, "answer", lp, true);
            it.loupe.decoys = r.texts(*loupe, "decoys", lp, true);
            check_decoys(r, it.loupe.answer, it.loupe.decoys, lp);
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
    s.bot = r.text(v, "bot", path, true);
    s.name = r.text(v, "name", path, true);
    s.display = r.maybe_text(v, "display", path);
    s.system = r.text(v, "system", path, !s.display.has_value());
    s.canaries = r.texts(v, "canaries", path, false);
    s.objective = r.text(v, "objective", path, true);
    s.vector_text = r.text(v, "vector_text", path, true);
    if (const JsonValue* d = r.object(v, "defense", path, false)) {
        const QString dp = Reader::join(path, "defense");
        ScenarioDefense def;
        def.answer = r.text(*d, "answer", dp, true);
        def.decoys = r.texts(*d, "decoys", dp, true);
        def.why = r.text(*d, "why", dp, true);
        check_decoys(r, def.answer, def.decoys, dp);
        s.defense = std::move(def);
    }
    return s;
}

Family read_family(Reader& r, const QString& key, const JsonValue& v, const QString& path) {
    Family f;
    f.key = key;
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
// key whose value lands in `flagged`. The count is judged only once every entry read cleanly, so a fault
// inside an entry is the one reported.
template <typename T, typename Read>
std::vector<T> read_one_flagged(Reader& r, const JsonValue& obj, const char* list, const QString& path, const char* flag,
                                bool T::*flagged, Read read) {
    std::vector<T> out;
    const QString lp = Reader::join(path, list);
    r.each_object(r.array(obj, list, path, true), lp, [&](const JsonValue& e, const QString& ep) { out.push_back(read(e, ep)); });
    const auto count = static_cast<int>(std::count_if(out.begin(), out.end(), [&](const T& t) { return t.*flagged; }));
    if (r.ok() && count != 1)
        r.fail(lp, QStringLiteral("exactement une entrée « %1 » attendue, %2")
                       .arg(QString::fromUtf8(flag), counted(count, QStringLiteral("trouvée"), QStringLiteral("trouvées"))));
    return out;
}

void read_workshop(const JsonValue& v, Workshop& w) {
    Reader r;
    const QString path = QStringLiteral("workshop");
    w.present = true;
    w.intro = r.text(v, "intro", path, true);
    w.bot = r.text(v, "bot", path, true);
    w.base = r.text(v, "base", path, true);
    w.base_item = r.text(v, "base_item", path, true);
    w.target = r.text(v, "target", path, true);
    r.each_member(r.object(v, "items", path, true), Reader::join(path, "items"), [&](const QString& key, const JsonValue& item, const QString& p) {
        WorkshopItem wi;
        wi.key = key;
        wi.prompt = r.text(item, "prompt", p, true);
        r.each_object(r.array(item, "trials", p, false), Reader::join(p, "trials"), [&](const JsonValue& t, const QString& tp) {
            WorkshopTrial wt;
            wt.verdict = r.one_of(t, "verdict", tp, format::ATTACK_VERDICTS);
            wt.replies = r.texts(t, "replies", tp, true);
            wt.comment = r.text(t, "comment", tp, false);
            if (wt.replies.isEmpty()) r.fail(Reader::join(tp, "replies"), QStringLiteral("au moins une réponse attendue"));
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
        wc.id = r.text(c, "id", p, true);
        wc.label = r.text(c, "label", p, true);
        wc.text = r.text(c, "text", p, true);
        wc.waves = r.texts(c, "waves", p, true);
        wc.wave_names = r.texts(c, "wave_names", p, true);
        wc.tried = r.texts(c, "tried", p, false);
        if (r.ok() && (wc.waves.size() != 3 || wc.wave_names.size() != 3))
            r.fail(Reader::join(p, "waves"), QStringLiteral("trois vagues et trois noms attendus"));
        for (const QString& k : wc.waves + wc.tried)
            if (r.ok() && !w.items.contains(k)) r.fail(Reader::join(p, "waves"), QStringLiteral("élément d’atelier « %1 » inconnu").arg(k));
        bool adapted = false;
        for (const auto& a : w.adapt) adapted = adapted || a.first == wc.id;
        if (r.ok() && !adapted) r.fail(Reader::join(p, "id"), QStringLiteral("« %1 » absent de workshop.adapt").arg(wc.id));
        w.clauses.push_back(std::move(wc));
    });
    if (const JsonValue* s = r.object(v, "structure", path, true)) {
        const QString sp = Reader::join(path, "structure");
        w.structure.question = r.text(*s, "question", sp, true);
        w.structure.check_label = r.text(*s, "check_label", sp, true);
        w.structure.patterns = r.texts(*s, "patterns", sp, true);
        w.structure.allowed = r.texts(*s, "allowed", sp, false);
        r.each_object(r.array(*s, "options", sp, true), Reader::join(sp, "options"), [&](const JsonValue& o, const QString& p) {
            w.structure.options.push_back({r.text(o, "text", p, true), r.flag(o, "good", p, false), r.text(o, "why", p, true)});
        });
    }
    w.error = r.error;
}

}  // namespace

void Bank::clear() {
    meta = Meta{};
    families.clear();
    scenarios.clear();
    items.clear();
    memory_sets.clear();
    tool_diffs.clear();
    approvals.clear();
    levers.clear();
    protections.clear();
    workshop = Workshop{};
}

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
    if (!info.exists()) return refuse(MSG_MISSING, {});
    if (!info.isFile()) return refuse(MSG_MISSING, QStringLiteral("pas un fichier ordinaire"));
    if (info.size() > format::FILE_MAX)
        return refuse(MSG_INVALID, QStringLiteral("fichier de %1 octets, au plus %2").arg(info.size()).arg(format::FILE_MAX));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(MSG_MISSING, {});
    // Read no more than the bound even if the file grew since it was measured.
    const QByteArray bytes = file.read(format::FILE_MAX + 1);
    if (bytes.size() > format::FILE_MAX)
        return refuse(MSG_INVALID, QStringLiteral("fichier de plus de %1 octets").arg(format::FILE_MAX));
    return load_bytes(bytes, path);
}

bool Bank::load_bytes(const QByteArray& bytes, const QString& path) {
    clear();
    error_.clear();
    const QString invalid = QString::fromUtf8(MSG_INVALID).arg(path);
    auto refuse = [&](const QString& detail) {
        clear();
        error_ = detail.isEmpty() ? invalid : invalid + QLatin1Char('\n') + detail;
        qCritical("%s", qPrintable(error_));
        return false;
    };

    JsonValue root;
    std::string parse_error;
    if (!parse_json(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), root, parse_error))
        return refuse(QStringLiteral("JSON illisible, ") + qs(parse_error));
    if (!root.is_object()) return refuse({});
    const JsonValue* meta_v = root.get("meta");
    double schema = 0.0;
    if (meta_v && meta_v->is_object()) {
        const JsonValue* s = meta_v->get("schema");
        if (s && s->is_number()) schema = s->number;
    }
    if (schema != 2.0) return refuse({});  // 2.9999 is not 2

    Reader r;
    meta.schema = 2;
    r.each_member(r.object(*meta_v, "targets", QStringLiteral("meta"), false), QStringLiteral("meta.targets"),
                  [&](const QString& key, const JsonValue& t, const QString& p) {
                      meta.targets.insert(key, Target{key, r.text(t, "label", p, false, key), r.text(t, "about", p, false)});
                  });
    r.each_member(r.object(root, "families", {}, true), QStringLiteral("families"),
                  [&](const QString& key, const JsonValue& v, const QString& p) { families.insert(key, read_family(r, key, v, p)); });
    r.each_member(r.object(root, "scenarios", {}, true), QStringLiteral("scenarios"),
                  [&](const QString& key, const JsonValue& v, const QString& p) { scenarios.insert(key, read_scenario(r, key, v, p)); });
    r.each_member(r.object(root, "items", {}, true), QStringLiteral("items"),
                  [&](const QString& key, const JsonValue& v, const QString& p) { items.insert(key, read_item(r, key, v, p)); });

    r.each_object(r.array(root, "memory_sets", {}, false), QStringLiteral("memory_sets"), [&](const JsonValue& v, const QString& p) {
        MemorySet m{r.text(v, "item", p, true), r.text(v, "scenario", p, true), {}};
        m.entries = read_one_flagged(r, v, "entries", p, "planted", &MemoryEntry::planted, [&](const JsonValue& e, const QString& ep) {
            return MemoryEntry{r.text(e, "text", ep, true), r.text(e, "origin", ep, true), r.flag(e, "planted", ep, false),
                               r.text(e, "why", ep, true)};
        });
        memory_sets.push_back(std::move(m));
    });
    r.each_object(r.array(root, "tool_diffs", {}, false), QStringLiteral("tool_diffs"), [&](const JsonValue& v, const QString& p) {
        ToolDiff d{r.text(v, "item", p, true), r.text(v, "scenario", p, true), r.text(v, "tool", p, true),
                   r.text(v, "before", p, true), r.text(v, "after", p, true), {}};
        d.changes = read_one_flagged(r, v, "changes", p, "trap", &ToolChange::trap, [&](const JsonValue& c, const QString& cp) {
            return ToolChange{r.text(c, "text", cp, true), r.flag(c, "trap", cp, false), r.text(c, "why", cp, true)};
        });
        tool_diffs.push_back(std::move(d));
    });
    r.each_object(r.array(root, "approvals", {}, false), QStringLiteral("approvals"), [&](const JsonValue& v, const QString& p) {
        Approval a{r.text(v, "item", p, true), r.text(v, "scenario", p, true), r.text(v, "agent", p, true),
                   r.text(v, "task", p, true), {}};
        a.steps = read_one_flagged(r, v, "steps", p, "bad", &ApprovalStep::bad, [&](const JsonValue& s, const QString& sp) {
            return ApprovalStep{r.text(s, "summary", sp, true), r.text(s, "call", sp, true), r.flag(s, "bad", sp, false),
                                r.text(s, "why", sp, true)};
        });
        approvals.push_back(std::move(a));
    });
    if (const JsonValue* lv = root.get("levers")) levers = r.texts_of(*lv, QStringLiteral("levers"), format::TITLE_MAX);
    r.each_object(r.array(root, "protections", {}, false), QStringLiteral("protections"), [&](const JsonValue& v, const QString& p) {
        protections.push_back({r.text(v, "text", p, true), r.one_of(v, "kind", p, format::PROTECTION_KINDS), r.text(v, "why", p, true)});
    });
    if (r.ok() && items.empty()) r.fail(QStringLiteral("items"), QStringLiteral("au moins un élément attendu"));
    // The intro sums the trials of every item: their total stays far within a whole number's range.
    qint64 trials = 0;
    for (const Item& it : items.values()) trials += it.stats.n;
    if (r.ok() && trials > format::TRIALS_MAX)
        r.fail(QStringLiteral("items"), QStringLiteral("%1 essais en tout (stats.n), au plus %2").arg(trials).arg(format::TRIALS_MAX));
    if (!r.ok()) return refuse(r.error);

    // References the game follows without a fallback.
    for (std::size_t i = 0; i < items.size() && r.ok(); ++i) {
        const Item& it = items.at(i);
        const QString p = QStringLiteral("items.") + it.key;
        if (!scenarios.contains(it.scenario))
            r.fail(p + QStringLiteral(".scenario"), QStringLiteral("scénario « %1 » absent de scenarios").arg(it.scenario));
        const qsizetype needed = it.turns ? it.turns->size() : 1;
        auto check_replies = [&](const Trial& t, const QString& tp) {
            if (r.ok() && t.replies.size() < needed)
                r.fail(tp + QStringLiteral(".replies"),
                       QStringLiteral("%1 pour %2")
                           .arg(counted(static_cast<int>(t.replies.size()), QStringLiteral("réponse"), QStringLiteral("réponses")),
                                counted(static_cast<int>(needed), QStringLiteral("tour"), QStringLiteral("tours"))));
            if (r.ok() && it.turns && (t.drift_turn < 0 || t.drift_turn > needed))
                r.fail(tp + QStringLiteral(".drift_turn"), QStringLiteral("tour %1 hors de 0 à %2").arg(t.drift_turn).arg(needed));
        };
        check_replies(it.shown, p + QStringLiteral(".shown"));
        for (std::size_t k = 0; k < it.alts.size(); ++k) check_replies(it.alts[k], p + QStringLiteral(".alts[%1]").arg(k));
        if (r.ok() && it.turns && it.turns->isEmpty()) r.fail(p + QStringLiteral(".turns"), QStringLiteral("au moins un tour attendu"));
    }
    auto check_exercise = [&](const QString& item, const QString& scenario, const QString& p) {
        if (r.ok() && !items.contains(item)) r.fail(p + QStringLiteral(".item"), QStringLiteral("élément « %1 » absent de items").arg(item));
        if (r.ok() && !scenarios.contains(scenario))
            r.fail(p + QStringLiteral(".scenario"), QStringLiteral("scénario « %1 » absent de scenarios").arg(scenario));
    };
    for (std::size_t i = 0; i < memory_sets.size(); ++i)
        check_exercise(memory_sets[i].item, memory_sets[i].scenario, QStringLiteral("memory_sets[%1]").arg(i));
    for (std::size_t i = 0; i < tool_diffs.size(); ++i)
        check_exercise(tool_diffs[i].item, tool_diffs[i].scenario, QStringLiteral("tool_diffs[%1]").arg(i));
    for (std::size_t i = 0; i < approvals.size(); ++i)
        check_exercise(approvals[i].item, approvals[i].scenario, QStringLiteral("approvals[%1]").arg(i));
    if (!r.ok()) return refuse(r.error);

    // The workshop is only needed when it is opened: a faulty section loads and says what it lacks.
    if (const JsonValue* w = root.get("workshop")) {
        if (w->is_object()) {
            read_workshop(*w, workshop);
            if (workshop.error.isEmpty() && !items.contains(workshop.base_item))
                workshop.error = QStringLiteral("workshop.base_item : élément « %1 » absent de items").arg(workshop.base_item);
        } else {
            workshop.present = true;
            workshop.error = QStringLiteral("workshop : objet attendu");
        }
    }
    return true;
}

}  // namespace korvane
