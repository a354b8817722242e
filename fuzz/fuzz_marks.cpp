// libFuzzer target: arbitrary text through the three renderings of inline marks. None may crash, the
// highlighted rendering must produce balanced markup in which no character of the text became a tag,
// and neither the plain rendering nor the human view may hold a mark, not even one that the removal of
// another would put together.
#include "kit/marks.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool holds_mark(const QString& s) {
    static const QRegularExpression mark(QStringLiteral("\\{\\{[a-z]*\\}\\}|\\{\\{/\\}\\}|\\{\\{/cache\\}\\}"));
    return s.contains(mark);
}

// The styled-text markup with the tags the kit writes taken out: what is left came from the text, and
// must hold no angle bracket of its own.
QString without_own_tags(const QString& markup) {
    static const QRegularExpression tag(QStringLiteral("<br>|<font color=\"#[0-9A-Fa-f]{6,8}\">|</font>|<s>|</s>"));
    return QString(markup).remove(tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString plain = korvane::strip_marks(text);
    const QString human = korvane::human_view(text);
    const QString markup = korvane::kit::marks_to_bbcode(text).to_styled().markup;
    check(markup.count(QStringLiteral("<font")) == markup.count(QStringLiteral("</font>")));
    check(markup.count(QStringLiteral("<s>")) == markup.count(QStringLiteral("</s>")));
    const QString rest = without_own_tags(markup);
    check(!rest.contains(QLatin1Char('<')) && !rest.contains(QLatin1Char('>')));
    check(!holds_mark(plain));
    check(!holds_mark(human));
    return 0;
}
