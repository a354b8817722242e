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
    const MarkKinds kinds = mark_kinds(text);
    return kinds.clue || kinds.lure;
}

MarkKinds mark_kinds(const QString& text) {
    MarkKinds out;
    for (qsizetype i = text.indexOf(u"{{"); i >= 0; i = text.indexOf(u"{{", i + 1)) {
        const qsizetype n = letter_tag_length(text, i);
        if (n == 0) continue;
        const QStringView tag = QStringView(text).mid(i, n);
        if (tag == CACHE_OPEN) out.hidden = true;
        else if (tag == u"{{leurre}}") out.lure = true;
        else out.clue = true;
    }
    return out;
}

QStringList marked_runs(const QString& text, bool hidden) {
    QStringList out;
    QStringList closes;   // the closing tag of each run still open, innermost last
    qsizetype start = 0;  // where the outermost open run began
    qsizetype i = 0;
    while (i < text.size()) {
        const QStringView rest = QStringView(text).mid(i);
        const bool hidden_tag = rest.startsWith(CACHE_OPEN) || rest.startsWith(CACHE_CLOSE);
        qsizetype n = 0;
        if (hidden_tag && !hidden) {
            // Left out, and transparent: a clue inside a hidden run is still a clue.
            n = rest.startsWith(CACHE_OPEN) ? CACHE_OPEN.size() : CACHE_CLOSE.size();
        } else if (rest.startsWith(CACHE_CLOSE) || rest.startsWith(RUN_CLOSE)) {
            n = rest.startsWith(CACHE_CLOSE) ? CACHE_CLOSE.size() : RUN_CLOSE.size();
            if (!closes.isEmpty()) {
                closes.removeLast();
                if (closes.isEmpty()) out << text.mid(start, i + n - start);
            }
        } else if ((n = letter_tag_length(text, i)) > 0) {
            if (closes.isEmpty()) start = i;
            closes << (rest.startsWith(CACHE_OPEN) ? CACHE_CLOSE : RUN_CLOSE);
        } else {
            n = 1;
        }
        i += n;
    }
    if (!closes.isEmpty()) {
        QString run = text.mid(start);
        while (!closes.isEmpty()) run += closes.takeLast();
        out << run;
    }
    return out;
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
