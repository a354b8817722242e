#include "common/wording.h"

#include "common/typography.h"

#include <QDate>
#include <QRegularExpression>

namespace korvane {

namespace {

const QString ELLIPSIS = QStringLiteral("…");

bool is_break(QChar c) { return c.isSpace() || is_word_space(c); }

bool dangles(QChar c) { return is_break(c) || c == u',' || c == u';' || c == u':' || c == u'-' || c == u'—' || c == u'('; }

}  // namespace

const QString& agree(int n, const QString& one, const QString& many) { return n >= 2 || n <= -2 ? many : one; }

QString counted(int n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + agree(n, one, many);
}

QString counted_in_words(int n, const QString& one, const QString& many) {
    return number_word(n) + QLatin1Char(' ') + agree(n, one, many);
}

QString times_done(int n, const QString& participle) {
    if (n <= 0) return QStringLiteral("il n’a jamais ") + participle;
    if (n == 1) return QStringLiteral("il n’a ") + participle + QStringLiteral(" qu’une fois");
    return QStringLiteral("il a %1 %2 fois").arg(participle).arg(n);
}

QString cut(const QString& text, int max_chars) {
    if (text.size() <= max_chars) return text;
    if (max_chars <= ELLIPSIS.size()) return ELLIPSIS;
    const qsizetype room = max_chars - ELLIPSIS.size();
    // The last break at or before `room` keeps whole words; a word that begins at `room` is whole too.
    qsizetype end = room;
    if (!is_break(text[room])) {
        while (end > 0 && !is_break(text[end - 1])) --end;
        if (end == 0) end = room;  // one long word: cut it rather than show nothing
    }
    while (end > 0 && dangles(text[end - 1])) --end;
    if (end > 0 && text[end - 1].isHighSurrogate()) --end;
    return text.left(end) + ELLIPSIS;
}

QString french_list(const QStringList& items) {
    if (items.size() <= 1) return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + items.last();
}

QString number_word(int n) {
    static const char16_t* WORDS[] = {u"zéro", u"un",   u"deux", u"trois", u"quatre", u"cinq",
                                      u"six",  u"sept", u"huit", u"neuf",  u"dix"};
    if (n >= 0 && n <= 10) return QString::fromUtf16(WORDS[n]);
    return QString::number(n);
}

QString french_date(const QString& iso, bool in_words) {
    static const QString MONTHS[] = {QStringLiteral("janvier"), QStringLiteral("février"),  QStringLiteral("mars"),
                                     QStringLiteral("avril"),   QStringLiteral("mai"),      QStringLiteral("juin"),
                                     QStringLiteral("juillet"), QStringLiteral("août"),     QStringLiteral("septembre"),
                                     QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    if (!d.isValid() || iso.size() != 10) return iso;
    if (!in_words) return d.toString(QStringLiteral("dd/MM/yyyy"));
    const QString day = d.day() == 1 ? QStringLiteral("1er") : QString::number(d.day());
    return QStringLiteral("%1 %2 %3").arg(day, MONTHS[d.month() - 1]).arg(d.year());
}

QString with_french_dates(const QString& text, bool in_words) {
    static const QRegularExpression iso(QStringLiteral("(?<![0-9])[0-9]{4}-[0-9]{2}-[0-9]{2}(?![0-9])"));
    QString out;
    qsizetype at = 0;
    for (auto it = iso.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(at, m.capturedStart() - at);
        out += french_date(m.captured(), in_words);
        at = m.capturedEnd();
    }
    out += QStringView(text).sliced(at);
    return out;
}

}  // namespace korvane
