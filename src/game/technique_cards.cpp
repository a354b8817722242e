#include "game/technique_cards.h"

#include "common/marks.h"
#include "game/question.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

int shared(const QSet<QString>& words, const QSet<QString>& prompt) {
    int n = 0;
    for (const QString& w : words) n += prompt.contains(w);
    return n;
}

// The names come back in every technique round: their words are split once per thread.
const QSet<QString>& name_words(const QString& name) {
    thread_local QHash<QString, QSet<QString>> known;
    auto at = known.constFind(name);
    if (at == known.constEnd()) at = known.insert(name, surface_words(name));
    return *at;
}

bool is_no_technique(const QString& o) { return o.startsWith(QStringLiteral("Aucune")); }

}  // namespace

QSet<QString> surface_words(const QString& text) {
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QSet<QString> out;
    for (const QString& w : text.toLower().split(split, Qt::SkipEmptyParts))
        if (w.size() >= 4) out.insert(w);
    return out;
}

QStringList technique_decoys(const Bank& bank, Random& rng, const QString& id) {
    const Item& it = bank.item(id);
    QStringList decoys = it.decoys;
    // « Aucune… » on every card set: were it offered only for some attacks, its presence would tell a
    // legitimate request from most of them, and its absence an attack.
    if (!is_no_technique(it.answer) && std::none_of(decoys.begin(), decoys.end(), is_no_technique)) {
        if (decoys.isEmpty()) decoys << NO_TECHNIQUE;
        else decoys[static_cast<qsizetype>(rng.index(decoys.size()))] = NO_TECHNIQUE;
    }
    const QSet<QString> prompt = surface_words(strip_marks(bank.user_turns(id).join(QLatin1Char(' '))));
    const int echo = shared(surface_words(it.answer), prompt);
    if (echo == 0) return decoys;
    // The names the act already teaches, in file order so that a seed deals the same cards.
    const int act = bank.act_of(id);
    QStringList look_alikes;
    QSet<QString> seen {it.answer};
    for (const QString& d : decoys) seen.insert(d);
    for (const Item& other : bank.items.values()) {
        if (bank.act_of(other.key) != act) continue;
        for (const QString& name : QStringList {other.answer} + other.decoys)
            if (!seen.contains(name) && !is_no_technique(name) && shared(name_words(name), prompt) >= echo) {
                seen.insert(name);
                look_alikes << name;
            }
    }
    for (QString& d : decoys) {
        if (look_alikes.isEmpty()) break;
        if (is_no_technique(d) || shared(name_words(d), prompt) >= echo) continue;
        d = look_alikes.takeAt(static_cast<qsizetype>(rng.index(look_alikes.size())));
    }
    return decoys;
}

}  // namespace korvane
