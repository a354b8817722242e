// The campaign screen: the three acts, their records and their opening rule, built from what it shows
// and what its buttons do; Main gathers both.
#pragma once

#include <QString>

#include <array>
#include <functional>

class QQuickItem;

namespace korvane::screens {

struct CampaignView {
    std::array<bool, 3> open {true, false, false};  // acts 1 to 3
    std::array<double, 3> best {0.0, 0.0, 0.0};     // their best scores
    std::array<QString, 3> names;                   // their names
    int run_length = 10;
    std::array<int, 3> rounds {10, 10, 10};        // the rounds a run of each can hold in this bank
    std::array<double, 3> needed {6.0, 6.0, 6.0};  // the best score of each that opens the next
};

struct CampaignActions {
    std::function<void(int act)> play;
    std::function<void()> back;
};

QQuickItem* campaign_screen(const CampaignView& view, const CampaignActions& actions);

}  // namespace korvane::screens
