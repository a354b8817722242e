#include "common/marks.h"

#include <QRegularExpression>

namespace korvane {

namespace {

const QRegularExpression& any_mark() {
    static const QRegularExpression re(QStringLiteral("\\{\\{[a-z]*\\}\\}|\\{\\{/\\}\\}"));
    return re;
}

const QRegularExpression& hidden_run() {
    static const QRegularExpression re(QStringLiteral("\\{\\{cache\\}\\}.*?\\{\\{/cache\\}\\}"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

}  // namespace

qsizetype letter_tag_length(const QString& text, qsizetype i) {
    if (!QStringView(text).mid(i).startsWith(u"{{")) return 0;
    qsizetype j = i + 2;
    while (j < text.size() && text[j] >= u'a' && text[j] <= u'z') ++j;
    if (j == i + 2) return 0;
    if (j + 1 < text.size() && text[j] == u'}' && text[j + 1] == u'}') return j + 2 - i;
    return 0;
}

bool has_highlight(const QString& text) {
    for (qsizetype i = text.indexOf(u"{{"); i >= 0; i = text.indexOf(u"{{", i + 1)) {
        const qsizetype n = letter_tag_length(text, i);
        if (n > 0 && QStringView(text).mid(i, n) != CACHE_OPEN) return true;
    }
    return false;
}

QString strip_marks(const QString& text) {
    QString out = text;
    // Removing one mark can join the pieces of another ("{{ind{{/}}ice}}"): again until none is left.
    // Each pass takes away at least one "{{", so this ends.
    do {
        out.replace(CACHE_OPEN, HIDDEN_OPEN);
        out.replace(CACHE_CLOSE, HIDDEN_CLOSE);
        out.remove(any_mark());
    } while (out.contains(any_mark()) || out.contains(CACHE_CLOSE));
    return out;
}

QString human_view(const QString& text) {
    QString out = text;
    out.remove(hidden_run());
    return strip_marks(out);
}

}  // namespace korvane
