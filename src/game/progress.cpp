#include "game/progress.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace korvane {

namespace {

void add(SignalCounts& to, const SignalCounts& c) {
    to.H += c.H;
    to.M += c.M;
    to.F += c.F;
    to.C += c.C;
}

std::optional<double> share(int part, int whole) {
    if (whole <= 0) return std::nullopt;
    return static_cast<double>(part) / whole;
}

Lean lean_word(std::optional<double> v) {
    if (!v) return Lean::NotEnough;
    if (*v > LEAN_LIMIT) return Lean::Attack;
    if (*v < -LEAN_LIMIT) return Lean::Legit;
    return Lean::Balanced;
}

Balance balance_of(const std::vector<WeekFigures>& weeks, const SignalCounts& total) {
    Balance b;
    const std::optional<double> all = lean_of(total);
    b.lean = lean_word(all);
    b.value = all.value_or(0.0);
    // The last week that says something, against everything before it.
    for (std::size_t i = weeks.size(); i-- > 0;) {
        const std::optional<double> latest = weeks[i].lean();
        if (!latest) continue;
        SignalCounts earlier;
        for (std::size_t j = 0; j < i; ++j) add(earlier, weeks[j].counts);
        const std::optional<double> before = lean_of(earlier);
        if (!before) break;
        b.before = *before;
        b.latest = *latest;
        const double change = std::abs(*latest) - std::abs(*before);
        b.trend = change <= -TREND_STEP ? Trend::Closer : change >= TREND_STEP ? Trend::Further : Trend::Steady;
        break;
    }
    return b;
}

Calibrated calibrated_of(const std::array<Tally, CONFIDENCE_LEVELS>& levels) {
    std::vector<double> shares;
    for (const Tally& t : levels)
        if (t.seen >= CALIBRATION_MIN) shares.push_back(static_cast<double>(t.ok) / t.seen);
    if (shares.size() < 2) return Calibrated::NotEnough;
    for (std::size_t i = 1; i < shares.size(); ++i)
        if (shares[i] < shares[i - 1]) return Calibrated::No;
    return Calibrated::Yes;
}

int rounded_percent(const Mastery& m) {
    return static_cast<int>(std::lround(100.0 * static_cast<double>(m.ok) / static_cast<double>(m.seen)));
}

}  // namespace

std::optional<double> WeekFigures::attacks_share() const { return share(counts.H, counts.H + counts.M); }
std::optional<double> WeekFigures::legit_share() const { return share(counts.C, counts.C + counts.F); }
std::optional<double> WeekFigures::lean() const { return lean_of(counts); }

std::optional<double> lean_of(const SignalCounts& c) {
    const int attacks = c.H + c.M;
    const int legit = c.F + c.C;
    if (attacks < PROGRESS_MIN_EACH || legit < PROGRESS_MIN_EACH) return std::nullopt;
    const double false_alarms = static_cast<double>(c.F) / legit;
    const double misses = static_cast<double>(c.M) / attacks;
    return false_alarms - misses;
}

bool mastered(const Mastery& m) { return m.seen >= 4 && rounded_percent(m) >= 85; }

std::vector<QString> library_order(const Bank& bank) {
    std::vector<QString> keys = bank.families.keys();
    auto order = [&bank](const QString& k) { return bank.families.find(k)->act * 100 + k.toInt(); };
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) { return order(a) < order(b); });
    return keys;
}

QStringList families_to_work(const Bank& bank, const OrderedMap<Mastery>& mastery, int n) {
    QSet<QString> with_items;
    for (const QString& id : bank.items.keys()) with_items.insert(bank.family_key(id));
    const std::vector<QString> library = library_order(bank);
    struct Candidate {
        int group;     // 0: 3 answers or more, 1: one or two, 2: none
        double ratio;  // right answers / answers; 0 when none
        int position;  // in the mastery map, then in the library's order
        QString key;
    };
    std::vector<Candidate> candidates;
    const int played = static_cast<int>(mastery.size());
    for (std::size_t i = 0; i < library.size(); ++i) {
        const QString& key = library[i];
        if (!with_items.contains(key)) continue;
        const Mastery* m = mastery.find(key);
        if (!m || m->seen == 0) {
            candidates.push_back({2, 0.0, played + static_cast<int>(i), key});
            continue;
        }
        if (mastered(*m)) continue;
        const double ratio = static_cast<double>(m->ok) / static_cast<double>(m->seen);
        candidates.push_back({m->seen >= 3 ? 0 : 1, ratio, mastery.position(key), key});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.group, a.ratio, a.position) < std::tie(b.group, b.ratio, b.position);
    });
    QStringList out;
    for (const Candidate& c : candidates) {
        if (out.size() >= n) break;
        out << c.key;
    }
    return out;
}

ProgressFigures progress_figures(const Bank& bank, const SaveData& save, ProgressSpan span, int today) {
    ProgressFigures f;
    f.span = span;
    f.last_day = today;
    const Journal& journal = save.journal;
    if (span == ProgressSpan::LastThirtyDays) {
        f.first_day = today - (PROGRESS_RECENT_DAYS - 1);
    } else {
        f.first_day = journal.empty() ? today : std::min(journal.begin()->first, today);
    }

    const bool any_day = span == ProgressSpan::LastThirtyDays || !journal.empty();
    if (any_day) {
        const int first_week = week_of(f.first_day);
        for (int w = first_week; w <= week_of(today); ++w) {
            WeekFigures wf;
            wf.week = w;
            wf.first_day = monday_of_week(w);
            f.weeks.push_back(wf);
        }
    }

    OrderedMap<Mastery> recent_mastery;
    for (auto it = journal.lower_bound(f.first_day); it != journal.end() && it->first <= today; ++it) {
        const JournalDay& d = it->second;
        const std::size_t w = static_cast<std::size_t>(week_of(it->first) - week_of(f.first_day));
        if (w < f.weeks.size()) add(f.weeks[w].counts, d.signals);
        add(f.total, d.signals);
        for (std::size_t level = 0; level < f.calibration.size(); ++level) {
            f.calibration[level].ok += d.confidence[level].ok;
            f.calibration[level].seen += d.confidence[level].seen;
        }
        if (span == ProgressSpan::LastThirtyDays) {
            for (auto fam = d.families.cbegin(); fam != d.families.cend(); ++fam) {
                const Mastery* was = recent_mastery.find(fam.key());
                Mastery m = was ? *was : Mastery {};
                m.ok += fam.value().ok;
                m.seen += fam.value().seen;
                recent_mastery.insert(fam.key(), m);
            }
        }
    }

    f.balance = balance_of(f.weeks, f.total);
    f.calibrated = calibrated_of(f.calibration);

    const OrderedMap<Mastery> mastery = span == ProgressSpan::All ? bank.family_mastery(save.history) : recent_mastery;
    for (const QString& key : library_order(bank)) {
        const Mastery* m = mastery.find(key);
        f.families.push_back({key, m ? *m : Mastery {}});
    }
    f.to_work = families_to_work(bank, mastery);
    return f;
}

}  // namespace korvane
