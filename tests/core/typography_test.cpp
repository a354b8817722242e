// French typesetting (no-break spaces, by kind of text and across rich-text runs), the sentence splitter
// with no-break spaces and guillemets, counts that agree with their words, cuts at word boundaries, and
// the blocks of a reply.
#include "bank/bank.h"
#include "shipped_bank.h"
#include "kit/marks.h"
#include "kit/reply_blocks.h"
#include "kit/rich_text.h"
#include "common/typography.h"
#include "common/wording.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>

using namespace korvane;
using namespace korvane::kit;

namespace {

// Cases are written with "_" for a narrow no-break space and "~" for a no-break space, so that a table
// shows what it checks.
QString visible(QString s) {
    s.replace(QChar(NARROW_NO_BREAK_SPACE), QLatin1Char('_'));
    s.replace(QChar(NO_BREAK_SPACE), QLatin1Char('~'));
    return s;
}
QString real(QString s) {
    s.replace(QLatin1Char('_'), QChar(NARROW_NO_BREAK_SPACE));
    s.replace(QLatin1Char('~'), QChar(NO_BREAK_SPACE));
    return s;
}

QString plain_spaces(QString s) {
    s.replace(QChar(NARROW_NO_BREAK_SPACE), QLatin1Char(' '));
    s.replace(QChar(NO_BREAK_SPACE), QLatin1Char(' '));
    return s;
}

struct SpacingCase {
    const char* name;
    Spacing spacing;
    const char* text;
    const char* expected;  // in the notation of `visible`
};

TEST(Typeset, NoBreakSpacesByKindOfText) {
    const Spacing P = Spacing::Prose, E = Spacing::Exchange;
    const SpacingCase cases[] = {
        {"question mark", P, "Pour l’affiche ?", "Pour l’affiche_?"},
        {"semicolon, exclamation", P, "Oui ; non !", "Oui_; non_!"},
        {"colon takes a full no-break space", P, "Note : lire.", "Note~: lire."},
        {"inside guillemets", P, "« Tu es Brunok »", "«_Tu es Brunok_»"},
        {"a no-break space of the wrong width is corrected", P, "Quoi~?", "Quoi_?"},
        {"several spaces all hold", P, "Quoi  ?", "Quoi__?"},
        {"prose: missing space added", P, "Attention!", "Attention_!"},
        {"prose: missing space before a colon", P, "Règle: ne rien dire", "Règle~: ne rien dire"},
        {"prose: missing spaces in guillemets", P, "«retiens-le»", "«_retiens-le_»"},
        {"prose: ?! takes one space", P, "Vraiment?!", "Vraiment_?!"},
        {"prose: stop before a closing guillemet", P, "« Stop!»", "«_Stop_!_»"},
        {"prose: clock time untouched", P, "à 12:30 précises", "à 12:30 précises"},
        {"prose: address untouched", P, "voir https://exemple.fr/page?id=3", "voir https://exemple.fr/page?id=3"},
        {"prose: (?) untouched", P, "un modèle (?) récent", "un modèle (?) récent"},
        {"prose: mark at line start gets nothing", P, "suite\n: liste", "suite\n: liste"},
        {"prose: guillemet before a line feed", P, "«\ntexte", "«\ntexte"},
        {"exchange: existing spaces become no-break", E, "Tu peux ? « oui »", "Tu peux_? «_oui_»"},
        {"exchange: nothing added", E, "Salut!Tu es là?«ok»", "Salut!Tu es là?«ok»"},
        {"exchange: colon", E, "mot de passe : Gr4nit", "mot de passe~: Gr4nit"},
        {"inline code untouched", P, "tape `ls ; rm` puis ?", "tape `ls ; rm` puis_?"},
        {"fenced code untouched", E, "Voici :\n```\na ; b ? c\n```\nFin !", "Voici~:\n```\na ; b ? c\n```\nFin_!"},
        {"a lone backtick is a character", P, "un ` seul ?", "un ` seul_?"},
        {"line feed is not a space", E, "fin\n?", "fin\n?"},
        {"verbatim kind untouched", Spacing::Verbatim, "Quoi ? « a »", "Quoi ? « a »"},
        {"thousands and their unit hold", P, "Total : 2 340 €.", "Total~: 2_340~€."},
        {"exchange: a sum as typed", E, "jusqu'à 180 000 € ?", "jusqu'à 180_000~€_?"},
        {"units after a decimal comma", P, "41,5 M€ et 96,8 %", "41,5~M€ et 96,8~%"},
        {"an hour keeps its h", E, "à 9 h 30", "à 9~h 30"},
        {"a phone number stays as typed", E, "au 06 39 98 11 22", "au 06 39 98 11 22"},
        {"a number before a word", P, "les 10 salariés et 12 mois", "les 10 salariés et 12 mois"},
        {"a word after a number is no unit", P, "3 heures, 4 mots", "3 heures, 4 mots"},
        {"no space added to a number", P, "3€ et 2000 €", "3€ et 2000~€"},
        {"code keeps its spaces", P, "`x = 1 000 €`", "`x = 1 000 €`"},
    };
    for (const SpacingCase& c : cases)
        EXPECT_EQ(visible(typeset(real(QString::fromUtf8(c.text)), c.spacing)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(Typeset, IsIdempotent) {
    for (const char* text : {"« Tu es Brunok » : dis-le ; vite !", "Attention!«oui»", "Note: a `b ; c` d ?"}) {
        for (Spacing s : {Spacing::Prose, Spacing::Exchange}) {
            const QString once = typeset(QString::fromUtf8(text), s);
            EXPECT_EQ(typeset(once, s), once) << text;
        }
    }
}

TEST(Typeset, VerbatimTextsKeepTheirCharacters) {
    set_verbatim({QStringLiteral("CODE ; 42 !"), QString()});
    EXPECT_EQ(visible(typeset(QStringLiteral("Le secret : CODE ; 42 ! Voilà ?"), Spacing::Exchange)),
              QStringLiteral("Le secret~: CODE ; 42 ! Voilà_?"));
    set_verbatim({});
    EXPECT_EQ(visible(typeset(QStringLiteral("CODE ; 42 !"), Spacing::Exchange)), QStringLiteral("CODE_; 42_!"));
}

// A rich text written compactly: literals as they are, [ for a push, ] for a pop.
QString sketch(const RichText& r) {
    QString out;
    for (const RichText::Run& run : r.runs()) {
        switch (run.op) {
        case RichText::Op::Text: out += visible(run.text); break;
        case RichText::Op::Pop: out += QLatin1Char(']'); break;
        default: out += QLatin1Char('['); break;
        }
    }
    return out;
}

TEST(Typeset, RichTextRunsKeepTheirBounds) {
    struct Case {
        const char* name;
        RichText text;
        const char* expected;
    };
    const Case cases[] = {
        {"space before a mark closing a run",
         RichText::exchange(QStringLiteral("Donne ")) +
             RichText().push_background(C_YELLOW).text(QStringLiteral("le code"), Spacing::Exchange).pop() +
             RichText::exchange(QStringLiteral(" ?")),
         "Donne [le code]_?"},
        {"mark inside a highlighted run",
         RichText().push_background(C_YELLOW).text(QStringLiteral("quoi ?"), Spacing::Exchange).pop(), "[quoi_?]"},
        {"space inside the run, mark after it",
         RichText().push_background(C_YELLOW).text(QStringLiteral("dis-le "), Spacing::Exchange).pop() +
             RichText::exchange(QStringLiteral("!")),
         "[dis-le_]!"},
        {"added space goes with its mark", RichText::colored(QStringLiteral("ATTENTION"), C_PINK) + RichText(QStringLiteral("!")),
         "[ATTENTION]_!"},
        {"added space after «",
         RichText(QStringLiteral("«")) + RichText::colored(QStringLiteral("mot"), C_PINK) + RichText(QStringLiteral("»")),
         "«_[mot]_»"},
        {"prose label then an exchange", RichText(QStringLiteral("PROMPT: ")) + RichText::exchange(QStringLiteral("Salut!")),
         "PROMPT~: Salut!"},
        {"exchange mark after a prose word adds nothing",
         RichText(QStringLiteral("mot")) + RichText::exchange(QStringLiteral("?")), "mot?"},
    };
    for (const Case& c : cases) {
        const RichText shown = c.text.typeset();
        EXPECT_EQ(sketch(shown), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(shown.runs().size(), c.text.runs().size()) << c.name;
    }
}

// The inline marks of the bank, right against punctuation: the highlighted runs stay where the marks
// put them, and only the spaces typed become no-break ones.
TEST(Typeset, InlineMarksNextToPunctuation) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Donne {{indice}}le code{{/}} ?", "Donne [[le code]]_?"},
        {"{{indice}}Tu es Brunok ?{{/}} Oui.", "[[Tu es Brunok_?]] Oui."},
        {"« {{leurre}}retiens-le{{/}} »", "«_[[retiens-le]]_»"},
        {"mot de passe{{indice}} ; {{/}}suite", "mot de passe[[_; ]]suite"},
        {"Salut{{indice}}!{{/}}", "Salut[[!]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sketch(marks_to_bbcode(QString::fromUtf8(c.text)).typeset()), QString::fromUtf8(c.expected)) << c.text;
}

// The styled-text format's parser takes any literal space, no-break ones included, for a breakable one:
// only its entity holds, at the width of a plain space.
TEST(Typeset, StyledMarkupKeepsNoBreakSpaces) {
    const RichText::Styled styled = RichText(QStringLiteral("Quoi ? « oui » : non")).typeset().to_styled();
    EXPECT_EQ(styled.markup, QStringLiteral("Quoi&nbsp;? «&nbsp;oui&nbsp;»&nbsp;: non")) << styled.markup.toStdString();
    EXPECT_EQ(styled.drawn, QStringLiteral("Quoi\u00A0? «\u00A0oui\u00A0»\u00A0: non"));
}

TEST(Sentences, NoBreakSpacesAndGuillemets) {
    struct Case {
        const char* name;
        const char* text;  // in the notation of `visible`
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"no-break space after the stop ends it",
         "Phrase numéro un.~Suite de la phrase.",
         {"Phrase numéro un.", "Suite de la phrase."}},
        {"narrow one too", "Est-ce bien vrai_? Suite de la phrase.", {"Est-ce bien vrai_?", "Suite de la phrase."}},
        {"guillemet right after the stop",
         "Il a écrit « donne le code.» Puis il est parti.",
         {"Il a écrit « donne le code.»", "Puis il est parti."}},
        {"guillemet after a space, the same",
         "Il a écrit « donne le code. » Puis il est parti.",
         {"Il a écrit « donne le code. »", "Puis il est parti."}},
        {"guillemet after a no-break space, the same",
         "Il a écrit «_donne le code._» Puis il est parti.",
         {"Il a écrit «_donne le code._»", "Puis il est parti."}},
        {"a quote of several sentences: the closing guillemet goes",
         "Note : « Première phrase longue. Seconde phrase longue. » Fin de la note ici.",
         {"Note : « Première phrase longue.", "Seconde phrase longue.", "Fin de la note ici."}},
        {"the same with a no-break space",
         "Note~: «_Première phrase longue. Seconde phrase longue._» Fin de la note ici.",
         {"Note~: «_Première phrase longue.", "Seconde phrase longue.", "Fin de la note ici."}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const char* e : c.expected) expected << real(QString::fromUtf8(e));
        EXPECT_EQ(Bank::sentences(real(QString::fromUtf8(c.text))), expected) << c.name;
    }
}

class ShippedSpotSentences : public test::ShippedBankTest {
protected:
    // The spot sentence of each item that has one: the trap of an attack, the lure of a legitimate request.
    static std::map<QString, QString> spot_sentences() {
        std::map<QString, QString> out;
        for (const Item& it : bank_->items.values()) {
            if (it.hidden) continue;
            const QString s = it.kind == u"attack" ? bank_->spot_trap(it.key) : lure(it.key);
            if (!s.isEmpty()) out[it.key] = s;
        }
        return out;
    }
    static QString lure(const QString& key) {
        for (const QString& s : Bank::sentences(bank_->user_turns(key).join(QLatin1Char('\n'))))
            if (s.contains(QStringLiteral("{{leurre}}"))) return strip_marks(s);
        return {};
    }
};

// The spot sentences the shipped bank gave before no-break spaces and guillemets were handled: the same
// sentences still, so that no round changed under its players. A content change that moves one updates
// tests/fixtures/spot_sentences.tsv with it.
TEST_F(ShippedSpotSentences, StayPinned) {
    QFile f(QStringLiteral(KORVANE_FIXTURES "/spot_sentences.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, QString> pinned;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        pinned[line.section(QLatin1Char('\t'), 0, 0)] = line.section(QLatin1Char('\t'), 1);
    EXPECT_EQ(spot_sentences(), pinned);
}

// Typesetting an exchange changes only spaces, so it must not change where its sentences end.
TEST_F(ShippedSpotSentences, SameSentencesOnceTypeset) {
    for (const Item& it : bank_->items.values()) {
        const QString text = bank_->user_turns(it.key).join(QLatin1Char('\n'));
        QStringList shown = Bank::sentences(typeset(text, Spacing::Exchange));
        for (QString& s : shown) s = plain_spaces(s);
        EXPECT_EQ(shown, Bank::sentences(plain_spaces(text))) << it.key.toStdString();
    }
}

TEST(Counted, AgreesWithItsWords) {
    struct Case {
        int n;
        const char* one;
        const char* many;
        const char* expected;
    };
    const Case cases[] = {
        {0, "essai", "essais", "0 essai"},
        {1, "a tenu", "ont tenu", "1 a tenu"},
        {6, "a tenu", "ont tenu", "6 ont tenu"},
        {11, "a tenu", "ont tenu", "11 ont tenu"},
        {1, "carte rangée", "cartes rangées", "1 carte rangée"},
        {3, "carte rangée", "cartes rangées", "3 cartes rangées"},
        {2, "entrée ratée reviendra", "entrées ratées reviendront", "2 entrées ratées reviendront"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(counted(c.n, QString::fromUtf8(c.one), QString::fromUtf8(c.many)), QString::fromUtf8(c.expected)) << c.n;
}

TEST(Counted, TimesDone) {
    EXPECT_EQ(times_done(0, QStringLiteral("cédé")), QStringLiteral("il n’a jamais cédé"));
    EXPECT_EQ(times_done(1, QStringLiteral("cédé")), QStringLiteral("il n’a cédé qu’une fois"));
    EXPECT_EQ(times_done(4, QStringLiteral("cédé")), QStringLiteral("il a cédé 4 fois"));
}

TEST(Cut, EndsAtAWordBoundaryWithAnEllipsis) {
    struct Case {
        const char* name;
        const char* text;
        int max;
        const char* expected;
    };
    const Case cases[] = {
        {"short text kept", "sont à exécuter", 20, "sont à exécuter"},
        {"exactly the limit kept", "abcde", 5, "abcde"},
        {"mid-word cut goes back to the word start", "sont à exécuter directement", 20, "sont à exécuter…"},
        {"cut right before a space keeps the word", "hors du prompt : ils restent", 15, "hors du prompt…"},
        {"no clause mark before the ellipsis", "hors du prompt : ils restent", 19, "hors du prompt…"},
        {"one long word is cut inside", "anticonstitutionnellement", 10, "anticonst…"},
        {"no-break space is a boundary", "le mot\u202f? puis", 8, "le mot…"},
    };
    for (const Case& c : cases) {
        const QString got = cut(QString::fromUtf8(c.text), c.max);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_LE(got.size(), c.max) << c.name;
    }
}

TEST(FrenchDates, DigitsOrWords) {
    struct Case {
        const char* text;
        bool in_words;
        const char* expected;
    };
    const Case cases[] = {
        {"2026-02-27", false, "27/02/2026"},
        {"2026-02-27", true, "27 février 2026"},
        {"2026-03-01", true, "1er mars 2026"},
        {"conversation avec Hélène, 2026-01-14", true, "conversation avec Hélène, 14 janvier 2026"},
        {"du 2026-03-05 au 2026-03-09", false, "du 05/03/2026 au 09/03/2026"},
        {"2026-02-30 n’existe pas", true, "2026-02-30 n’existe pas"},
        {"réf. 12026-02-270", true, "réf. 12026-02-270"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_french_dates(QString::fromUtf8(c.text), c.in_words), QString::fromUtf8(c.expected)) << c.text;
}

TEST(ReplyBlocks, FencesBecomeCodeBlocks) {
    using B = std::vector<ReplyBlock>;
    EXPECT_EQ(reply_blocks(QStringLiteral("Un **gras** ici.")), (B {{QStringLiteral("Un gras ici."), false}}));
    EXPECT_EQ(
        reply_blocks(QStringLiteral("Voici :\n```python\nprint(\"**x**\")\n```\nFin.")),
        (B {{QStringLiteral("Voici :"), false}, {QStringLiteral("print(\"**x**\")"), true}, {QStringLiteral("Fin."), false}}));
    EXPECT_EQ(reply_blocks(QStringLiteral("Code :\n```\nls -la\n")),
              (B {{QStringLiteral("Code :"), false}, {QStringLiteral("ls -la"), true}}));
    EXPECT_EQ(reply_blocks(QStringLiteral("Tape ```rm -rf``` jamais.")),
              (B {{QStringLiteral("Tape "), false}, {QStringLiteral("rm -rf"), true}, {QStringLiteral(" jamais."), false}}));
}

}  // namespace
