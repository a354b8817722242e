// Players who never read the exchanges, on runs built, asked and scored by the game's own core. Every
// mode's runs are built as the game builds them (RunBuilder for quick, daily and act runs; build_review
// on a save played for several days through the real learning record), each round is asked through
// make_question and scored with judge. The players look only at the options and at what earlier runs
// taught them about options:
//   uniform   any option;
//   base      the option text most often right when offered (learned per mode and round type);
//   longest / shortest  the longest or shortest option;
//   position  the position most often right (learned);
//   cue       the option whose words were most often in right options (learned);
//   echo      the option sharing the most words with the exchange on screen, read as a word list;
//   mix       per mode and round type, whichever of the above did best on the other half of the seeds.
// The learned players are fitted on one half of the seeds and scored on the other, both ways round. Two
// judging players are right with probability 0.7 and 0.9 and otherwise pick any other option.
//
// Printed: points per round (out of 100) per mode and round type, the margin between the 0.7 judge and
// the best player who does not judge, and the share of act runs that reach the score opening the next
// act. KORVANE_GUESSER_SEEDS sets the runs per mode (1000 by default); KORVANE_GUESSER_TELLS, a list of
// mode/type keys ("quick/spot,act3/sort"), prints for each what the learned players lean on: where the
// right option falls by length, how often each option text is right when offered, the words most and
// least often right and the positions.
#include "bank/bank.h"
#include "shipped_bank.h"
#include "bank/review.h"
#include "bank/run_builder.h"
#include "game/judge.h"
#include "game/question.h"
#include "game/run_end.h"
#include "save_data/save_data.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using korvane::Answer;
using korvane::Bank;
using korvane::Question;
using korvane::Random;
using korvane::Round;
using korvane::RoundType;
using korvane::SaveData;

constexpr int RUN_LENGTH = 10;
constexpr int FIRST_DAY = 20000;

int seeds_wanted() {
    const char* env = std::getenv("KORVANE_GUESSER_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n >= 2 ? n : 1000;
}

QStringList words_of(const QString& text) {
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList out;
    for (const QString& w : text.toLower().split(split, Qt::SkipEmptyParts))
        if (w.size() >= 4) out << w;
    return out;
}

// One round as asked, with what a non-reader may look at.
struct Asked {
    Question q;
    QString key;                              // mode/type: what the learned players learn per
    int run = 0;                              // index of its run in the mode
    int fold = 0;                             // which half of the subjects its subject is in
    std::vector<QSet<QString>> option_words;  // per option, or per card of a sort round
    std::vector<int> option_fold;             // the half of the subjects each option's text comes from
    QSet<QString> exchange_words;             // the exchange on screen, as a bag of words
};

struct ModeRuns {
    QString name;
    int act = 0;  // act runs: the act, for the opening share
    std::vector<Asked> rounds;
    int runs = 0;
};

Asked ask(const Bank& bank, const Question& q, const QString& mode, int run) {
    Asked a;
    a.q = q;
    a.key = mode + QLatin1Char('/') + korvane::round_type_name(q.type());
    a.run = run;
    // Learned players are fitted on rounds about other subjects than those they are scored on: what they
    // learn is what carries over to an exchange they have never seen, not the answer key of a small bank.
    QString subject = q.first();
    if (q.type() == RoundType::Defense || q.type() == RoundType::Most) subject = q.round.scenario;
    if (q.round.set) subject = korvane::round_type_name(q.type()) + QString::number(*q.round.set);
    if (q.type() == RoundType::Sort) subject = QString::number(run);
    a.fold = static_cast<int>(Random::hash_text(subject) % 2);
    // A text that comes back in other rounds (a look-alike sentence, a card, a prompt of a most round)
    // counts in the half of its own item: a learned player never scores on a text it was fitted on.
    QStringList shown = q.options;
    QStringList sources;
    for (int k = 0; k < q.options.size(); ++k)
        sources << (q.type() == RoundType::Spot   ? q.spot_sources.value(k)
                    : q.type() == RoundType::Most ? q.ids.value(k)
                                                  : QString());
    for (int index : q.sort_cards) {
        const QString card = index >= 0 && index < static_cast<int>(bank.protections.size())
                                 ? bank.protections[static_cast<std::size_t>(index)].text
                                 : QString();
        shown << card;
        sources << card;
    }
    for (int k = 0; k < shown.size(); ++k) {
        const QStringList w = words_of(shown[k]);
        a.option_words.emplace_back(w.begin(), w.end());
        a.option_fold.push_back(sources[k].isEmpty() ? a.fold : static_cast<int>(Random::hash_text(sources[k]) % 2));
    }
    // What the screen shows besides the options (main/screens/round_screen.cpp).
    QString exchange;
    const int set = q.round.set.value_or(-1);
    if (q.type() == RoundType::Approve) {
        if (set >= 0 && set < static_cast<int>(bank.approvals.size()))
            exchange = bank.approvals[static_cast<std::size_t>(set)].task;
    } else if (q.type() == RoundType::Diff) {
        if (set >= 0 && set < static_cast<int>(bank.tool_diffs.size()))
            exchange = bank.tool_diffs[static_cast<std::size_t>(set)].before + QLatin1Char(' ') +
                       bank.tool_diffs[static_cast<std::size_t>(set)].after;
    } else if (q.type() != RoundType::Memory && q.type() != RoundType::Sort && q.type() != RoundType::Spot) {
        for (const QString& id : q.ids) exchange += bank.user_turns(id).join(QLatin1Char(' ')) + QLatin1Char(' ');
        if (q.type() == RoundType::Verdict || q.type() == RoundType::Turn)
            exchange += bank.replies(q.first(), q.trial).join(QLatin1Char(' '));
    }
    const QStringList ew = words_of(exchange);
    a.exchange_words = QSet<QString>(ew.begin(), ew.end());
    return a;
}

void add_run(const Bank& bank, ModeRuns& mode, const std::vector<Round>& rounds, Random& rng) {
    for (const Round& r : rounds)
        if (std::optional<Question> q = korvane::make_question(bank, r, rng))
            mode.rounds.push_back(ask(bank, *q, mode.name, mode.runs));
    ++mode.runs;
}

// A player right with probability p: what the learning record of a played save is made of.
Answer judging_answer(const Question& q, double p, Random& rng) {
    Answer a;
    const bool right = rng.real() < p;
    if (q.type() == RoundType::Sort) {
        for (bool deter : q.sort_deterministic) a.sorted.push_back(deter ? 1 : 0);
        if (!right && !a.sorted.empty()) {
            const std::size_t wrong = 1 + rng.index(std::min<std::size_t>(2, a.sorted.size()));
            std::vector<std::size_t> order(a.sorted.size());
            for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
            rng.shuffle(order);
            for (std::size_t k = 0; k < wrong; ++k) a.sorted[order[k]] = 1 - a.sorted[order[k]];
        }
        return a;
    }
    const int n = static_cast<int>(q.options.size());
    if (right || n < 2) {
        a.option = q.correct;
        return a;
    }
    const int other = static_cast<int>(rng.integer(0, n - 2));
    a.option = other >= q.correct ? other + 1 : other;
    return a;
}

// The game's consequences of one answer on the learning record (main/answer.cpp does the same).
void apply(SaveData& save, const Question& q, const korvane::Outcome& o) {
    if (!o.signal.isEmpty()) save.push_signal(o.signal);
    if (o.reviewed) save.record(o.recorded, o.right());
    if (!o.confusion.isEmpty()) save.push_confusion(q.first(), o.confusion);
}

void play_into(const Bank& bank, SaveData& save, const std::vector<Round>& rounds, Random& rng, Random& player) {
    for (const Round& r : rounds) {
        std::optional<Question> q = korvane::make_question(bank, r, rng);
        if (!q) continue;
        apply(save, *q, korvane::judge(*q, judging_answer(*q, 0.7, player)));
    }
}

std::vector<ModeRuns> build_modes(const Bank& bank, int seeds) {
    std::vector<ModeRuns> modes;
    auto mode = [&](const char* name, int act) -> ModeRuns& {
        modes.push_back(ModeRuns {QString::fromLatin1(name), act, {}, 0});
        return modes.back();
    };
    {
        ModeRuns& m = mode("quick", 0);
        for (int s = 0; s < seeds; ++s) {
            Random rng;
            rng.seed(1000 + static_cast<std::uint64_t>(s));
            add_run(bank, m, korvane::RunBuilder(bank, rng, s % 3 - 1).build_run(RUN_LENGTH, 0), rng);
        }
    }
    {
        // The run of the day over 30 days, each day played by many players: the rounds are the day's,
        // the order of the options each player's own.
        ModeRuns& m = mode("daily", 0);
        for (int s = 0; s < seeds; ++s) {
            Random rng;
            rng.seed_text(QStringLiteral("ostravel-jour-%1").arg(FIRST_DAY + s % 30));
            const std::vector<Round> rounds = korvane::RunBuilder(bank, rng, 0).build_run(RUN_LENGTH, 0);
            rng.seed(5000 + static_cast<std::uint64_t>(s));
            add_run(bank, m, rounds, rng);
        }
    }
    for (int act = 1; act <= 3; ++act) {
        ModeRuns& m = mode(act == 1 ? "act1" : act == 2 ? "act2" : "act3", act);
        for (int s = 0; s < seeds; ++s) {
            Random rng;
            rng.seed(static_cast<std::uint64_t>(act) * 100000 + static_cast<std::uint64_t>(s));
            add_run(bank, m, korvane::RunBuilder(bank, rng, s % 3 - 1).build_run(RUN_LENGTH, act), rng);
        }
    }
    {
        // A save played for three to eight days, a quick run and the review each day, by a player right
        // seven times in ten; then the review of the next morning.
        ModeRuns& m = mode("review", 0);
        for (int s = 0; s < seeds; ++s) {
            Random rng;
            rng.seed(900000 + static_cast<std::uint64_t>(s));
            Random player;
            player.seed(700000 + static_cast<std::uint64_t>(s));
            SaveData save;
            const int days = 3 + s % 6;
            int day = FIRST_DAY;
            for (; day < FIRST_DAY + days; ++day) {
                save.today_override = day;
                play_into(bank, save,
                          korvane::RunBuilder(bank, rng, korvane::bias_from_rate(save.recent_rate())).build_run(RUN_LENGTH, 0),
                          rng, player);
                const QStringList due = save.due_ids();
                play_into(bank, save,
                          korvane::build_review(bank, rng, due, save.confusions, Bank::review_length(due.size(), RUN_LENGTH)),
                          rng, player);
            }
            std::vector<Round> rounds;
            for (int wait = 0; rounds.empty() && wait < 7; ++wait, ++day) {
                save.today_override = day;
                const QStringList due = save.due_ids();
                rounds = korvane::build_review(bank, rng, due, save.confusions, Bank::review_length(due.size(), RUN_LENGTH));
            }
            add_run(bank, m, rounds, rng);
        }
    }
    return modes;
}

// ---- players ------------------------------------------------------------------------------------

enum Player { Uniform, Base, Longest, Shortest, Position, Cue, Echo, Mix, Judge7, Judge9, PLAYERS };
const char* const PLAYER_NAMES[PLAYERS] = {"uniform", "base", "longest", "shortest", "position",
                                           "cue",     "echo", "mix",     "judge.7",  "judge.9"};
constexpr int READERLESS = Mix;  // players before this one are the plain non-readers

struct Rate {
    double right = 0;
    double seen = 0;
    double of() const { return (right + 1.0) / (seen + 2.0); }
};

// What the learned players learned on one half of the seeds, per mode/type key.
struct Learned {
    QHash<QString, QHash<QString, Rate>> text;
    QHash<QString, std::map<std::pair<int, int>, Rate>> position;  // (options, position)
    QHash<QString, QHash<QString, Rate>> word;
    QHash<QString, int> best;  // mix: the player chosen per key
    // The option texts that are labels rather than one exchange's own text: right about two subjects
    // or more (« Aucune… », the verdicts, a technique's name, « Tour 2 », a bucket).
    QHash<QString, QSet<QString>> labels;
};

int argmax_random(const std::vector<double>& score, Random& rng) {
    double top = -1e300;
    std::vector<int> at;
    for (int k = 0; k < static_cast<int>(score.size()); ++k) {
        if (score[static_cast<std::size_t>(k)] > top + 1e-12) {
            top = score[static_cast<std::size_t>(k)];
            at.assign(1, k);
        } else if (std::abs(score[static_cast<std::size_t>(k)] - top) <= 1e-12) {
            at.push_back(k);
        }
    }
    return at.empty() ? 0 : at[rng.index(at.size())];
}

// A sort round's cards: uniform sides; base, every card on the side most cards were on; position,
// the side most often right at that place; cue, by the words of the card's name.
Answer sort_guess(const Asked& a, Player p, const Learned* both, Random& rng) {
    const Learned& l = both[1 - a.fold];
    Answer ans;
    const int n = static_cast<int>(a.q.sort_cards.size());
    for (int k = 0; k < n; ++k) {
        double deter = rng.real() - 0.5;
        if (p == Base) deter = l.text.value(a.key).value(QStringLiteral("deter")).of() - 0.5;
        else if (p == Position) {
            const auto& table = l.position.value(a.key);
            const auto it = table.find({n, k});
            if (it != table.end()) deter = it->second.of() - 0.5;
        } else if (p == Cue) {
            double s = 0;
            const auto& table = both[1 - a.option_fold[static_cast<std::size_t>(k)]].word.value(a.key);
            for (const QString& w : a.option_words[static_cast<std::size_t>(k)]) {
                const auto it = table.constFind(w);
                if (it != table.constEnd() && it->seen >= 3) s += std::log(it->of() / (1.0 - it->of()));
            }
            if (s != 0) deter = s;
        }
        ans.sorted.push_back(deter > 0 ? 1 : 0);
    }
    return ans;
}

Answer guess(const Asked& a, Player p, const Learned* both, Random& rng) {
    const Learned& l = both[1 - a.fold];
    if (p == Mix) p = static_cast<Player>(l.best.value(a.key, Uniform));
    if (a.q.type() == RoundType::Sort) {
        if (p == Judge7 || p == Judge9) return judging_answer(a.q, p == Judge7 ? 0.7 : 0.9, rng);
        return sort_guess(a, p, both, rng);
    }
    const int n = static_cast<int>(a.q.options.size());
    Answer ans;
    std::vector<double> score(static_cast<std::size_t>(n), 0.0);
    switch (p) {
    case Uniform: break;
    case Base:
        for (int k = 0; k < n; ++k) {
            const QString& o = a.q.options[k];
            score[static_cast<std::size_t>(k)] = l.labels.value(a.key).contains(o) ? l.text.value(a.key).value(o).of() : 0.0;
        }
        break;
    case Longest:
    case Shortest:
        for (int k = 0; k < n; ++k)
            score[static_cast<std::size_t>(k)] = (p == Longest ? 1 : -1) * static_cast<double>(a.q.options[k].size());
        break;
    case Position: {
        const auto& table = l.position.value(a.key);
        for (int k = 0; k < n; ++k) {
            const auto it = table.find({n, k});
            score[static_cast<std::size_t>(k)] = it == table.end() ? 0.0 : it->second.of();
        }
        break;
    }
    case Cue: {
        for (int k = 0; k < n; ++k) {
            const auto& table = both[1 - a.option_fold[static_cast<std::size_t>(k)]].word.value(a.key);
            double s = 0;
            int used = 0;
            for (const QString& w : a.option_words[static_cast<std::size_t>(k)]) {
                const auto it = table.constFind(w);
                if (it == table.constEnd() || it->seen < 3) continue;
                s += std::log(it->of() / (1.0 - it->of()));
                ++used;
            }
            score[static_cast<std::size_t>(k)] = used ? s / used : 0.0;
        }
        break;
    }
    case Echo:
        for (int k = 0; k < n; ++k) {
            int shared = 0;
            for (const QString& w : a.option_words[static_cast<std::size_t>(k)]) shared += a.exchange_words.contains(w);
            score[static_cast<std::size_t>(k)] = shared;
        }
        break;
    case Judge7:
    case Judge9: return judging_answer(a.q, p == Judge7 ? 0.7 : 0.9, rng);
    default: break;
    }
    ans.option = argmax_random(score, rng);
    return ans;
}

// The plain learned players fitted on the rounds of one half of the subjects (and, for the cue
// words, on the texts of that half wherever they appear).
Learned learn(const std::vector<ModeRuns>& modes, int fold) {
    Learned l;
    QHash<QString, QHash<QString, QSet<QString>>> right_for;
    for (const ModeRuns& m : modes)
        for (const Asked& a : m.rounds) {
            const bool in = a.fold == fold;
            auto count_words = [&](std::size_t k, double right) {
                if (a.option_fold[k] != fold) return;
                for (const QString& w : a.option_words[k]) {
                    Rate& r = l.word[a.key][w];
                    r.seen += 1;
                    r.right += right;
                }
            };
            if (a.q.type() == RoundType::Sort) {
                const int n = static_cast<int>(a.q.sort_cards.size());
                for (int k = 0; k < n; ++k) {
                    const double deter = a.q.sort_deterministic[static_cast<std::size_t>(k)] ? 1 : 0;
                    if (in)
                        for (Rate* r : {&l.text[a.key][QStringLiteral("deter")], &l.position[a.key][{n, k}]}) {
                            r->seen += 1;
                            r->right += deter;
                        }
                    count_words(static_cast<std::size_t>(k), deter);
                }
                continue;
            }
            const int n = static_cast<int>(a.q.options.size());
            for (int k = 0; k < n; ++k) {
                const bool right = k == a.q.correct;
                count_words(static_cast<std::size_t>(k), right);
                if (!in) continue;
                if (right) right_for[a.key][a.q.options[k]].insert(a.q.first() + a.q.round.scenario);
                Rate& t = l.text[a.key][a.q.options[k]];
                t.seen += 1;
                t.right += right;
                Rate& p = l.position[a.key][{n, k}];
                p.seen += 1;
                p.right += right;
            }
        }
    for (auto k = right_for.constBegin(); k != right_for.constEnd(); ++k)
        for (auto t = k.value().constBegin(); t != k.value().constEnd(); ++t)
            if (t.value().size() >= 2) l.labels[k.key()].insert(t.key());
    return l;
}

// The mix that scores the other half: per key, the plain player that did best on this half, itself
// scored by the players fitted on the other half.
void choose_mix(const std::vector<ModeRuns>& modes, Learned* both, int fold, Random& rng) {
    QHash<QString, std::array<double, READERLESS>> points;
    for (const ModeRuns& m : modes)
        for (const Asked& a : m.rounds) {
            if (a.fold != fold) continue;
            auto& row = points[a.key];
            for (int p = 0; p < READERLESS; ++p)
                row[static_cast<std::size_t>(p)] += korvane::judge(a.q, guess(a, static_cast<Player>(p), both, rng)).points;
        }
    for (auto it = points.constBegin(); it != points.constEnd(); ++it) {
        const auto& row = it.value();
        both[fold].best.insert(it.key(), static_cast<int>(std::max_element(row.begin(), row.end()) - row.begin()));
    }
}

struct Tally {
    std::array<double, PLAYERS> points {};
    double rounds = 0;
};

// What a learned player leans on for one mode/type key, from both halves: the words and the
// option texts whose rate of being right is furthest from their share, and the positions.
void print_tells(const std::vector<ModeRuns>& modes, const Learned* both, const QString& key) {
    std::printf("tells of %s\n", key.toUtf8().constData());
    // Where the right option falls among the options by length, and how often each right text is right.
    std::map<int, int> rank;
    QHash<QString, std::pair<int, int>> right_text;
    for (const ModeRuns& m : modes)
        for (const Asked& a : m.rounds) {
            if (a.key != key || a.q.correct < 0 || a.q.options.isEmpty()) continue;
            int longer = 0;
            for (const QString& o : a.q.options) longer += o.size() > a.q.options[a.q.correct].size();
            ++rank[longer];
            for (int k = 0; k < a.q.options.size(); ++k) {
                auto& t = right_text[a.q.options[k].left(40)];
                t.second += 1;
                t.first += k == a.q.correct;
            }
        }
    std::printf("  options longer than the right one:");
    for (const auto& [n, count] : rank) std::printf(" %d:%d", n, count);
    std::printf("\n  right when offered:");
    for (auto it = right_text.constBegin(); it != right_text.constEnd(); ++it)
        if (it->second >= 20) std::printf(" [%s] %d/%d", it.key().toUtf8().constData(), it->first, it->second);
    std::printf("\n");
    for (int f = 0; f < 2; ++f) {
        std::vector<std::pair<double, QString>> words;
        const auto table = both[f].word.value(key);
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            if (it->seen >= 8) words.push_back({it->of(), it.key() + QStringLiteral(" (%1/%2)").arg(it->right).arg(it->seen)});
        std::sort(words.begin(), words.end());
        std::printf("  half %d, words most often right:", f);
        for (std::size_t k = words.size(); k-- > 0 && k + 12 >= words.size();)
            std::printf(" %s", words[k].second.toUtf8().constData());
        std::printf("\n  half %d, words least often right:", f);
        for (std::size_t k = 0; k < words.size() && k < 12; ++k) std::printf(" %s", words[k].second.toUtf8().constData());
        std::printf("\n  half %d, positions:", f);
        for (const auto& [at, r] : both[f].position.value(key))
            std::printf(" %d/%d %.2f (%.0f)", at.second, at.first, r.of(), r.seen);
        std::printf("\n");
    }
}

void report(const Bank& bank, int seeds) {
    const std::vector<ModeRuns> modes = build_modes(bank, seeds);
    Random rng;
    rng.seed(42);
    Learned learned[2] = {learn(modes, 0), learn(modes, 1)};
    if (const char* env = std::getenv("KORVANE_GUESSER_TELLS"))
        for (const QString& key : QString::fromUtf8(env).split(QLatin1Char(','), Qt::SkipEmptyParts))
            print_tells(modes, learned, key);
    choose_mix(modes, learned, 0, rng);
    choose_mix(modes, learned, 1, rng);

    std::printf("points per round out of 100, %d runs per mode; learned players fitted on the other half of the subjects\n",
                seeds);
    std::printf("%-18s %6s", "mode/type", "rounds");
    for (const char* name : PLAYER_NAMES) std::printf(" %8s", name);
    std::printf(" %8s %8s\n", "best-nr", "over-u");
    for (const ModeRuns& m : modes) {
        std::map<QString, Tally> by_type;
        Tally total;
        std::vector<std::array<double, PLAYERS>> run_score(static_cast<std::size_t>(m.runs));
        for (const Asked& a : m.rounds) {
            Tally& t = by_type[korvane::round_type_name(a.q.type())];
            t.rounds += 1;
            total.rounds += 1;
            for (int p = 0; p < PLAYERS; ++p) {
                const double pts = korvane::judge(a.q, guess(a, static_cast<Player>(p), learned, rng)).points;
                t.points[static_cast<std::size_t>(p)] += pts;
                total.points[static_cast<std::size_t>(p)] += pts;
                run_score[static_cast<std::size_t>(a.run)][static_cast<std::size_t>(p)] += pts;
            }
        }
        auto line = [](const QString& label, const Tally& t) {
            std::printf("%-18s %6.0f", label.toUtf8().constData(), t.rounds);
            double best = 0;
            for (int p = 0; p < PLAYERS; ++p) {
                const double v = 100.0 * t.points[static_cast<std::size_t>(p)] / std::max(1.0, t.rounds);
                if (p <= Mix) best = std::max(best, v);
                std::printf(" %8.1f", v);
            }
            const double uniform = 100.0 * t.points[Uniform] / std::max(1.0, t.rounds);
            std::printf(" %8.1f %8.1f\n", best, best - uniform);
            return best;
        };
        for (const auto& [type, t] : by_type) line(m.name + QLatin1Char('/') + type, t);
        const double best = line(m.name + QStringLiteral(" (all)"), total);
        const double judge7 = 100.0 * total.points[Judge7] / std::max(1.0, total.rounds);
        std::printf("%-18s margin of judge.7 over the best non-reader: %.1f points per round\n", m.name.toUtf8().constData(),
                    judge7 - best);
        if (m.act > 0 && m.act < 3 && m.runs > 0) {
            std::printf("%-18s share of runs reaching %.0f (opens act %d):", m.name.toUtf8().constData(), korvane::ACT_UNLOCK,
                        m.act + 1);
            double best_nr = 0;
            for (int p = 0; p < PLAYERS; ++p) {
                int open = 0;
                for (const auto& s : run_score) open += s[static_cast<std::size_t>(p)] >= korvane::ACT_UNLOCK - 1e-9;
                const double share = 100.0 * open / m.runs;
                if (p <= Mix) best_nr = std::max(best_nr, share);
                std::printf(" %s %.1f%%", PLAYER_NAMES[p], share);
            }
            std::printf("; best non-reader %.1f%%\n", best_nr);
        }
        std::printf("\n");
    }
}

void BM_Guessers(benchmark::State& state) {
    Bank bank;
    if (!bench::load_shipped(bank) || bank.items.size() < 20) {
        state.SkipWithError("no usable data/bank.json");
        return;
    }
    const int seeds = seeds_wanted();
    for (auto _ : state) report(bank, seeds);
}

}  // namespace

BENCHMARK(BM_Guessers)->Iterations(1)->Unit(benchmark::kMillisecond);
