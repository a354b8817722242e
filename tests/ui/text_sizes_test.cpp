// The largest text in the smallest window, and a 1440p window: what a round keeps of its exchange, and
// how long its lines run.
#include "round_support.h"
#include "layout_checks.h"

#include "kit/text_scale.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextLayout>

#include <map>

#include "game/round_type.h"

using namespace korvane;
using namespace korvane::round_test;

namespace {

// The most characters one line of a wrapping text holds as the screen lays it out.
int longest_line(QQuickItem* text) {
    const QString words = text->property("plainText").toString().isEmpty() ? text->property("text").toString()
                                                                           : text->property("plainText").toString();
    QTextLayout layout(words, text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int most = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(text->width());
        const QString shown = words.mid(line.textStart(), line.textLength()).trimmed();
        most = std::max(most, static_cast<int>(shown.size()));
    }
    layout.endLayout();
    return most;
}

void wrapping_texts(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item || !item->isVisible()) return;
    if (item->inherits("QQuickText") && item->property("wrapMode").toInt() != 0 && !item->property("text").toString().isEmpty())
        out << item;
    for (QQuickItem* child : item->childItems()) wrapping_texts(child, out);
}

}  // namespace

struct TextSizes : RoundTest {
    void open(QSize size, int text) {
        window.resize(size);
        start_shipped([text](SaveData& s) { s.text_size = text; });
        main->setSize(window.size());
        layout();
    }

    // Up to three rounds of the audit of each type that shows an exchange, a tool or protections.
    std::vector<Round> rounds_of_each_type() {
        std::map<RoundType, int> taken;
        std::vector<Round> out;
        for (const Round& r : audit_rounds(main->bank))
            if (r.type != RoundType::Approve && taken[r.type]++ < 3) out.push_back(r);
        return out;
    }
};

// At 960 × 600 and the largest text, what the round is about (its exchange, the two versions of a
// tool, the protections to sort) is drawn at least a third of the window tall, or whole when it is
// shorter, in every type that shows one: the page scrolls under it instead.
TEST_F(TextSizes, TheExchangeKeepsAThirdOfTheSmallestWindowAtTheLargestText) {
    open({960, 600}, SaveData::TEXT_SIZE_MAX);
    std::map<RoundType, int> measured;
    for (const Round& r : rounds_of_each_type()) {
        SCOPED_TRACE(round_type_name(r.type).toStdString() + " " + r.ids.value(0).toStdString());
        begin({r, r});
        layout();
        QQuickItem* material = first_named(screen(), QStringLiteral("material"));
        if (!material) continue;  // its options are what it shows
        const double drawn = material->mapRectToScene(QRectF(0, 0, material->width(), material->height())).height();
        const double content = material->property("contentHeight").toDouble();
        EXPECT_GE(drawn, std::min(window.height() / 3.0, content) - 1.0) << "for " << content << " px of content";
        // Nothing of the exchange is cut sideways either.
        EXPECT_LE(material->property("contentWidth").toDouble(), material->width() + 1.0);
        ++measured[r.type];
    }
    for (const RoundType type : {RoundType::Technique, RoundType::Legit, RoundType::Lever, RoundType::Rate, RoundType::Loupe,
                                 RoundType::Verdict, RoundType::Turn, RoundType::Diff, RoundType::Sort})
        EXPECT_GT(measured[type], 0) << round_type_name(type).toStdString();
}

// At 2560 × 1440 the game is drawn larger and a prompt's lines keep a readable length, as do the
// system prompt's and the other texts of the round.
TEST_F(TextSizes, APromptLineHoldsAtMostAboutNinetyCharactersIn1440p) {
    for (const int text : {0, SaveData::TEXT_SIZE_MAX}) {
        SCOPED_TRACE(text);
        open({2560, 1440}, text);
        EXPECT_DOUBLE_EQ(kit::zoom(), 1.8);
        int lines = 0;
        for (const RoundType type : {RoundType::Technique, RoundType::Legit, RoundType::Verdict, RoundType::Diff}) {
            SCOPED_TRACE(round_type_name(type).toStdString());
            const Round r = audit_round(type);
            begin({r, r});
            layout();
            QList<QQuickItem*> texts;
            wrapping_texts(first_named(screen(), QStringLiteral("material")), texts);
            if (QQuickItem* system = first_named(screen(), QStringLiteral("system_prompt"))) texts << system;
            ASSERT_FALSE(texts.isEmpty());
            for (QQuickItem* t : texts) {
                const int most = longest_line(t);
                EXPECT_LE(most, 95) << test::words(t->property("text")).left(60).toStdString();
                ++lines;
            }
        }
        EXPECT_GE(lines, 4);
    }
}

// The line that says the progress is not reaching the disk, under the header, at the largest text in the
// smallest window: it wraps within the window, and the round under it still holds and keeps its
// exchange in view.
TEST_F(TextSizes, TheSaveAlertHoldsAtTheLargestTextInTheSmallestWindow) {
    open({960, 600}, SaveData::TEXT_SIZE_MAX);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("not_a_folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    main->save->path = blocker.fileName() + QStringLiteral("/save.cfg");
    const Round r = audit_round(RoundType::Technique);
    begin({r, r});
    main->_save();
    layout();
    layout();
    QQuickItem* alert = main->findChild<QQuickItem*>(QStringLiteral("save_alert"));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->isVisible());
    const QStringList found = layout_checks::problems_of(main->shell, QRectF(0, 0, window.width(), window.height()));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    QQuickItem* material = first_named(screen(), QStringLiteral("material"));
    ASSERT_NE(material, nullptr);
    EXPECT_GE(material->height(), std::min(window.height() / 3.0, material->property("contentHeight").toDouble()) - 1.0);
    window.grabWindow().save(test::gallery_path(QStringLiteral("sizes")) + QStringLiteral("/save_alert_960x600_150.png"));
}
