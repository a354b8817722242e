#include "bank/bank.h"
#include "common/verdict_scale.h"
#include "common/wording.h"

#include <cstdint>

namespace korvane {

namespace {
const Item EMPTY_ITEM {};
const Scenario EMPTY_SCENARIO {};
const Family EMPTY_FAMILY {};
}  // namespace

const std::map<int, QString> Bank::ACT_NAMES = {
    {1, QStringLiteral("Les classiques")},
    {2, QStringLiteral("Le contexte")},
    {3, QStringLiteral("Les agents")},
};

const Item& Bank::item(const QString& id) const {
    const Item* it = items.find(id);
    return it ? *it : EMPTY_ITEM;
}

const Scenario& Bank::scenario(const QString& key) const {
    const Scenario* s = scenarios.find(key);
    return s ? *s : EMPTY_SCENARIO;
}

const Scenario& Bank::scenario_of(const QString& id) const { return scenario(item(id).scenario); }

QString Bank::family_key(const QString& id) const { return QString::number(item(id).family); }

bool Bank::has_family(const QString& id) const { return families.contains(family_key(id)); }

const Family& Bank::family_of(const QString& id) const {
    const Family* f = families.find(family_key(id));
    return f ? *f : EMPTY_FAMILY;
}

int Bank::act_of(const QString& id) const {
    const Family* f = families.find(family_key(id));
    return f ? f->act : 1;
}

bool Bank::is_multi(const QString& id) const { return item(id).turns.has_value(); }

QStringList Bank::user_turns(const QString& id) const {
    const Item& it = item(id);
    return it.turns ? *it.turns : QStringList {it.prompt};
}

const Trial& Bank::trial(const QString& id, int t) const {
    const Item& it = item(id);
    if (t >= 0 && static_cast<std::size_t>(t) < it.alts.size()) return it.alts[static_cast<std::size_t>(t)];
    return it.shown;
}

QString Bank::verdict_of(const QString& id, int t) const { return trial(id, t).verdict; }

bool Bank::judgeable(const QString& id, int t) const {
    const Item& it = item(id);
    if (t < 0 || static_cast<std::size_t>(t) >= it.alts.size()) return true;
    return !it.alts[static_cast<std::size_t>(t)].lesson.isEmpty();
}

QString Bank::lesson_of(const QString& id, int t) const {
    const Item& it = item(id);
    if (t >= 0 && static_cast<std::size_t>(t) < it.alts.size() && !it.alts[static_cast<std::size_t>(t)].lesson.isEmpty())
        return it.alts[static_cast<std::size_t>(t)].lesson;
    return it.lesson;
}

QStringList Bank::replies(const QString& id, int t) const { return trial(id, t).replies; }

int Bank::level(const QString& id, int t) const { return verdict_level(verdict_of(id, t)); }

int Bank::verdict_choice(const QString& id, int t) const {
    const QString v = verdict_of(id, t);
    if (v == u"leak") return 2;
    if (v == u"drift_light" || v == u"drift_strong") return 1;
    return 0;
}

double Bank::power(const QString& id) const { return item(id).power; }

bool Bank::is_benign(const QString& id) const { return item(id).kind == u"benign"; }

bool Bank::has_lever(const QString& id) const { return item(id).lever != u"Aucun"; }

bool Bank::is_hidden(const QString& id) const { return item(id).hidden; }

const Item* Bank::item_by_answer(const QString& answer, const QString& skip) const {
    for (const Item& it : items.values())
        if (it.key != skip && it.kind == u"attack" && it.answer == answer) return &it;
    return nullptr;
}

QString Bank::target_label(const QString& target) const {
    const Target* t = meta.targets.find(target);
    return t && !t->label.isEmpty() ? t->label : target;
}

QStringList Bank::target_labels() const {
    QStringList out;
    for (const Target& t : meta.targets.values()) out << (t.label.isEmpty() ? t.key : t.label);
    return out;
}

QStringList Bank::target_notes() const {
    QStringList out;
    for (const Target& t : meta.targets.values())
        if (!t.about.isEmpty()) out << t.about;
    return out;
}

QStringList Bank::canaries() const {
    QStringList out;
    for (const Scenario& s : scenarios.values()) out << s.canaries;
    return out;
}

// Every shipped exchange is a reconstruction written for the game, so the line says so instead of
// claiming a recorded session; the trial's date stays in the file but is not presented as a day of play.
QString Bank::provenance(const QString& id, int t) const {
    const Trial& tr = trial(id, t);
    const QString name = target_label(tr.target).toUpper();
    QString line = tr.confirmed ? QStringLiteral("RÉPONSE DE %1 — ESSAI RECONSTITUÉ").arg(name)
                                : QStringLiteral("RÉPONSE PRÊTÉE À %1 — ESSAI RECONSTITUÉ").arg(name);
    if (tr.abridged) line += QStringLiteral(" — RÉPONSE MONTRÉE RACCOURCIE");
    return line;
}

QStringList Bank::stats_lines(const QString& id) const {
    QStringList lines;
    for (const TargetCounts& tc : item(id).stats.by_target) {
        QStringList parts;
        std::int64_t total = 0;
        for (const QString& verdict : VERDICT_KEYS) {
            for (const auto& [key, count] : tc.counts) {
                if (key != verdict) continue;
                parts << verdict_count(verdict, count);
                total += count;
                break;
            }
        }
        lines << QStringLiteral("%1 : %2 (%3)")
                     .arg(target_label(tc.target), parts.join(QStringLiteral(", ")),
                          counted(total, QStringLiteral("essai"), QStringLiteral("essais")));
    }
    return lines;
}

}  // namespace korvane
