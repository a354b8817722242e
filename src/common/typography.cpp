#include "common/typography.h"

#include <algorithm>

namespace korvane {

namespace {

QStringList& verbatim_texts() {
    static QStringList texts;
    return texts;
}

bool is_high_mark(QChar c) { return c == u';' || c == u'!' || c == u'?' || c == u':'; }

// A character that typesetting changes or adds a space beside.
bool is_typeset_mark(QChar c) { return is_high_mark(c) || c == u'«' || c == u'»'; }

// The verbatim texts that typesetting could change: those holding a mark or a space between words.
// Looking the others up in every text would only mark characters that stay as they are anyway.
QStringList& shielding_texts() {
    static QStringList texts;
    return texts;
}

// The space a mark wants before it (or after it, for «).
QChar space_for(QChar mark) { return QChar(mark == u':' ? NO_BREAK_SPACE : NARROW_NO_BREAK_SPACE); }

// Whether a mark of a prose text stands where French wants a space that is missing: right after a word
// and followed by nothing, a space, a line feed or another mark. "?!" gets one space, not two; "12:30",
// "https://", "page?id=3" and "(?)" are not punctuation of a sentence and keep their shape.
bool wants_space_before(const QString& s, qsizetype i) {
    if (i == 0) return false;
    const QChar prev = s[i - 1];
    if (s[i] == u'»') return !prev.isSpace() && !is_word_space(prev) && prev != u'«';
    if (prev.isSpace() || is_word_space(prev) || is_high_mark(prev) || prev == u'«' || prev == u'(' || prev == u'[' ||
        prev == u'{' || prev == u'`')
        return false;
    if (i + 1 >= s.size()) return true;
    const QChar next = s[i + 1];
    return next.isSpace() || is_word_space(next) || is_high_mark(next) || next == u'»' || next == u'.' || next == u',' ||
           next == u')' || next == u'"' || next == u'\u2026';
}

// Marks inline code (`…` on one line) and fenced code (``` … ```) as verbatim, backticks included.
void mark_code(const QString& s, std::vector<Spacing>& mode) {
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u'`') {
            ++i;
            continue;
        }
        qsizetype end = -1;
        if (QStringView(s).mid(i).startsWith(u"```")) {
            const qsizetype close = s.indexOf(QStringLiteral("```"), i + 3);
            end = close < 0 ? s.size() : close + 3;
        } else {
            for (qsizetype j = i + 1; j < s.size() && s[j] != u'\n'; ++j) {
                if (s[j] == u'`') {
                    end = j + 1;
                    break;
                }
            }
            if (end < 0) {  // a lone backtick is a character, not code
                ++i;
                continue;
            }
        }
        for (qsizetype k = i; k < end; ++k) mode[static_cast<std::size_t>(k)] = Spacing::Verbatim;
        i = end;
    }
}

// The units a number is written with in the bank's texts; each must end the word it starts.
bool unit_at(const QString& s, qsizetype k) {
    static const char16_t* const UNITS[] = {u"M€",  u"k€", u"Md€", u"€",   u"%",  u"°C", u"MWh", u"kWh",
                                            u"TWh", u"MW", u"kW",  u"GW",  u"km", u"cm", u"mm",  u"kg",
                                            u"Mo",  u"Go", u"Ko",  u"min", u"h",  u"m",  u"g"};
    const QStringView rest = QStringView(s).mid(k);
    for (const char16_t* unit : UNITS) {
        const QStringView u(unit);
        if (!rest.startsWith(u)) continue;
        const qsizetype end = k + u.size();
        if (end >= s.size() || !s[end].isLetterOrNumber()) return true;
    }
    return false;
}

// The space a number keeps beside it, or null: inside its digits ("2 340", narrow, as French printers
// group thousands) or before its unit ("340 €"). A space after a number and before anything else, as
// in a phone number or "les 10 salariés", stays a space.
QChar number_space(const QString& s, qsizetype i) {
    if (i == 0 || !s[i - 1].isDigit() || i + 1 >= s.size()) return {};
    const qsizetype next = i + 1;
    qsizetype digits = 0;
    while (next + digits < s.size() && s[next + digits].isDigit()) ++digits;
    if (digits == 3 && (next + 3 >= s.size() || !s[next + 3].isLetterOrNumber())) return QChar(NARROW_NO_BREAK_SPACE);
    if (digits == 0 && unit_at(s, next)) return QChar(NO_BREAK_SPACE);
    return {};
}

// Whether a text holds a space right after a digit: the only place number_space can change anything.
bool has_number_space(const QString& s) {
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i] == u' ' && s[i - 1].isDigit()) return true;
    return false;
}

void mark_verbatim_texts(const QString& s, std::vector<Spacing>& mode) {
    for (const QString& t : shielding_texts()) {
        for (qsizetype at = s.indexOf(t); at >= 0; at = s.indexOf(t, at + t.size()))
            for (qsizetype k = at; k < at + t.size(); ++k) mode[static_cast<std::size_t>(k)] = Spacing::Verbatim;
    }
}

}  // namespace

bool is_word_space(QChar c) { return c == u' ' || c == NO_BREAK_SPACE || c == NARROW_NO_BREAK_SPACE; }

void set_verbatim(const QStringList& texts) {
    QStringList kept;
    for (const QString& t : texts)
        if (!t.isEmpty()) kept << t;
    verbatim_texts() = kept;
    QStringList shielding;
    for (const QString& t : kept)
        if (std::any_of(t.begin(), t.end(), [](QChar c) { return is_typeset_mark(c) || is_word_space(c); })) shielding << t;
    shielding_texts() = shielding;
}

const QStringList& verbatim() { return verbatim_texts(); }

std::vector<QString> typeset(const std::vector<TypesetPiece>& pieces) {
    // Without a mark nothing changes: most texts of a screen are given back at once.
    const bool any_mark = std::any_of(pieces.begin(), pieces.end(), [](const TypesetPiece& p) {
        return p.spacing != Spacing::Verbatim &&
               (std::any_of(p.text.begin(), p.text.end(), is_typeset_mark) || has_number_space(p.text));
    });
    if (!any_mark) {
        std::vector<QString> same;
        same.reserve(pieces.size());
        for (const TypesetPiece& p : pieces) same.push_back(p.text);
        return same;
    }
    QString s;
    std::vector<Spacing> mode;
    std::vector<std::size_t> owner;  // the piece each character comes from
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        s += pieces[p].text;
        mode.insert(mode.end(), static_cast<std::size_t>(pieces[p].text.size()), pieces[p].spacing);
        owner.insert(owner.end(), static_cast<std::size_t>(pieces[p].text.size()), p);
    }
    mark_code(s, mode);
    mark_verbatim_texts(s, mode);

    const auto n = static_cast<std::size_t>(s.size());
    QString shown = s;
    std::vector<QChar> before(n), after(n);  // a space added before / after the character, or null
    auto free_space = [&](qsizetype k) {
        return k >= 0 && k < s.size() && is_word_space(s[k]) && mode[static_cast<std::size_t>(k)] != Spacing::Verbatim;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const auto u = static_cast<std::size_t>(i);
        const QChar c = s[i];
        if (mode[u] == Spacing::Verbatim) continue;
        if (c == u' ') {
            if (const QChar kept = number_space(s, i); !kept.isNull()) shown[i] = kept;
        } else if (is_high_mark(c) || c == u'»') {
            const QChar space = space_for(c);
            qsizetype j = i - 1;
            for (; free_space(j); --j) shown[j] = space;
            if (j == i - 1 && mode[u] == Spacing::Prose && wants_space_before(s, i)) before[u] = space;
        } else if (c == u'«') {
            qsizetype j = i + 1;
            for (; free_space(j); ++j) shown[j] = QChar(NARROW_NO_BREAK_SPACE);
            if (j == i + 1 && mode[u] == Spacing::Prose && j < s.size() && !s[j].isSpace() && s[j] != u'»')
                after[u] = QChar(NARROW_NO_BREAK_SPACE);
        }
    }

    std::vector<QString> out(pieces.size());
    const bool added = std::any_of(before.begin(), before.end(), [](QChar c) { return !c.isNull(); }) ||
                       std::any_of(after.begin(), after.end(), [](QChar c) { return !c.isNull(); });
    if (!added) {  // spaces only converted: each piece is its own stretch of the text, as long as it was
        qsizetype at = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            out[p] = shown.mid(at, pieces[p].text.size());
            at += pieces[p].text.size();
        }
        return out;
    }
    for (std::size_t u = 0; u < n; ++u) {
        QString& piece = out[owner[u]];
        if (!before[u].isNull()) piece += before[u];
        piece += shown[static_cast<qsizetype>(u)];
        if (!after[u].isNull()) piece += after[u];
    }
    return out;
}

QString typeset(const QString& text, Spacing spacing) {
    if (spacing == Spacing::Verbatim) return text;
    return typeset(std::vector<TypesetPiece> {{text, spacing}}).front();
}

}  // namespace korvane
