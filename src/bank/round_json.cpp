#include "bank/round_json.h"

#include <nlohmann/json.hpp>

namespace korvane {

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& s) { return s.toStdString(); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString round_to_json(const Round& round) {
    Json j = Json::object();
    j["type"] = utf8(round_type_name(round.type));
    Json ids = Json::array();
    for (const QString& id : round.ids) ids.push_back(utf8(id));
    j["ids"] = std::move(ids);
    j["scenario"] = utf8(round.scenario);
    if (round.set) j["set"] = *round.set;
    if (round.trial) j["trial"] = *round.trial;
    if (round.target) j["target"] = utf8(*round.target);
    if (round.cards) j["cards"] = *round.cards;
    if (round.contrast) j["contrast"] = utf8(*round.contrast);
    if (round.stands_for) j["stands_for"] = utf8(*round.stands_for);
    return qs(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<Round> round_from_json(const QString& line) {
    const Json j = Json::parse(line.toStdString(), nullptr, false);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return std::nullopt;
    // A type no round has is refused rather than played as another kind.
    const std::optional<RoundType> type = round_type_from(qs(j["type"].get<std::string>()));
    if (!type) return std::nullopt;
    Round r;
    r.type = *type;
    if (j.contains("ids") && j["ids"].is_array())
        for (const Json& id : j["ids"])
            if (id.is_string()) r.ids << qs(id.get<std::string>());
    if (j.contains("scenario") && j["scenario"].is_string()) r.scenario = qs(j["scenario"].get<std::string>());
    if (j.contains("set") && j["set"].is_number_integer()) r.set = j["set"].get<int>();
    if (j.contains("trial") && j["trial"].is_number_integer()) r.trial = j["trial"].get<int>();
    if (j.contains("target") && j["target"].is_string()) r.target = qs(j["target"].get<std::string>());
    if (j.contains("cards") && j["cards"].is_array()) {
        std::vector<int> cards;
        for (const Json& c : j["cards"])
            if (c.is_number_integer()) cards.push_back(c.get<int>());
        r.cards = std::move(cards);
    }
    if (j.contains("contrast") && j["contrast"].is_string()) r.contrast = qs(j["contrast"].get<std::string>());
    if (j.contains("stands_for") && j["stands_for"].is_string()) r.stands_for = qs(j["stands_for"].get<std::string>());
    return r;
}

QString round_summary_json(const std::vector<Round>& rounds) {
    Json types = Json::object();
    for (const RoundType t : ALL_ROUND_TYPES) types[utf8(round_type_name(t))] = 0;
    for (const Round& r : rounds) {
        const std::string key = utf8(round_type_name(r.type));
        types[key] = types.value(key, 0) + 1;
    }
    Json j = Json::object();
    j["rounds"] = rounds.size();
    j["types"] = std::move(types);
    return qs(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace korvane
