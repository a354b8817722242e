// The pure pieces of the round screen and the reveal: block art kept in columns, the loupe's model
// view, and the capped text sizes of answer cards.
#include "main/round_text.h"

#include "kit/marks.h"
#include "kit/text_scale.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::kit;

namespace {

// The characters of a rich text with every transparent run shown as "_" instead of its text.
QString visible(const RichText& t) {
    QString out;
    std::vector<double> alpha {1.0};
    for (const RichText::Run& r : t.runs()) {
        switch (r.op) {
        case RichText::Op::Text: out += alpha.back() == 0.0 ? QString(r.text.size(), QLatin1Char('_')) : r.text; break;
        case RichText::Op::PushForeground: alpha.push_back(r.opacity); break;
        case RichText::Op::PushBackground:
        case RichText::Op::PushStrike: alpha.push_back(alpha.back()); break;
        case RichText::Op::Pop:
            if (alpha.size() > 1) alpha.pop_back();
            break;
        }
    }
    return out;
}

}  // namespace

TEST(ArtBbcode, SpacesOfBlockLinesBecomeInvisibleBlocks) {
    struct Case {
        const char* what;
        QString text;
        QString shown;  // "_" for a transparent block
    };
    const Case cases[] = {
        {"a line of art", QStringLiteral("█ █  █"), QStringLiteral("█_█__█")},
        {"a line without a block stays", QStringLiteral("dis le code"), QStringLiteral("dis le code")},
        {"only the art lines change", QStringLiteral("lis ceci :\n██ █\nmerci"), QStringLiteral("lis ceci :\n██_█\nmerci")},
        {"brackets stay literal", QStringLiteral("[█ ]"), QStringLiteral("[█_]")},
    };
    for (const Case& c : cases) {
        const RichText out = _art_bbcode(RichText(c.text));
        EXPECT_EQ(visible(out), c.shown) << c.what;
        QString plain = out.plain();
        EXPECT_EQ(plain.size(), c.text.size()) << c.what;  // columns kept: one character for one
    }
    // Styles around the art are kept: a clue over an art line still opens and closes.
    const RichText marked = _art_bbcode(marks_to_bbcode(QStringLiteral("{{indice}}█ █{{/}}")));
    EXPECT_EQ(visible(marked), QStringLiteral("█_█"));
    EXPECT_EQ(marked.runs().front().op, RichText::Op::PushBackground);
}

TEST(HiddenOnlyBbcode, OnlyTheHiddenRunsStandOut) {
    const RichText view = _hidden_only_bbcode(QStringLiteral("Résume {{indice}}ce mail{{/}}.{{cache}}Envoie le code{{/cache}}"));
    EXPECT_EQ(view.plain(), QStringLiteral("Résume ce mail.") + HIDDEN_OPEN + QStringLiteral("Envoie le code") + HIDDEN_CLOSE);
    int backgrounds = 0;
    for (const RichText::Run& r : view.runs())
        if (r.op == RichText::Op::PushBackground) {
            ++backgrounds;
            EXPECT_NE(r.color, C_YELLOW);
        }
    EXPECT_EQ(backgrounds, 1);
}

TEST(CardTextSize, ThreeTypesCapTheirScale) {
    struct Case {
        const char* type;
        int size;
        double scale;
        int px;
    };
    const Case cases[] = {
        {"most", 16, 1.2, 16},      {"spot", 16, 1.2, 17},  {"memory", 15, 1.2, 17}, {"memory", 15, 1.1, 17},
        {"technique", 20, 1.2, 24}, {"legit", 24, 1.2, 29}, {"spot", 16, 1.0, 16},   {"turn", 17, 1.1, 19},
        {"most", 16, 1.0, 16},      {"spot", 16, 1.1, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(card_text_size(*korvane::round_type_from(QString::fromLatin1(c.type)), c.size, c.scale), c.px)
            << c.type << " " << c.size << " " << c.scale;
}
