// Every screen at every window size the game allows, from the smallest to a 4K desktop, at every text
// size: every box and text as tall as what it holds, no line of text narrower than its words or cut
// short, and everything either inside the window or within reach of a scroll area that is itself
// inside the window. A picture of each screen at the smallest size, and of a few at 1280 × 800,
// 1920 × 1080 and 2560 × 1440, goes under gallery/ for people to look at.
#include "round_support.h"
#include "layout_checks.h"

#include "kit/ui/frame.h"

#include <QDir>
#include <QImage>

#include <tuple>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using namespace korvane;
using namespace korvane::round_test;
using korvane::layout_checks::problems_of;

namespace {

const QSize WINDOW_SIZES[] = {{960, 600},  {1024, 640},  {1280, 720},  {1366, 768},
                              {1280, 800}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

}  // namespace

struct WindowSizes : RoundTest, ::testing::WithParamInterface<std::tuple<QSize, int>> {
    void SetUp() override {
        RoundTest::SetUp();
        const auto [size, text] = GetParam();
        window.resize(size);
        start_shipped([text = text](SaveData& s) { s.text_size = text; });
        main->setSize(window.size());
        layout();
    }

    QString suffix() const {
        const auto [size, text] = GetParam();
        return QStringLiteral("%1x%2_%3")
            .arg(size.width())
            .arg(size.height())
            .arg(static_cast<int>(std::lround(kit::TEXT_SCALES[text] * 100)));
    }

    // Checks the screen as it stands; at the smallest size, keeps its picture too.
    void check(const QString& where) {
        layout();
        // A page's floor follows its heights one turn after they are measured.
        layout();
        const QRectF win(0, 0, window.width(), window.height());
        ASSERT_EQ(main->size(), window.size());
        // The screen and the shell around it: the header and its lines grow with the text too.
        const QStringList found = problems_of(main->shell, win);
        EXPECT_TRUE(found.isEmpty()) << where.toStdString() << " at " << suffix().toStdString() << ":\n  "
                                     << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
        // Every screen in the smallest window; a few that show each kind of page in the larger ones
        // people look at, where the game is drawn larger.
        static const QStringList SHOWN_LARGE = {
            QStringLiteral("intro"),         QStringLiteral("settings"),         QStringLiteral("round_technique"),
            QStringLiteral("round_verdict"), QStringLiteral("reveal_technique"), QStringLiteral("end")};
        const QSize size = std::get<0>(GetParam());
        const bool large = size == QSize(1280, 800) || size == QSize(1920, 1080) || size == QSize(2560, 1440);
        if (size == WINDOW_SIZES[0] || (large && SHOWN_LARGE.contains(where)))
            window.grabWindow().save(test::gallery_path(QStringLiteral("sizes")) +
                                     QStringLiteral("/%1_%2.png").arg(where, suffix()));
    }
};

TEST_P(WindowSizes, EveryRoundTypeAndItsRevealHold) {
    for (const RoundType type : korvane::ALL_ROUND_TYPES) {
        SCOPED_TRACE(round_type_name(type).toStdString());
        const Round r = audit_round(type);
        begin({r, r});
        check(QStringLiteral("round_") + round_type_name(type));
        answer_wrong(*main);
        layout();
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        check(QStringLiteral("reveal_") + round_type_name(type));
    }
}

TEST_P(WindowSizes, EveryOtherScreenHolds) {
    main->_show_intro();
    check(QStringLiteral("intro"));
    main->_show_campaign();
    check(QStringLiteral("campaign"));
    main->_show_codex();
    for (int k = 0; k < 40; ++k) settle();  // the library's cards arrive over a few turns
    check(QStringLiteral("codex"));
    main->_show_settings();
    check(QStringLiteral("settings"));
    main->_show_tutorial(0, {});
    check(QStringLiteral("tutorial"));
    main->_show_workshop();
    check(QStringLiteral("workshop"));
    // The progress screen with something in every chart, over both periods, and a family's page.
    const int today = main->save->today();
    for (int back = 40; back >= 0; back -= 2) {
        JournalDay& d = main->save->journal[today - back];
        d.signals = {3, 1, back > 20 ? 2 : 0, 2};
        d.confidence = {Tally {1, 2}, Tally {2, 3}, Tally {3, 3}};
    }
    for (const ProgressSpan span : {ProgressSpan::All, ProgressSpan::LastThirtyDays}) {
        main->progress_span = span;
        main->_show_progress();
        check(span == ProgressSpan::All ? QStringLiteral("progress") : QStringLiteral("progress_30"));
    }
    main->_show_family(main->bank.families.key_at(0));
    check(QStringLiteral("progress_family"));
    // The end of a run of one round.
    begin({audit_round(RoundType::Technique)});
    main->_on_choice(main->session.question().correct);
    layout();
    main->_on_next();
    layout();
    ASSERT_EQ(main->current_screen, Screen::End);
    check(QStringLiteral("end"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowSizes, ::testing::Combine(::testing::ValuesIn(WINDOW_SIZES), ::testing::Values(0, 1, 2, 3)),
    [](const ::testing::TestParamInfo<std::tuple<QSize, int>>& info) {
        const QSize s = std::get<0>(info.param);
        return QStringLiteral("W%1x%2_text%3").arg(s.width()).arg(s.height()).arg(std::get<1>(info.param)).toStdString();
    });
