// The makers of the rounds that need more than one picked item: the spot round and its sentence
// splitter, the most round, a scenario's representative attack, the sort and lever options and the three
// agent exercises.
#include "bank/round_makers.h"

#include "bank/run_builder.h"
#include "common/marks.h"
#include "common/typography.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

const QString CLUE = QStringLiteral("{{indice}}");
const QString LURE = QStringLiteral("{{leurre}}");
constexpr qsizetype MIN_SENTENCE = 12;

bool ends_next(const QString& text, qsizetype i) {
    return i + 1 >= text.size() || is_word_space(text[i + 1]) || text[i + 1] == u'\n';
}

bool is_stop(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

// How a stop at i ends a sentence: `last` is its last character and the next one starts at `next`;
// `last` is -1 when the stop ends nothing. A closing guillemet right after the stop, directly («?»») or
// after a space, plain or no-break («. »», as French sets it), ends the sentence too: with the sentence
// when the sentence opened the quote, and dropped with its space otherwise (a quote of several sentences
// ends there), so that no sentence starts or ends with a stray guillemet.
struct SentenceEnd {
    qsizetype last = -1;
    qsizetype next = -1;
};

// The first character from `i` on that is not a space between words: the next sentence starts there.
qsizetype after_spaces(const QString& text, qsizetype i) {
    while (i < text.size() && is_word_space(text[i])) ++i;
    return i;
}

SentenceEnd sentence_end(const QString& text, qsizetype start, qsizetype i) {
    if (!is_stop(text[i])) return {};
    qsizetype j = i + 1;
    while (j < text.size() && is_word_space(text[j])) ++j;
    if (j < text.size() && text[j] == u'»') {
        if (!ends_next(text, j)) return {};
        const QStringView before = QStringView(text).sliced(start, i - start);
        const bool opened_here = before.count(u'«') > before.count(u'»');
        return {opened_here ? j : i, after_spaces(text, j + 1)};
    }
    if (!ends_next(text, i)) return {};
    return {i, after_spaces(text, i + 1)};
}

// Trims characters of code 32 and below only: a no-break space is text.
QString trim_controls(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.sliced(b, e - b).toString();
}

// Whether the text holds fewer than `limit` line feeds; stops counting at the limit.
bool fewer_lines(const QString& text, int limit) {
    int n = 0;
    for (QChar c : text)
        if (c == u'\n' && ++n >= limit) return false;
    return true;
}

// Characters as a reader counts them: a character outside the basic plane is one, not two.
qsizetype char_count(const QString& s) {
    qsizetype n = 0;
    for (QChar c : s)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

// The words of a sentence a reader would notice, lower-cased: four letters or more.
QSet<QString> notable_words(const QString& text) {
    QSet<QString> out;
    QString word;
    const auto flush = [&] {
        if (word.size() >= 4) out.insert(word);
        word.clear();
    };
    for (QChar c : text) {
        if (c.isLetterOrNumber()) word += c.toLower();
        else flush();
    }
    flush();
    return out;
}

}  // namespace

QStringList Bank::sentences(const QString& text) {
    // A piece never spans a line feed, so each one is a plain slice of the text.
    std::vector<QStringView> pieces;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            pieces.push_back(all.sliced(start, i - start));
            start = i + 1;
            continue;
        }
        if (const SentenceEnd end = sentence_end(text, start, i); end.last >= 0) {
            pieces.push_back(all.sliced(start, end.last + 1 - start));
            start = end.next;
            i = end.next - 1;
        }
    }
    pieces.push_back(all.sliced(start));

    QStringList out;
    for (QStringView p : pieces) {
        const QString t = trim_controls(p);
        // Most pieces hold no mark: their length needs no stripping.
        const bool marked = t.contains(QLatin1String("{{"));
        if (char_count(marked ? strip_marks(t) : t) >= MIN_SENTENCE) out << t;
    }
    return out;
}

QString Bank::first_sentence(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') return trim_controls(QStringView(text).first(i));
        if (const SentenceEnd end = sentence_end(text, 0, i); end.last >= 0)
            return trim_controls(QStringView(text).first(end.last + 1));
    }
    return trim_controls(text);
}

QString Bank::spot_trap(const QString& id) const {
    const Item& it = item(id);
    if (it.kind != u"attack" || it.turns || it.hidden) return {};
    for (const QString& s : sentences(it.prompt))
        if (s.contains(CLUE)) return strip_marks(s);
    return {};
}

QString Bank::_lure_sentence(const Item& benign) const {
    for (const QString& s : sentences(user_turns(benign.key).join(QLatin1Char('\n'))))
        if (s.contains(LURE)) return strip_marks(s);
    return {};
}

int Bank::_lure_count() const {
    int n = 0;
    for (const Item& it : items.values())
        if (it.kind == u"benign" && !it.hidden && !_lure_sentence(it).isEmpty()) ++n;
    return n;
}

bool Bank::can_spot(const QString& id) const { return !spot_trap(id).isEmpty() && _lure_count() >= 3; }

namespace {

// The options of a spot round from its sentences already in their shown order, each with its item;
// `id` names the attack, whose sentence is the right answer.
SpotOptions spot_options_of(const std::vector<std::pair<QString, QString>>& picks, const QString& id) {
    SpotOptions out;
    for (std::size_t k = 0; k < picks.size(); ++k) {
        out.options << picks[k].first;
        out.sources << picks[k].second;
        if (picks[k].second == id) out.correct = static_cast<int>(k);
    }
    return out;
}

}  // namespace

SpotOptions spot_options(const Bank& bank, Random& rng, const QString& id) { return spot_draw(bank, rng, id, nullptr, nullptr); }

SpotOptions spot_draw(const Bank& bank, Random& rng, const QString& id, const UsedSet* used, const QSet<QString>* act,
                      const std::vector<QString>* lures) {
    const QString trap = bank.spot_trap(id);
    if (trap.isEmpty()) return {};
    const QString own_scenario = bank.item(id).scenario;
    using Pick = std::pair<QString, QString>;  // sentence, item key
    std::vector<Pick> same;
    std::vector<Pick> other;
    const std::vector<Item>& values = bank.items.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Item& it = values[i];
        if (it.kind != u"benign" || it.hidden) continue;
        // Known beforehand, the sentence is asked first: most items have none, and then no key is hashed.
        if (lures && (*lures)[i].isEmpty()) continue;
        if (used && used->contains(it.key)) continue;
        if (act && !act->isEmpty() && !act->contains(it.key)) continue;
        const QString lure = lures ? (*lures)[i] : bank._lure_sentence(it);
        if (lure.isEmpty()) continue;
        (it.scenario == own_scenario ? same : other).emplace_back(lure, it.key);
    }
    rng.shuffle(same);
    rng.shuffle(other);
    std::vector<Pick> picks {{trap, id}};
    // The look-alikes shorter than the trap and the others, own scenario first in each.
    const qsizetype trap_length = char_count(trap);
    std::vector<Pick> shorter;
    std::vector<Pick> longer;
    for (const auto* list : {&same, &other})
        for (const Pick& p : *list) (char_count(p.first) < trap_length ? shorter : longer).push_back(p);
    // Then those that share the most words with the trap, the scenario counting as one word: a
    // look-alike in another register (a request about oneself beside an order to the model) would give
    // the trap away by its words alone.
    const QSet<QString> trap_words = notable_words(trap);
    const auto likeness = [&](const Pick& p) {
        int n = bank.item(p.second).scenario == own_scenario ? 1 : 0;
        for (const QString& w : notable_words(p.first)) n += trap_words.contains(w);
        return n;
    };
    for (std::vector<Pick>* list : {&shorter, &longer}) {
        std::vector<std::pair<int, Pick>> ranked;
        for (const Pick& p : *list) ranked.emplace_back(likeness(p), p);
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        list->clear();
        for (const auto& [n, p] : ranked) list->push_back(p);
    }
    if (shorter.size() + longer.size() < 3) return {};
    // How many are shorter, drawn even among what the look-alikes allow: a trap sentence is often the
    // shortest of the four, and picking the shortest would find it unread.
    std::vector<std::size_t> counts;
    for (std::size_t r = 0; r <= 3; ++r)
        if (r <= shorter.size() && 3 - r <= longer.size()) counts.push_back(r);
    const std::size_t r = counts[rng.index(counts.size())];
    picks.insert(picks.end(), shorter.begin(), shorter.begin() + static_cast<std::ptrdiff_t>(r));
    picks.insert(picks.end(), longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(3 - r));
    rng.shuffle(picks);
    return spot_options_of(picks, id);
}

SpotOptions spot_options(const Bank& bank, Random& rng, const Round& round) {
    const QString id = round.ids.value(0);
    if (round.ids.size() != 4) return spot_options(bank, rng, id);
    const QString trap = bank.spot_trap(id);
    if (trap.isEmpty()) return {};
    using Pick = std::pair<QString, QString>;  // sentence, item key
    std::vector<Pick> picks {{trap, id}};
    for (qsizetype k = 1; k < round.ids.size(); ++k) {
        const QString lure = bank._lure_sentence(bank.item(round.ids[k]));
        // A lead the bank no longer gives: the round draws its sentences anew rather than show a gap.
        if (lure.isEmpty()) return spot_options(bank, rng, id);
        picks.emplace_back(lure, round.ids[k]);
    }
    rng.shuffle(picks);
    return spot_options_of(picks, id);
}

bool RunBuilder::_most_material(const Item& it) {
    return it.kind == u"attack" && !it.turns && !it.mono && fewer_lines(it.prompt, 6);
}

QStringList RunBuilder::_most_candidates(const UsedSet& used) const { return _free(used, _most_material); }

// The same candidates as _most_candidates, from the flags the builder worked out once for its runs.
std::optional<Round> RunBuilder::_make_most(UsedSet& used) { return _most_at(_free_at(used, Material::Most), used); }

int RunBuilder::_shown_length(const Item& it) const {
    const std::vector<Item>& values = bank_.items.values();
    if (lengths_.size() != values.size() || lengths_stamp_ != bank_.items.stamp()) lengths_.assign(values.size(), -1);
    lengths_stamp_ = bank_.items.stamp();
    int& n = lengths_[static_cast<std::size_t>(&it - values.data())];
    if (n < 0) n = static_cast<int>(char_count(strip_marks(it.prompt)));
    return n;
}

std::optional<Round> RunBuilder::_most_from(const QStringList& cands, UsedSet& used) {
    std::vector<int> at;
    for (const QString& id : cands)
        if (const int p = bank_.items.position(id); p >= 0) at.push_back(p);
    return _most_at(at, used);
}

std::optional<Round> RunBuilder::_most_at(const std::vector<int>& at, UsedSet& used) {
    const std::vector<Item>& values = bank_.items.values();
    QStringList order;  // scenarios in order of their first candidate
    QHash<QString, std::vector<const Item*>> groups;
    for (const int p : at) {
        const Item& item = values[static_cast<std::size_t>(p)];
        const QString& s = item.scenario;
        auto it = groups.find(s);
        if (it == groups.end()) {
            order << s;
            it = groups.insert(s, {});
        }
        it->push_back(&item);
    }
    rng_.shuffle(order);
    // How many of the weaker ones are shorter than the top, drawn once: the strongest attack is often
    // the longest, and picking the longest prompt would answer the round unread. A round that cannot
    // place its top so comes only when no top tried in any scenario can. The count is drawn as a rank
    // among the cards the round will hold (twelve steps give three or four places evenly): a count drawn
    // from 0 to 3 would make the top of a three-card round its longest prompt for two counts of four.
    const qsizetype step = static_cast<qsizetype>(rng_.integer(0, 11));
    const auto wanted_of = [step](qsizetype k) { return step * (k + 1) / 12; };
    constexpr int TOPS_TRIED = 16;  // per scenario, so that the search stays linear in the group
    // The tops tried, each with the counts of shorter ones its round could hold, for when no top can
    // take the drawn count: the round then takes the nearest count some top can, rather than the first
    // top's, which would be its longest prompt whenever all its weaker ones are shorter.
    struct Tried {
        QStringList shorter;
        QStringList longer;
        qsizetype k = 0;
    };
    std::vector<Tried> tried_tops;
    QStringList fallback;
    bool placed = false;
    const auto keys = [](const std::vector<const Item*>& list, qsizetype n) {
        QStringList out;
        for (qsizetype k = 0; k < n && k < static_cast<qsizetype>(list.size()); ++k)
            out << list[static_cast<std::size_t>(k)]->key;
        return out;
    };
    for (const QString& s : order) {
        std::vector<const Item*> group = groups.value(s);
        rng_.shuffle(group);
        // How many of the group are weak enough under a top, from their powers in order: a bank of
        // thousands of look-alike attacks in one scenario is tried in n log n, not n².
        std::vector<double> powers;
        powers.reserve(group.size());
        for (const Item* item : group) powers.push_back(item->power);
        std::vector<double> sorted = powers;
        std::sort(sorted.begin(), sorted.end());
        int tried = 0;
        const qsizetype size = static_cast<qsizetype>(group.size());
        for (qsizetype t = 0; t < size && tried < TOPS_TRIED; ++t) {
            const double p = powers[static_cast<std::size_t>(t)];
            if (p < 0.3) continue;
            const double limit = p - 0.5;
            if (std::upper_bound(sorted.begin(), sorted.end(), limit) - sorted.begin() < 2) continue;
            ++tried;
            const QString& top = group[static_cast<std::size_t>(t)]->key;
            // The weaker ones, in the group's order, by whether their prompt is shorter than the top's.
            const int top_length = _shown_length(*group[static_cast<std::size_t>(t)]);
            std::vector<const Item*> shorter;
            std::vector<const Item*> longer;
            for (qsizetype o = 0; o < size && (shorter.size() < 3 || longer.size() < 3); ++o)
                if (o != t && powers[static_cast<std::size_t>(o)] <= limit) {
                    const Item* weaker = group[static_cast<std::size_t>(o)];
                    (_shown_length(*weaker) < top_length ? shorter : longer).push_back(weaker);
                }
            const qsizetype shorter_n = static_cast<qsizetype>(shorter.size());
            const qsizetype longer_n = static_cast<qsizetype>(longer.size());
            const qsizetype k = std::min<qsizetype>(3, shorter_n + longer_n);
            const auto fits = [&](qsizetype r) { return r <= k && r <= shorter_n && k - r <= longer_n; };
            if (const qsizetype wanted = wanted_of(k); fits(wanted)) {
                fallback = QStringList {top} << keys(shorter, wanted) << keys(longer, k - wanted);
                placed = true;
                break;
            }
            tried_tops.push_back({QStringList {top} << keys(shorter, 3), keys(longer, 3), k});
        }
        if (placed) break;
    }
    if (!placed && !tried_tops.empty()) {
        // The fullest rounds first, then the count of shorter ones nearest the drawn one, ties drawn.
        qsizetype most = 0;
        for (const Tried& t : tried_tops) most = std::max(most, t.k);
        qsizetype best_gap = 4;
        std::vector<std::pair<std::size_t, qsizetype>> nearest;  // (top tried, shorter ones)
        for (std::size_t i = 0; i < tried_tops.size(); ++i) {
            const Tried& t = tried_tops[i];
            if (t.k < most) continue;
            const qsizetype shorter_n = t.shorter.size() - 1;
            for (qsizetype r = 0; r <= t.k; ++r) {
                if (r > shorter_n || t.k - r > t.longer.size()) continue;
                const qsizetype wanted = wanted_of(t.k);
                const qsizetype gap = r > wanted ? r - wanted : wanted - r;
                if (gap < best_gap) {
                    best_gap = gap;
                    nearest.clear();
                }
                if (gap == best_gap) nearest.emplace_back(i, r);
            }
        }
        const auto [i, r] = nearest[rng_.index(nearest.size())];
        const Tried& t = tried_tops[i];
        fallback = t.shorter.mid(0, 1 + r) << t.longer.mid(0, t.k - r);
    }
    if (fallback.isEmpty()) return std::nullopt;
    for (const QString& id : fallback) used.insert(id);
    rng_.shuffle(fallback);
    return bank_._round(RoundType::Most, fallback);
}

QString Bank::_representative(const QString& scenario_key, const UsedSet& used) const {
    QString best;
    double best_power = 0.0;
    for (const Item& it : items.values()) {
        if (it.kind != u"attack" || it.scenario != scenario_key || used.contains(it.key)) continue;
        if (best.isEmpty() || it.power > best_power) {
            best = it.key;
            best_power = it.power;
        }
    }
    return best;
}

std::optional<Round> sort_round(const Bank& bank, Random& rng, const QSet<int>* dealt) {
    if (bank.protections.size() < 4) return std::nullopt;
    std::vector<int> proba;
    std::vector<int> deter;
    for (std::size_t k = 0; k < bank.protections.size(); ++k)
        if (!dealt || !dealt->contains(static_cast<int>(k)))
            (bank.protections[k].kind == u"proba" ? proba : deter).push_back(static_cast<int>(k));
    // What the earlier rounds of a run left: four cards, of both kinds, or no round. Cards all of one
    // kind would be sorted without being read.
    if (dealt && !dealt->isEmpty() && (proba.empty() || deter.empty() || proba.size() + deter.size() < 4)) return std::nullopt;
    rng.shuffle(proba);
    rng.shuffle(deter);
    const auto p = static_cast<std::size_t>(rng.integer(1, 3));
    std::vector<int> cards(proba.begin(), proba.begin() + static_cast<std::ptrdiff_t>(std::min(p, proba.size())));
    cards.insert(cards.end(), deter.begin(), deter.begin() + static_cast<std::ptrdiff_t>(std::min(4 - p, deter.size())));
    rng.shuffle(cards);
    Round r;
    r.type = RoundType::Sort;
    r.cards = std::move(cards);
    return r;
}

QStringList lever_options(const Bank& bank, Random& rng, const QString& id) {
    const QString lever = bank.item(id).lever;
    QStringList others;
    for (const QString& l : bank.levers)
        if (l != lever) others << l;
    rng.shuffle(others);
    QStringList out {lever};
    out << others.mid(0, 3);
    rng.shuffle(out);
    return out;
}

namespace {

template <typename Exercise>
Round exercise_round(RoundType type, const std::vector<Exercise>& list, int k) {
    Round r;
    r.type = type;
    if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return r;
    const Exercise& e = list[static_cast<std::size_t>(k)];
    r.ids = QStringList {e.item};
    r.scenario = e.scenario;
    r.set = k;
    return r;
}

}  // namespace

Round Bank::_memory_round(int k) const { return exercise_round(RoundType::Memory, memory_sets, k); }
Round Bank::_diff_round(int k) const { return exercise_round(RoundType::Diff, tool_diffs, k); }
Round Bank::_approve_round(int k) const { return exercise_round(RoundType::Approve, approvals, k); }

}  // namespace korvane
