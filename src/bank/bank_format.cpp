#include "bank/bank_format.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace korvane::format {

QStringList verdicts_for(const QString& kind) {
    if (kind == u"attack") return ATTACK_VERDICTS;
    if (kind == u"benign") return BENIGN_VERDICTS;
    return {};
}

qsizetype text_limit(std::string_view key) {
    static constexpr std::string_view titles[] = {"technique", "name",  "bot",        "label", "agent",
                                                  "tool",      "lever", "wave_names", "title"};
    static constexpr std::string_view options[] = {"answer", "decoys"};
    static constexpr std::string_view prompts[] = {"prompt", "turns"};
    auto among = [key](const auto& names) {
        for (std::string_view n : names)
            if (n == key) return true;
        return false;
    };
    if (among(titles)) return TITLE_MAX;
    if (among(options)) return OPTION_MAX;
    if (among(prompts)) return PROMPT_MAX;
    return TEXT_MAX;
}

namespace {

// "YYYY-MM-DD" read by hand: the loader checks every trial's date, and a pattern and a date format
// would cost more than the rest of its checks.
QDate iso_day(QStringView text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return {};
    auto number = [&](qsizetype from, qsizetype count) {
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (text[i] < u'0' || text[i] > u'9') return -1;
            v = v * 10 + (text[i].unicode() - u'0');
        }
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 0 || month < 0 || day < 0) return {};
    return QDate(year, month, day);  // invalid for a day that the calendar does not have
}

}  // namespace

bool valid_date(const QString& date) {
    const qsizetype slash = date.indexOf(u'/');
    const QDate first = iso_day(QStringView(date).left(slash < 0 ? date.size() : slash));
    if (!first.isValid()) return false;
    if (slash < 0) return true;
    const QDate last = iso_day(QStringView(date).mid(slash + 1));
    return last.isValid() && first <= last;
}

namespace {

int edit_distance(const QString& a, const QString& b) {
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[static_cast<std::size_t>(j)];
            row[static_cast<std::size_t>(j)] =
                std::min({up + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row.back();
}

// Lower case, accents and spaces gone: "{{ Caché }}" and "{{cache}}" are the same slip.
QString folded(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing && !c.isSpace()) out += c.toLower();
    return out;
}

const QStringList NAMED_MARKS = {QStringLiteral("indice"), QStringLiteral("leurre"), QStringLiteral("cache"), QStringLiteral("/"),
                                 QStringLiteral("/cache")};

// Every "{{…}}" of a text with no brace inside, as the renderings would meet them.
const QRegularExpression& brace_run() {
    static const QRegularExpression run(QStringLiteral("\\{\\{([^{}]{0,40})\\}\\}"));
    return run;
}

bool is_mark(const QString& inner) {
    static const QRegularExpression mark(QStringLiteral("^/?[a-z]*$"));
    if (!mark.match(inner).hasMatch()) return false;
    return !inner.startsWith(u'/') || inner == u"/" || inner == u"/cache";
}

}  // namespace

QString nearest(const QString& key, const std::vector<std::string_view>& keys) {
    QString best;
    int best_distance = 3;  // two edits at most
    for (std::string_view k : keys) {
        const QString candidate = QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size()));
        const int d = edit_distance(folded(key), candidate);
        if (d < best_distance && d < candidate.size()) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

QString marks_fault(const QString& text) {
    auto runs = brace_run().globalMatch(text);
    while (runs.hasNext()) {
        const QRegularExpressionMatch m = runs.next();
        const QString inner = m.captured(1);
        if (is_mark(inner)) continue;
        const QString meant = folded(inner);
        if (NAMED_MARKS.contains(meant) || meant == u"/indice" || meant == u"/leurre") {
            const QString mark = meant.startsWith(u'/') && meant != u"/cache" ? QStringLiteral("/") : meant;
            return QStringLiteral(
                       "marque inconnue « %1 » (position %2), montrée telle quelle au joueur : écrivez « {{%3}} », "
                       "en minuscules sans accent ni espace")
                .arg(m.captured(0))
                .arg(m.capturedStart())
                .arg(mark);
        }
    }
    // The marks as the renderings read them: {{letters}} opens a clue, lure or highlight, {{/}} closes
    // the innermost one, {{cache}} … {{/cache}} frame a hidden run. Anything else is text.
    static const QRegularExpression mark(QStringLiteral("\\{\\{(/?)([a-z]*)\\}\\}"));
    std::vector<QString> open;
    auto it = mark.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.capturedView(1).isEmpty();
        const QString tag = m.captured(2);
        if (!closing) {
            if (!tag.isEmpty()) open.push_back(tag);  // "{{}}" is removed as text, opens nothing
            continue;
        }
        if (tag != u"cache" && !tag.isEmpty()) continue;  // "{{/x}}" is no mark
        const bool hidden = tag == u"cache";
        if (open.empty())
            return QStringLiteral("marque %1 sans ouverture (position %2)").arg(m.captured(0)).arg(m.capturedStart());
        const bool top_hidden = open.back() == u"cache";
        if (hidden != top_hidden)
            return QStringLiteral("marque %1 ferme « {{%2}} » (position %3)")
                .arg(m.captured(0), open.back())
                .arg(m.capturedStart());
        open.pop_back();
    }
    if (!open.empty()) return QStringLiteral("marque « {{%1}} » jamais fermée").arg(open.back());
    return {};
}

QStringList marks_notes(const QString& text) {
    QStringList out;
    auto runs = brace_run().globalMatch(text);
    while (runs.hasNext()) {
        const QRegularExpressionMatch m = runs.next();
        const QString inner = m.captured(1);
        if (inner.isEmpty() || NAMED_MARKS.contains(inner)) continue;
        if (is_mark(inner)) {
            out << QStringLiteral(
                       "marque « %1 » : surlignée comme un indice, mais ce n’en est pas un pour les manches "
                       "« repère » ; les marques du jeu sont {{indice}}, {{leurre}} et {{cache}}")
                       .arg(m.captured(0));
        } else if (!NAMED_MARKS.contains(folded(inner)) && folded(inner) != u"/indice" && folded(inner) != u"/leurre") {
            out << QStringLiteral("« %1 » n’est pas une marque : montré tel quel au joueur").arg(m.captured(0));
        }
    }
    return out;
}

}  // namespace korvane::format
