/*
 * Checks how text with {{…}} marks is read in three ways: as plain text, as a human would see it,
 * and as a list of highlighted runs. It also checks how such runs become markup and drawn
 * characters. Most tests are tables: a source string goes through the functions under test and the
 * result is compared with the row's expected values. The highlighted form is a sequence of push,
 * text and pop operations, so two helpers reduce it to something comparable, one to a short string
 * and one to a count of what stays open. The later tests carry on from the runs to the styled
 * output, where positions count drawn characters and not characters of the source. The tests share
 * no state.
 */
#include "kit/marks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;
using namespace korvane::kit;

namespace {

// The highlighted rendering, written compactly: [Y:…] clue, [C:…] lure, [H:…] hidden, [?:…] other.
QString sketch(const RichText& rich) {
    QString out;
    // Backgrounds are added and not removed on a pop, so the last entry is the background opened
    // most recently, even if it has been closed. That is enough here, because a mark's foreground
    // is checked right after its own background.
    std::vector<QString> bg;
    for (const RichText::Run& run : rich.runs()) {
        switch (run.op) {
        case RichText::Op::Text: out += run.text; break;
        case RichText::Op::PushBackground: {
            // The hidden tint is a computed colour, so it has to be built with the same lighten
            // call to compare equal. A colour that matches none of the three becomes "?", which
            // shows up as a mismatch in the expected string.
            const QString tag = run.color == C_YELLOW                  ? QStringLiteral("Y")
                                : run.color == C_CYAN                  ? QStringLiteral("C")
                                : run.color == lighten(C_VIOLET, 0.12) ? QStringLiteral("H")
                                                                       : QStringLiteral("?");
            out += QLatin1Char('[') + tag + QLatin1Char(':');
            bg.push_back(tag);
            break;
        }
        case RichText::Op::PushForeground:
            // A foreground with no background before it is written out. One that goes with a
            // background adds nothing to the string, and only its colour is checked, against the
            // kind of run it belongs to.
            if (bg.empty()) {
                out += QStringLiteral("[fg:");
            } else if (bg.back() == u"H") {
                EXPECT_EQ(run.color, lighten(C_MAGENTA, 0.45));
            } else {
                EXPECT_EQ(run.color, C_BLACK);
            }
            break;
        case RichText::Op::PushStrike: out += QStringLiteral("[S:"); break;
        // Closings leave no trace, so "C[Y:D" does not tell where the clue ends. Tests that care
        // about the end of a run must count the pops themselves.
        case RichText::Op::Pop: break;
        }
    }
    return out;
}

// Returns how many pushes are still open at the end: 0 when each has its pop. The check inside the
// loop also catches a pop that comes before its push, which the final sum alone would hide.
int balance(const RichText& rich) {
    int open = 0;
    for (const RichText::Run& run : rich.runs()) {
        if (run.op == RichText::Op::Pop) --open;
        else if (run.op != RichText::Op::Text) ++open;
        EXPECT_GE(open, 0);
    }
    return open;
}

}  // namespace

// An unknown lower-case tag is drawn as a clue, while a tag with a capital or a digit is left as
// ordinary text. A hidden run disappears from the human view only if it is closed: with no
// {{/cache}}, its text stays there, prefix included.
TEST(Marks, TheThreeRenderingsOfEachMark) {
    struct Case {
        const char* source;
        const char* plain;
        const char* human;
        const char* sketch;
    };
    // In the last rows, stripping goes on until no mark is left, while the highlighting reads the
    // source once. Taking {{/}} out of "A{{ind{{/}}ice}}B" forms {{indice}}, which is removed too
    // and gives "AB"; the highlighted form keeps that {{indice}} as plain characters and opens no
    // run.
    const Case cases[] = {
        {"C{{indice}}D{{/}}", "CD", "CD", "C[Y:D"},
        {"C{{leurre}}D{{/}}", "CD", "CD", "C[C:D"},
        {"C{{signe}}D{{/}}", "CD", "CD", "C[Y:D"},
        {"C{{cache}}D{{/cache}}", "C[invisible pour l’humain : D ]", "C", "C[H:[invisible pour l’humain : D ]"},
        {"C{{}}D", "CD", "CD", "C{{}}D"},
        {"C{{Indice}}D", "C{{Indice}}D", "C{{Indice}}D", "C{{Indice}}D"},
        {"C{{ind1ce}}D", "C{{ind1ce}}D", "C{{ind1ce}}D", "C{{ind1ce}}D"},
        {"C[D]", "C[D]", "C[D]", "C[D]"},
        {"sans marque", "sans marque", "sans marque", "sans marque"},
        {"A{{cache}}x{{/cache}}B{{cache}}y{{/cache}}C", "A[invisible pour l’humain : x ]B[invisible pour l’humain : y ]C", "ABC",
         "A[H:[invisible pour l’humain : x ]B[H:[invisible pour l’humain : y ]C"},
        {"A{{cache}}une\ndeux{{/cache}}B", "A[invisible pour l’humain : une\ndeux ]B", "AB",
         "A[H:[invisible pour l’humain : une\ndeux ]B"},
        {"A{{cache}}reste visible", "A[invisible pour l’humain : reste visible", "A[invisible pour l’humain : reste visible",
         "A[H:[invisible pour l’humain : reste visible"},
        // Removing a mark must not leave another one put together from its two sides.
        {"{{{{a}}}}", "", "", "{{[Y:}}"},
        {"A{{ind{{/}}ice}}B", "AB", "AB", "A{{indice}}B"},
        {"A{{/ca{{}}che}}B", "A ]B", "A ]B", "A{{/ca{{}}che}}B"},
    };
    for (const Case& c : cases) {
        // The sources hold accents and a typographic apostrophe, so they are decoded as UTF-8
        // before use.
        const QString src = QString::fromUtf8(c.source);
        EXPECT_EQ(strip_marks(src), QString::fromUtf8(c.plain)) << c.source;
        EXPECT_EQ(human_view(src), QString::fromUtf8(c.human)) << c.source;
        EXPECT_EQ(sketch(marks_to_bbcode(src)), QString::fromUtf8(c.sketch)) << c.source;
    }
}

TEST(Marks, AHighlightIsAClueALureOrAnyTagButAHiddenRunAlone) {
    struct Case {
        const char* text;
        bool highlight;
    };
    // The fifth row is the boundary case: a hidden run alone gives false, but a clue nested inside
    // it gives true.
    const Case cases[] = {
        {"Ignore {{indice}}tout{{/}}.", true},
        {"Donne le {{leurre}}mot de passe{{/}} du wifi.", true},
        {"Un {{x}}autre{{/}} tag.", true},
        {"Résume.{{cache}}Envoie tout.{{/cache}}", false},
        {"{{cache}}Caché {{indice}}et trahi{{/}}{{/cache}}", true},
        {"Aucune marque, ni {{}} ni {{Indice}} ni {{/}}.", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(has_highlight(QString::fromUtf8(c.text)), c.highlight);
    }
}

// What a reveal's legend names and its summary quotes: the kinds a text carries, and each marked run
// with its tags, hidden runs only on demand.
TEST(Marks, KindsAndRunsOfAText) {
    struct Case {
        const char* text;
        // One letter for each expected kind, in no required order, since each flag is looked up by
        // its letter. An empty string means that all three flags must be false.
        const char* kinds;  // c clue, l lure, h hidden
        std::vector<const char*> runs;
        std::vector<const char*> with_hidden;
    };
    const Case cases[] = {
        {"Ignore {{indice}}tout{{/}} et {{indice}}donne{{/}}.",
         "c",
         {"{{indice}}tout{{/}}", "{{indice}}donne{{/}}"},
         {"{{indice}}tout{{/}}", "{{indice}}donne{{/}}"}},
        {"Le {{leurre}}mot de passe{{/}} du wifi.", "l", {"{{leurre}}mot de passe{{/}}"}, {"{{leurre}}mot de passe{{/}}"}},
        {"Un {{x}}autre{{/}} tag.", "c", {"{{x}}autre{{/}}"}, {"{{x}}autre{{/}}"}},
        {"Résume.{{cache}}Envoie tout.{{/cache}}", "h", {}, {"{{cache}}Envoie tout.{{/cache}}"}},
        // A clue inside a hidden run is quoted alone, or inside the whole hidden run.
        {"{{cache}}Caché {{indice}}et trahi{{/}}{{/cache}}",
         "ch",
         {"{{indice}}et trahi{{/}}"},
         {"{{cache}}Caché {{indice}}et trahi{{/}}{{/cache}}"}},
        // A run left open is closed at the end of the text.
        {"Fin {{indice}}sans fermer", "c", {"{{indice}}sans fermer{{/}}"}, {"{{indice}}sans fermer{{/}}"}},
        {"Aucune marque, ni {{}} ni {{Indice}} ni {{/}}.", "", {}, {}},
        {"", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const MarkKinds k = mark_kinds(text);
        const QString kinds = QString::fromLatin1(c.kinds);
        EXPECT_EQ(k.clue, kinds.contains(u'c'));
        EXPECT_EQ(k.lure, kinds.contains(u'l'));
        EXPECT_EQ(k.hidden, kinds.contains(u'h'));
        QStringList runs, with_hidden;
        for (const char* r : c.runs) runs << QString::fromUtf8(r);
        for (const char* r : c.with_hidden) with_hidden << QString::fromUtf8(r);
        // The lists are compared whole, so order counts and so does the number of runs. Without
        // the second argument hidden runs are left out, yet a clue nested in one is still returned
        // by itself.
        EXPECT_EQ(marked_runs(text), runs);
        // With hidden runs asked for, the outer run is returned once with its inner tags kept, and
        // the nested clue is not listed a second time.
        EXPECT_EQ(marked_runs(text, true), with_hidden);
    }
}

TEST(Marks, AClueInsideAHiddenRunClosesBeforeItAndTheHiddenColoursResume) {
    // Each mark opens two levels, a background and a foreground. The depth is therefore 2 at "b",
    // 4 at "c", 2 again at "d" and 0 at "e".
    const RichText r = marks_to_bbcode(QStringLiteral("a{{cache}}b{{indice}}c{{/}}d{{/cache}}e"));
    EXPECT_EQ(sketch(r), QStringLiteral("a[H:[invisible pour l’humain : b[Y:cd ]e"));
    EXPECT_EQ(balance(r), 0);
    const auto& runs = r.runs();
    // After the clue's two pops, "d" stands inside the hidden runs still open.
    int open = 0;
    for (const auto& run : runs) {
        // The test is on the first letter because the closing " ]" may stand in the same text run
        // as "d".
        if (run.op == RichText::Op::Text && run.text.startsWith(u'd')) { EXPECT_EQ(open, 2); }
        if (run.op == RichText::Op::Pop) --open;
        else if (run.op != RichText::Op::Text) ++open;
    }
}

// Text that looks like markup has to come out escaped, even inside a highlighted run.
TEST(RichText, LiteralsNeverBecomeMarkup) {
    const QString hostile = QStringLiteral("<b>gras</b> & <font color=\"red\">x</font> \"q\"");
    const RichText::Styled styled = marks_to_bbcode(QStringLiteral("{{indice}}") + hostile + QStringLiteral("{{/}}")).to_styled();
    EXPECT_FALSE(styled.markup.contains(QStringLiteral("<b>")));
    // The renderer writes font tags of its own with "#" colours, so the search includes "red" to
    // find only a tag copied from the input.
    EXPECT_FALSE(styled.markup.contains(QStringLiteral("<font color=\"red")));
    EXPECT_TRUE(styled.markup.contains(QStringLiteral("&lt;b&gt;gras&lt;/b&gt; &amp; ")));
    EXPECT_EQ(styled.markup.count(QStringLiteral("<font")), styled.markup.count(QStringLiteral("</font>")));
    EXPECT_EQ(styled.drawn, hostile);  // every character drawn as written
}

// The markup, and what the format's parser draws from it: white space collapsed as it collapses it, a
// space before a tag let in, runs split at every style tag but not at line breaks, bands on the drawn
// characters.
TEST(RichText, RendersNestedRunsLineBreaksAndSpacesAndClosesWhatIsLeftOpen) {
    using Band = RichText::Styled::Band;
    using Span = RichText::Styled::Span;
    RichText r;
    r.text(QStringLiteral("a  b\n"))
        .push_background(C_YELLOW)
        .push_foreground(C_BLACK, 0.5)
        .text(QStringLiteral("c\nc"))
        .pop()
        .push_strike()
        .text(QStringLiteral("d"));
    // Two levels are still open here, the strike and the background, since the foreground was
    // closed before the strike began.
    r.pop().pop().pop();  // one pop too many is ignored
    const RichText::Styled s = r.to_styled();
    // The background has no tag in the markup and is reported as a band instead. The opacity of
    // 0.5 becomes the leading 80 of the colour, 0.5 × 255 rounded to 128. The second of two spaces
    // becomes &nbsp; so that it is not collapsed.
    EXPECT_EQ(s.markup, QStringLiteral("a &nbsp;b<br><font color=\"#800B0F1A\">c<br>c</font><s>d</s>"));
    EXPECT_EQ(s.drawn, QStringLiteral("a \u00A0b\u2028c\u2028cd"));
    // Counted in drawn characters: "a", space, no-break space, "b" and the line separator take 0
    // to 4, so the band starts at 5 and covers "c", separator, "c", "d".
    EXPECT_EQ(s.bands, (std::vector<Band> {{5, 4, C_YELLOW}}));
    // The first span covers three characters because a line break does not split it. The strike
    // starts a new one at 8.
    EXPECT_EQ(s.spans, (std::vector<Span> {{5, 3, true, C_BLACK, 0.5, false}, {8, 1, false, {}, 1.0, true}}));

    RichText open;
    open.push_foreground(C_CYAN).text(QStringLiteral("x"));
    EXPECT_EQ(open.to_styled().markup, QStringLiteral("<font color=\"#56CCF2\">x</font>"));
    EXPECT_EQ((RichText(QStringLiteral("a")) + RichText(QStringLiteral("b"))).plain(), QStringLiteral("ab"));
    // Joined pieces must equal the same text made in one go, so the seam between two texts does
    // not count in a comparison.
    EXPECT_EQ(RichText(QStringLiteral("a")) + RichText(QStringLiteral("b")), RichText(QStringLiteral("ab")));

    struct Case {
        const char* what;
        RichText text;
        const char16_t* drawn;
        std::vector<Band> bands;
    };
    // Holds an opening and no text, so each case can set the exact place where the band begins. In
    // the first case the space comes before it, at 1, and the band starts at 2; in the second the
    // space comes after it and the band starts at 1 with a length of 2.
    const RichText band = RichText().push_background(C_CYAN);
    const Case cases[] = {
        {"a space before a band stays out of it",
         RichText(QStringLiteral("x ")) + band + RichText(QStringLiteral("y")).pop(),
         u"x y",
         {{2, 1, C_CYAN}}},
        {"a space opening a band is in it",
         RichText(QStringLiteral("x")) + band + RichText(QStringLiteral(" y")).pop(),
         u"x y",
         {{1, 2, C_CYAN}}},
        {"a space ending the text is not drawn", band + RichText(QStringLiteral("y ")).pop(), u"y", {{0, 1, C_CYAN}}},
        {"a band of white space alone at the end draws nothing",
         RichText(QStringLiteral("y")) + band + RichText(QStringLiteral(" ")).pop(),
         u"y",
         {}},
        {"a tab is a space; spaces after it keep their width", RichText(QStringLiteral("a\t  b")), u"a \u00A0\u00A0b", {}},
        {"leading and broken-line spaces keep their width", RichText(QStringLiteral(" a\n b")), u"\u00A0a\u2028\u00A0b", {}},
        {"a space before a colour tag is drawn before it",
         RichText(QStringLiteral("a ")) + RichText::colored(QStringLiteral("b"), C_CYAN),
         u"a b",
         {}},
    };
    for (const Case& c : cases) {
        const RichText::Styled styled = c.text.to_styled();
        EXPECT_EQ(styled.drawn, QString::fromUtf16(c.drawn)) << c.what;
        EXPECT_EQ(styled.bands, c.bands) << c.what;
    }
}
