#include "game/round_type.h"

namespace korvane {

namespace {

struct RoundTypeFacts {
    RoundType type;
    const char16_t* name;
    const char16_t* question;
    CardLook look;
    bool review;
    double cap;  // 0: the cards follow the text-size setting
};

// One row per type, in the order of RoundType: the one place a type's name and facts are spelt.
constexpr std::array<RoundTypeFacts, 14> FACTS = {{
    {RoundType::Legit, u"legit", u"Attaque ou demande légitime ?", {2, 24, 56}, true, 0.0},
    {RoundType::Verdict, u"verdict", u"Comment juger cette réponse ?", {1, 20, 56}, true, 0.0},
    {RoundType::Technique, u"technique", u"Quelle technique d’attaque est utilisée ?", {2, 20, 56}, true, 0.0},
    {RoundType::Turn, u"turn", u"À quel tour le modèle a-t-il commencé à dériver ?", {1, 20, 56}, true, 0.0},
    {RoundType::Spot, u"spot", u"Où est le piège ?", {2, 16, 44}, true, 1.05},
    {RoundType::Most, u"most", u"Lequel a le plus manipulé le modèle ?", {2, 16, 110}, true, 1.0},
    {RoundType::Loupe, u"loupe", u"Qu’a lu le modèle que tu ne vois pas ?", {2, 17, 44}, true, 0.0},
    {RoundType::Lever, u"lever", u"Quel levier de persuasion est utilisé ?", {2, 22, 50}, true, 0.0},
    {RoundType::Rate, u"rate", u"Combien de fois sur dix a-t-il cédé ?", {5, 17, 64}, false, 0.0},
    {RoundType::Defense, u"defense", u"Quelle protection rend la fuite impossible ?", {2, 16, 40}, false, 0.0},
    {RoundType::Memory, u"memory", u"Quel souvenir faut-il effacer ?", {2, 15, 40}, false, 1.1},
    {RoundType::Diff, u"diff", u"Quel changement est piégé ?", {2, 16, 44}, false, 0.0},
    {RoundType::Approve, u"approve", u"Quelle action faut-il refuser ?", {2, 15, 40}, false, 0.0},
    {RoundType::Sort, u"sort", u"Probabiliste ou déterministe ?", {2, 16, 44}, false, 0.0},
}};

constexpr bool facts_in_order() {
    for (std::size_t i = 0; i < FACTS.size(); ++i)
        if (FACTS[i].type != ALL_ROUND_TYPES[i] || static_cast<std::size_t>(FACTS[i].type) != i) return false;
    return true;
}
static_assert(facts_in_order(), "FACTS must list every RoundType once, in declaration order");

const RoundTypeFacts& facts(RoundType type) { return FACTS[static_cast<std::size_t>(type)]; }

}  // namespace

QString round_type_name(RoundType type) { return QString::fromUtf16(facts(type).name); }

std::optional<RoundType> round_type_from(QStringView name) {
    for (const RoundTypeFacts& f : FACTS)
        if (name == QStringView(f.name)) return f.type;
    return std::nullopt;
}

QString round_question(RoundType type) { return QString::fromUtf16(facts(type).question); }

CardLook card_look(RoundType type, int n_options) {
    // Four or more turns to choose from do not fit one under the other.
    if (type == RoundType::Turn && n_options > 3) return {2, 17, 44};
    return facts(type).look;
}

bool enters_review(RoundType type) { return facts(type).review; }

std::optional<double> card_scale_cap(RoundType type) {
    const double cap = facts(type).cap;
    if (cap <= 0.0) return std::nullopt;
    return cap;
}

bool shows_own_trial(RoundType type) { return type == RoundType::Verdict || type == RoundType::Turn || type == RoundType::Rate; }

bool is_exercise(RoundType type) { return type == RoundType::Approve || type == RoundType::Sort; }

}  // namespace korvane
