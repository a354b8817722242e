// The typed round kinds and their names in files: every type's name reads back as that type, a name no type
// has is refused rather than played as another kind, and a round written out reads back whole.
#include "bank/round_json.h"
#include "game/round_type.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using korvane::RoundType;

TEST(RoundTypeTest, EveryNameIsDistinctAndReadsBackAsItsType) {
    std::set<QString> names;
    for (const RoundType type : korvane::ALL_ROUND_TYPES) {
        const QString name = korvane::round_type_name(type);
        EXPECT_TRUE(names.insert(name).second) << name.toStdString() << " twice";
        EXPECT_EQ(korvane::round_type_from(name), type) << name.toStdString();
        EXPECT_FALSE(korvane::round_question(type).isEmpty()) << name.toStdString();
    }
}

TEST(RoundTypeTest, UnknownOrMisspeltNamesAreRefused) {
    for (const char16_t* name : {u"", u"Legit", u"legit ", u"verdicts", u"tech", u"none"}) {
        EXPECT_EQ(korvane::round_type_from(QStringView(name)), std::nullopt) << QString::fromUtf16(name).toStdString();
        const QString line = QStringLiteral(R"({"type": "%1", "ids": ["a1"]})").arg(QString::fromUtf16(name));
        EXPECT_EQ(korvane::round_from_json(line), std::nullopt) << line.toStdString();
    }
}

TEST(RoundTypeTest, ARoundOfEachTypeReadsBackFromItsLine) {
    for (const RoundType type : korvane::ALL_ROUND_TYPES) {
        korvane::Round r;
        r.type = type;
        r.ids = {QStringLiteral("a1"), QStringLiteral("b2")};
        r.scenario = QStringLiteral("coffre");
        r.trial = 1;
        EXPECT_EQ(korvane::round_from_json(korvane::round_to_json(r)), r) << korvane::round_type_name(type).toStdString();
    }
}

TEST(RoundTypeTest, ATurnRoundOfManyTurnsTakesTwoColumns) {
    EXPECT_EQ(korvane::card_look(RoundType::Turn, 3).columns, 1);
    EXPECT_EQ(korvane::card_look(RoundType::Turn, 5).columns, 2);
    EXPECT_EQ(korvane::card_look(RoundType::Verdict, 5).columns, 1);
}

}  // namespace
