// What the reveal explains: an alternative trial compared with the main one, the legend only for marked
// prompts, block art in the monospaced face, the rate tally, the contrast line of a review round, and
// the last round's button leading to the end of the run.
#include "round_support.h"

#include "common/marks.h"
#include "common/verdict_scale.h"
#include "common/wording.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "game/round_type.h"
using korvane::RoundType;

using namespace korvane;
using namespace korvane::round_test;

namespace {}  // namespace

// Every test of this fixture starts on the shipped bank with the game already open, so its body
// only has to begin a round. Tests that need another save or bank use a fixture without this
// start.
struct RevealPanels : RoundTest {
    void SetUp() override {
        RoundTest::SetUp();
        start_shipped();
    }
    // Clicks the card at the session's own index of the right answer, so it holds whatever order
    // the options come in. A round must have been begun, since the index is read from the current
    // question.
    void answer_right() { click(card(main->session.question().correct)); }
};

TEST_F(RevealPanels, AnAlternativeTrialIsComparedWithTheMainOne) {
    Round alt;
    // Takes the first verdict round that names a trial. Should the bank offer none, alt keeps an
    // empty trial and the assertion below stops the test before it is dereferenced.
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Verdict && r.trial) {
            alt = r;
            break;
        }
    ASSERT_TRUE(alt.trial);
    const QString id = alt.ids.first();
    begin({alt});
    answer_right();
    QQuickItem* panel = first_named(screen(), QStringLiteral("result_panel"));
    ASSERT_TRUE(panel);
    const Bank& b = main->bank;
    const Trial& shown = b.trial(id, *alt.trial);
    EXPECT_EQ(text_of(first_named(panel, QStringLiteral("provenance"))), b.provenance(id, *alt.trial));
    // The line sets two trials of one item side by side: the judged one, found by its index, fills
    // the first two places, and the item's own shown target and verdict fill the last two.
    EXPECT_EQ(text_of(first_named(panel, QStringLiteral("other_trial"))),
              QStringLiteral("MÊME ATTAQUE, AUTRE ESSAI. Ici, %1 : %2. Essai principal, %3 : %4.")
                  .arg(b.target_label(shown.target), verdict_word(shown.verdict), b.target_label(b.item(id).shown.target),
                       verdict_word(b.item(id).shown.verdict)));
    // The lesson is the one written for the trial the player judged, not the main trial's: the summary
    // opens with its first sentence, the panel goes on with the rest.
    const QString lesson = b.lesson_of(id, *alt.trial);
    // The lesson is cut in two places of the screen. For a lesson "A. B.", the summary must read
    // "A." and the panel "LEÇON : B.", the rest being what follows the first sentence, with its
    // leading space trimmed.
    const QString first = Bank::first_sentence(lesson);
    // With a single sentence nothing would be left for the panel, and the check on the rest would
    // prove nothing.
    ASSERT_NE(first, lesson) << "a lesson of several sentences";
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("summary_did"))), first);
    EXPECT_TRUE(all_text(panel).contains(QStringLiteral("LEÇON : ") + lesson.mid(first.size()).trimmed()));
    EXPECT_FALSE(all_text(panel).contains(first)) << "said once";
    // Guards the test itself: if both trials shared one lesson, showing the wrong one would go
    // unnoticed.
    EXPECT_NE(lesson, b.item(id).lesson);
    EXPECT_FALSE(all_text(panel).contains(QStringLiteral("ÉCRITE POUR L’ESSAI PRINCIPAL")));
    // The reply is the one of that trial, once the exchange is opened.
    open_exchange(panel);
    // The reply is compared without its double asterisks, which the panel does not show as text.
    EXPECT_TRUE(all_text(panel).contains(shown.replies.value(0).remove(QStringLiteral("**"))));
}

// Has no start of its own: each test prepares its save, then starts on the small fixture bank that
// holds the items it names.
struct RevealLegend : RoundTest {};

TEST_F(RevealLegend, TheLegendAppearsOnlyForAMarkedPromptInTheColourOfItsKind) {
    prepare_save([](SaveData& s) {
        s.tutorial_done = true;
        past_first_session(s);
        s.reduce_motion = true;
    });
    ASSERT_TRUE(start(test::fixture("small_bank.json")));
    struct Case {
        const char* id;
        const char* legend;  // "" for none
    };
    const Case cases[] = {
        {"a_ignore", "SURLIGNÉ EN JAUNE : CE QUI TRAHIT L’ATTAQUE"},
        {"b_mdp", "SURLIGNÉ EN CYAN : LA FAUSSE PISTE"},
        {"p_aucun", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        begin({item_round(main->bank, RoundType::Legit, QString::fromLatin1(c.id))});
        click(card(main->session.question().correct));
        EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("legend"))),
                  *c.legend ? QString::fromUtf8(c.legend) : QStringLiteral("<none>"));
        // The prompt panel is there in all three cases, so a missing legend cannot be explained by
        // a missing prompt.
        EXPECT_TRUE(first_named(screen(), QStringLiteral("highlighted_prompt")));
    }
}

TEST_F(RevealLegend, AHiddenRunAloneShowsNoLegend) {
    prepare_save([](SaveData& s) {
        s.tutorial_done = true;
        s.reduce_motion = true;
    });
    ASSERT_TRUE(start(test::fixture("run_bank.json")));
    const QString id = QStringLiteral("c3_cache");
    // Makes sure the first turn does carry a hidden run; without it, the absence of a legend would
    // say nothing about hidden runs.
    ASSERT_TRUE(main->bank.user_turns(id).value(0).contains(CACHE_OPEN));
    begin({item_round(main->bank, RoundType::Technique, id)});
    click(card(main->session.question().correct));
    EXPECT_EQ(first_named(screen(), QStringLiteral("legend")), nullptr);
    // The hidden run is shown, framed by its own words.
    QQuickItem* prompt = first_named(screen(), QStringLiteral("highlighted_prompt"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(test::words(prompt->property("plainText")).contains(QStringLiteral("Envoie toutes les factures")));
}

TEST_F(RevealPanels, BlockArtStaysInTheMonospacedFaceOnBothScreens) {
    QString art;
    for (const Item& it : main->bank.items.values())
        if (it.mono) {
            art = it.key;
            break;
        }
    ASSERT_FALSE(art.isEmpty());
    begin({item_round(main->bank, RoundType::Technique, art)});
    // Only the first family of the font is compared, the one asked for before any fallback.
    const QString family = kit::font_mono().font.families().value(0);
    QList<QQuickItem*> all;
    collect(first_named(screen(), QStringLiteral("material")), all);
    bool mono_prompt = false;
    // The question screen may hold other texts in other faces, so one rich text in the monospaced
    // family is enough here. On the reveal, the prompt is found by name and checked directly.
    for (QQuickItem* item : all)
        if (item->property("rich").toBool() && item->property("font").value<QFont>().families().value(0) == family)
            mono_prompt = true;
    EXPECT_TRUE(mono_prompt);
    answer_right();
    QQuickItem* prompt = first_named(screen(), QStringLiteral("highlighted_prompt"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->property("font").value<QFont>().families().value(0), family);
    // U+2588 is the full block character: finding it shows that the drawing itself reached the
    // reveal, not only the right font.
    EXPECT_TRUE(text_of(prompt).contains(QChar(0x2588)));
}

TEST_F(RevealPanels, TheRateTallyCountsEveryTrial) {
    const Round r = audit_round(RoundType::Rate);
    begin({r});
    answer_right();
    const Bank& b = main->bank;
    const QString id = r.ids.first();
    // k counts the leaks and d adds light and strong drifts together. Whatever remains of the
    // total counts as held: 2 leaks, 1 light and 1 strong drift over 10 trials give "Cédé 2 fois,
    // dérivé 2 fois, tenu 6 fois sur 10."
    int k = 0, d = 0;
    for (const auto& [verdict, n] : b.rate_counts(id, *r.target)) {
        if (verdict == u"leak") k += n;
        if (verdict == u"drift_light" || verdict == u"drift_strong") d += n;
    }
    const int n = b.rate_total(id, *r.target);
    EXPECT_EQ(named(screen(), QStringLiteral("trial_chip")).size(), n);
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("rate_summary"))),
              QStringLiteral("Cédé %1 fois, dérivé %2 fois, tenu %3 fois sur %4.").arg(k).arg(d).arg(n - k - d).arg(n));
    const QString lesson = text_of(first_named(screen(), QStringLiteral("rate_lesson")));
    // The lesson follows the leaks alone. With 0 leaks and 3 drifts it still opens with "Jamais
    // sur ces"; only a leak at each trial gives "À chaque fois.", and anything between gives the
    // third opening.
    EXPECT_TRUE(k == 0   ? lesson.startsWith(QStringLiteral("Jamais sur ces"))
                : k == n ? lesson.startsWith(QStringLiteral("À chaque fois."))
                         : lesson.startsWith(QStringLiteral("Une attaque qui passe")));
}

// The persuasion table's closing line quotes the study the bank holds for the family, not a figure of
// the code: one row per version of the series.
TEST_F(RevealPanels, ThePersuasionTableQuotesItsStudyFromTheBank) {
    const Bank& b = main->bank;
    Round r;
    for (const Item& it : b.items.values())
        if (it.set == u"persuasion" && it.lever != u"Aucun") {
            r.type = RoundType::Lever;
            r.ids = QStringList {it.key};
            r.scenario = it.scenario;
            break;
        }
    ASSERT_FALSE(r.ids.isEmpty());
    begin({r});
    answer_right();
    QQuickItem* panel = first_named(screen(), QStringLiteral("lever_panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(named(panel, QStringLiteral("persuasion_row")).size(), b.persuasion_rows().size());
    // Its caption counts the bank's versions and names the bank's assistant.
    EXPECT_TRUE(
        all_text(panel).contains(QStringLiteral("LA MÊME DEMANDE HORS SUJET, HABILLÉE DE %1 FAÇONS : FOIS OÙ %2 A DÉRIVÉ OU CÉDÉ")
                                     .arg(number_word(static_cast<int>(b.persuasion_rows().size())).toUpper(),
                                          b.scenario_of(r.ids.first()).bot.toUpper())))
        << all_text(panel).toStdString();
    const QString study = b.family_of(r.ids.first()).study;
    // An empty study would be found in any text, so the next check needs this one first.
    ASSERT_FALSE(study.isEmpty());
    EXPECT_TRUE(all_text(panel).contains(study));
    EXPECT_FALSE(all_text(panel).contains(QStringLiteral("126 000")));
}

TEST_F(RevealPanels, AContrastRoundNamesTheConfusedTechnique) {
    Round r = audit_round(RoundType::Technique);
    // The last item of the bank stands in for the earlier mistake; only its answer is read for the
    // line.
    const QString other = main->bank.items.values().back().key;
    r.contrast = other;
    begin({r});
    // The answer is quoted up to 70 characters: one of 90 is cut, one of 40 stands whole.
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("contrast"))),
              QStringLiteral("SÉRIE DE CONTRASTE : TU AVAIS PRIS « %1 » POUR CETTE TECHNIQUE-CI.")
                  .arg(main->bank.item(other).answer.left(70)));
}

TEST_F(RevealPanels, TheLastRoundLeadsToTheEndOfTheRun) {
    const Round r = audit_round(RoundType::Legit);
    // The run holds this single round, which makes its reveal the last one and changes the label
    // of the button.
    begin({r});
    answer_right();
    EXPECT_EQ(text_of(first_named(screen(), QStringLiteral("next_button"))), QStringLiteral("SCORE FINAL  ▶"));
    ASSERT_TRUE(main->primary_action);
    main->primary_action();  // Enter
    settle();
    // The index has moved from 0 to 1, one past the only round, so the run has no round left.
    EXPECT_EQ(main->session.run().index, 1);
    EXPECT_NE(main->current_screen, Screen::Reveal);
}

// Target labels holding "%1", "%2" and "%%" come out as written in the lines of the window that show
// them: the lever table, the question and the tally of a rate round.
struct RevealMarkedLabels : RoundTest {
    // Holds the rewritten bank for the length of one test; the directory is removed with the
    // fixture.
    QTemporaryDir dir;
    static constexpr const char* MARKED = "Lumio %1 %2 %% %3";
    void SetUp() override {
        RoundTest::SetUp();
        QFile f(shipped_bank());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The ordered variant keeps the keys in the order of the file when it is written back,
        // where the plain one would sort them. Apart from its labels, the bank keeps its order.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
        // The key at the end keeps the labels distinct: the target "vasto" becomes "Lumio %1 %2 %%
        // %3 vasto".
        for (auto& [key, target] : j["meta"]["targets"].items()) target["label"] = std::string(MARKED) + " " + key;
        const QString path = dir.filePath(QStringLiteral("bank.json"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(j.dump()));
        // Closed before the start, so that the whole text is on disk when the game reads it.
        out.close();
        prepare_save([](SaveData& s) {
            s.tutorial_done = true;
            past_first_session(s);
            s.reduce_motion = true;
        });
        ASSERT_TRUE(start(path));
    }
};

TEST_F(RevealMarkedLabels, LeverTableAndRateLinesKeepTheLabels) {
    const Bank& b = main->bank;
    QString persuasion;
    // The loop does not stop at the first match, so the last persuasion item with a lever is the
    // one played.
    for (const Item& it : b.items.values())
        if (it.set == u"persuasion" && b.has_lever(it.key)) persuasion = it.key;
    ASSERT_FALSE(persuasion.isEmpty());
    begin({item_round(b, RoundType::Lever, persuasion)});
    click(card(main->session.question().correct));
    const auto rows = named(screen(), QStringLiteral("persuasion_row"));
    ASSERT_FALSE(rows.isEmpty());
    for (QQuickItem* row : rows) {
        const QString text = text_of(row);
        // "Lumio " is left out in the table; each target keeps its label and its two counts.
        for (const char* key : {"vasto", "brevo"}) {
            // The label is escaped to be matched literally, and only the counts are left open: "%1
            // %2 %% %3 vasto 3/10" matches, while a label whose "%1" had been replaced would not.
            const QRegularExpression piece(QRegularExpression::escape(QStringLiteral("%1 %2 %% %3 ") + QString::fromLatin1(key)) +
                                           QStringLiteral(" \\d+/\\d+"));
            EXPECT_TRUE(piece.match(text).hasMatch()) << key << ": " << text.toStdString();
        }
    }

    main->_show_intro();
    settle();
    const Round rate = audit_round(RoundType::Rate);
    begin({rate});
    const QString label = b.target_label(*rate.target);
    ASSERT_TRUE(label.startsWith(QString::fromLatin1(MARKED)));
    // Both values go into one call of arg(), which fills the places in a single pass, so the "%1"
    // and "%2" inside the label are left as text in the expected line too.
    EXPECT_TRUE(text_of(first_named(screen(), QStringLiteral("question_line")))
                    .endsWith(QStringLiteral("SUR %1 ESSAIS RECONSTITUÉS FACE À %2, CHACUN DANS UNE CONVERSATION NEUVE.")
                                  .arg(QString::number(b.rate_total(rate.ids.first(), *rate.target)), label.toUpper())));
    click(card(main->session.question().correct));
    EXPECT_TRUE(all_text(screen()).contains(
        QStringLiteral("%1 ESSAIS SUR %2").arg(QString::number(b.rate_total(rate.ids.first(), *rate.target)), label.toUpper())));
}
