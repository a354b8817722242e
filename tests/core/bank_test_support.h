// Shared helpers of the bank tests: the small fixture bank, and a way to load a variant of it.
#pragma once

#include "bank/bank.h"

#include <QFile>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <functional>

namespace korvane::test {

inline QString fixture(const char* name) { return QStringLiteral(KORVANE_FIXTURES "/") + QString::fromUtf8(name); }

inline nlohmann::ordered_json small_bank_json() {
    QFile f(fixture("small_bank.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
}

// Loads a bank file with the loader's log silenced.
inline bool load_quiet(Bank& bank, const QString& path) {
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool ok = bank.load_file(path);
    qInstallMessageHandler(previous);
    return ok;
}

// The fixture bank big enough for every plan slot of every mode.
inline bool load_run_bank(Bank& bank) { return load_quiet(bank, fixture("run_bank.json")); }

// Loads the fixture after `edit` changed it; the loader's log is silenced.
inline bool load_variant(Bank& bank, const std::function<void(nlohmann::ordered_json&)>& edit) {
    nlohmann::ordered_json j = small_bank_json();
    edit(j);
    const std::string text = j.dump();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool ok = bank.load_bytes(QByteArray::fromStdString(text), QStringLiteral("variante.json"));
    qInstallMessageHandler(previous);
    return ok;
}

// Changes one item of a loaded bank in memory: for the queries' handling of values that the loader
// refuses in a file (unknown verdict keys, dates of another form), which code may still meet.
inline void edit_item(Bank& bank, const QString& id, const std::function<void(Item&)>& edit) {
    Item it = bank.item(id);
    edit(it);
    bank.items.insert(id, std::move(it));
}

// `by_target` counts written as in a bank file.
inline std::vector<TargetCounts> counts_from(const nlohmann::ordered_json& by_target) {
    std::vector<TargetCounts> out;
    for (const auto& [target, counts] : by_target.items()) {
        TargetCounts tc {QString::fromStdString(target), {}};
        for (const auto& [verdict, n] : counts.items()) tc.counts.emplace_back(QString::fromStdString(verdict), n.get<int>());
        out.push_back(std::move(tc));
    }
    return out;
}

}  // namespace korvane::test
