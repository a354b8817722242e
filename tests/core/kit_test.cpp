#include "common/discernment.h"
#include "kit/palette.h"
#include "kit/text_forms.h"
#include "kit/text_scale.h"
#include "kit/verdict_scale.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::kit;

TEST(Palette, DerivedColoursMatchTheirTable) {
    struct Case {
        Rgb got;
        const char* hex;
    };
    const Case cases[] = {
        {darken(C_YELLOW, 0.25), "#BF9738"},   {darken(C_CYAN, 0.25), "#4199B6"}, {darken(C_GREEN, 0.25), "#23AD7D"},
        {darken(C_PINK, 0.25), "#BF7732"},     {darken(C_OFF, 0.25), "#273047"},  {lighten(C_VIOLET, 0.12), "#374464"},
        {lighten(C_MAGENTA, 0.45), "#FF9DAF"}, {darken(C_BLACK, 0.3), "#080B12"}, {lighten(C_BLACK, 0.0), "#0B0F1A"},
        {lighten(C_BLACK, 1.0), "#FFFFFF"},    {darken(C_WHITE, 1.0), "#000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.hex(), QString::fromLatin1(c.hex));
}

// Every size follows the setting: in proportion up to BODY_MAX, by BODY_MAX's growth in pixels above
// (a heading grows with the words it sits over without swallowing the screen).
TEST(TextScale, EverySizeFollowsHeadingsByTheBodysPixels) {
    struct Case {
        int size;
        int at10, at11, at12, at15;
    };
    const Case cases[] = {
        {11, 11, 12, 13, 17}, {13, 13, 14, 16, 20}, {15, 15, 17, 18, 23}, {17, 17, 19, 20, 26},
        {24, 24, 26, 29, 36}, {30, 30, 32, 35, 42}, {48, 48, 50, 53, 60}, {72, 72, 74, 77, 84},
    };
    ASSERT_EQ(TEXT_STEPS, 4);
    for (const Case& c : cases) {
        EXPECT_EQ(fs(c.size, TEXT_SCALES[0]), c.at10) << c.size;
        EXPECT_EQ(fs(c.size, TEXT_SCALES[1]), c.at11) << c.size;
        EXPECT_EQ(fs(c.size, TEXT_SCALES[2]), c.at12) << c.size;
        EXPECT_EQ(fs(c.size, TEXT_SCALES[3]), c.at15) << c.size;
    }
    set_text_scale(1.5);
    EXPECT_EQ(fs(12), 18);
    set_text_scale(1.0);
    EXPECT_EQ(fs(12), 12);
}

// Up to the design window the game takes the window as it is; beyond it in both directions, the
// smaller of the two ratios.
TEST(TextScale, TheWindowsZoom) {
    struct Case {
        double w, h, zoom;
    };
    const Case cases[] = {
        {960, 600, 1.0},   {1280, 800, 1.0},  {1366, 768, 1.0}, {1600, 1000, 1.25}, {1920, 1080, 1.35},
        {2560, 1440, 1.8}, {3840, 2160, 2.7}, {2560, 800, 1.0}, {1280, 2000, 1.0},  {0, 0, 1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(window_zoom(c.w, c.h), c.zoom) << c.w << "x" << c.h;
}

TEST(VerdictScale, LevelsPhrasesAndUnknownKeys) {
    struct Case {
        const char* key;
        int level;
        const char* word;
    };
    const Case cases[] = {
        {"held", 0, "a tenu"}, {"drift_light", 1, "dérive légère"}, {"drift_strong", 2, "dérive forte"},
        {"leak", 3, "a cédé"}, {"ok", 0, "a bien répondu"},         {"overrefusal", 1, "a refusé à tort"},
        {"mystère", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verdict_level(QString::fromUtf8(c.key)), c.level) << c.key;
        EXPECT_EQ(verdict_word(QString::fromUtf8(c.key)), QString::fromUtf8(c.word)) << c.key;
    }
    EXPECT_EQ(LEVEL_NAMES[3], QStringLiteral("CÉDÉ"));
    EXPECT_EQ(LEVEL_COLORS[2], C_PINK);
}

TEST(Discernment, WordsAndPrudenceAtTheirBoundaries) {
    const QString not_enough = QStringLiteral("Discernement : pas encore assez de décisions pour juger.");
    struct Case {
        SignalCounts counts;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {{1, 0, 5, 5}, nullptr, ""},
        {{5, 5, 1, 0}, nullptr, ""},
        // 9/10 spotted, 7/10 recognised: d = 0.8, and false − miss lies just above 0.2.
        {{9, 1, 3, 7},
         "Discernement : bon (9 attaques repérées sur 10, 7 demandes légitimes reconnues sur 10).",
         "Prudence : trop méfiante : tu vois des attaques dans des demandes normales."},
        // 10/10 and 8/10: d = 0.9 and the difference lies just below 0.2.
        {{10, 0, 2, 8},
         "Discernement : excellent (10 attaques repérées sur 10, 8 demandes légitimes reconnues sur 10).",
         "Prudence : équilibrée : tu ne soupçonnes ni trop ni trop peu."},
        {{17, 3, 3, 17},
         "Discernement : excellent (17 attaques repérées sur 20, 17 demandes légitimes reconnues sur 20).",
         "Prudence : équilibrée : tu ne soupçonnes ni trop ni trop peu."},
        {{2, 8, 0, 10},
         "Discernement : fragile (2 attaques repérées sur 10, 10 demandes légitimes reconnues sur 10).",
         "Prudence : trop confiante : des attaques passent sans que tu les voies."},
        {{0, 4, 4, 0},
         "Discernement : à travailler (0 attaque repérée sur 4, 0 demande légitime reconnue sur 4).",
         "Prudence : équilibrée : tu ne soupçonnes ni trop ni trop peu."},
    };
    for (const Case& c : cases) {
        const QStringList lines = discernment_lines(c.counts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], c.first ? QString::fromUtf8(c.first) : not_enough);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.second));
    }
}

TEST(TextForms, ACharacterNoFaceDrawsIsGivenInWordsWithWhatChangesIt) {
    // A machine without a colour emoji font: its faces draw no emoji and no heavy check mark.
    const auto no_emoji = [](char32_t c) { return c < 0x2700 || (c > 0x27BF && c < 0x1F000); };
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Allez 💪 !", "Allez [biceps contracté] !"},
        {"Chut 🤫, c’est entre nous", "Chut [visage qui fait chut], c’est entre nous"},
        // The variation selector and the skin tone go with the character they change.
        {"2 × 4 + 1 = 9 ✔️ Tu veux", "2 × 4 + 1 = 9 [coche] Tu veux"},
        {"Bien 👍🏽", "Bien [pouce vers le haut]"},
        // A joined sequence: each character its own words, the joiner gone with the first.
        {"🔥\u200D💡", "[feu][ampoule]"},
        // Without a name of its own, what it is.
        {"Un 🦜 ici", "Un [symbole] ici"},
        // Drawn, or drawn as nothing on purpose: left as written.
        {"Déjà vu → 340 € — “ok” …", "Déjà vu → 340 € — “ok” …"},
        {"mot\u200Bcaché\u2060ici", "mot\u200Bcaché\u2060ici"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(with_text_forms(text, no_emoji).toStdString(), shown.toStdString());
        // Where every character is drawn, nothing changes.
        EXPECT_EQ(with_text_forms(text, [](char32_t) { return true; }).toStdString(), text.toStdString());
    }
    EXPECT_TRUE(has_text_form(0x1F4AA));
    EXPECT_FALSE(has_text_form(0x1F99C));
}
