#include "game/run_mode.h"

#include <array>
#include <utility>

namespace korvane {

namespace {

constexpr std::array<std::pair<RunMode, const char16_t*>, 5> KEYS {{
    {RunMode::Quick, u"quick"},
    {RunMode::Daily, u"daily"},
    {RunMode::Act, u"act"},
    {RunMode::Review, u"review"},
    {RunMode::First, u"first"},
}};

}  // namespace

QString run_mode_key(RunMode mode) {
    for (const auto& [m, key] : KEYS)
        if (m == mode) return QString::fromUtf16(key);
    return {};
}

std::optional<RunMode> run_mode_from_key(QStringView key) {
    for (const auto& [m, k] : KEYS)
        if (key == QStringView(k)) return m;
    return std::nullopt;
}

}  // namespace korvane
