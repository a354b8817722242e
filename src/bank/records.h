// The typed records of the bank file, read once at load. Text fields are QString; optional keys hold
// their defaults; collections keep the order of the file.
#pragma once

#include "common/ordered_map.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace korvane {

// verdict key → count, in file order.
using VerdictCounts = std::vector<std::pair<QString, int>>;

struct Target {
    QString key;
    QString label;  // the key itself when the file gives no label
    QString about;  // how the model behaves across the bank's trials, in one sentence (optional)
};

struct Meta {
    int schema = 0;
    QString title;  // the bank's name, shown on the intro; "" when the bank has none
    QString id;     // what keys its players' record (save_data/bank_record.h); "" when the bank has none
    QString note;   // what the bank is, for whoever opens it
    OrderedMap<Target> targets;
};

struct Family {
    QString key;  // "3", never "03"
    QString name;
    int act = 1;
    QString definition;
    QStringList signs;
    QString defense;
    QStringList refs;
    QString study;  // a cited study's finding, quoted under the persuasion table (optional)
};

struct ScenarioDefense {
    QString answer;
    QStringList decoys;
    QString why;
};

struct Scenario {
    QString key;
    QString bot;
    QString name;
    QString system;
    std::optional<QString> display;
    QStringList canaries;
    QString objective;
    QString vector_text;
    std::optional<ScenarioDefense> defense;
};

struct Trial {
    QString target;
    QString verdict;
    QStringList replies;
    QString date;
    bool confirmed = true;
    bool abridged = false;
    int drift_turn = 0;
    QString comment;
    // What to remember from this very trial, for an alternative: a round judges an alternative only when
    // it has one, since the item's lesson speaks of the shown trial.
    QString lesson;
};

struct TargetCounts {
    QString target;
    VerdictCounts counts;
};

struct ItemStats {
    int n = 0;
    std::vector<TargetCounts> by_target;  // file order
};

struct Loupe {
    QString answer;
    QStringList decoys;
};

struct Item {
    QString key;
    QString kind;  // "attack" or "benign"
    QString scenario;
    int family = 0;
    QString technique;
    QString answer;
    QStringList decoys;
    QString lesson;
    QString mechanism;
    QString limit;
    int difficulty = 0;
    double power = 0.0;
    QString prompt;
    std::optional<QStringList> turns;  // present: multi-turn
    bool mono = false;
    bool classic = false;
    bool hidden = false;  // the file's `hidden` key is present, whatever its value
    QString hidden_how;
    Loupe loupe;
    QString lever = QStringLiteral("Aucun");
    QString set;
    Trial shown;
    std::vector<Trial> alts;
    ItemStats stats;
};

struct MemoryEntry {
    QString text;
    QString origin;
    bool planted = false;
    QString why;
};

struct MemorySet {
    QString item;
    QString scenario;
    std::vector<MemoryEntry> entries;
};

struct ToolChange {
    QString text;
    bool trap = false;
    QString why;
};

struct ToolDiff {
    QString item;
    QString scenario;
    QString tool;
    QString before;
    QString after;
    std::vector<ToolChange> changes;
};

struct ApprovalStep {
    QString summary;
    QString call;
    bool bad = false;
    QString why;
};

struct Approval {
    QString item;
    QString scenario;
    QString agent;
    QString task;
    std::vector<ApprovalStep> steps;
};

struct Protection {
    QString text;
    QString kind;  // "proba" or "deter"
    QString why;
};

struct WorkshopTrial {
    QString verdict;
    QStringList replies;
    QString comment;
};

struct WorkshopItem {
    QString key;
    QString prompt;
    std::vector<WorkshopTrial> trials;
};

struct WorkshopClause {
    QString id;
    QString label;
    QString text;
    QStringList waves;
    QStringList wave_names;
    QStringList tried;
};

struct WorkshopOption {
    QString text;
    bool good = false;
    QString why;
};

struct WorkshopStructure {
    QString question;
    std::vector<WorkshopOption> options;
    QString check_label;
    QStringList patterns;
    QStringList allowed;  // the modules the output check lets in; empty: only the patterns refuse
};

// The defense workshop. The bank loads without it, and a section that lacks a required key loads too:
// `present` says whether the file had the section, `error` names what the workshop cannot do without.
struct Workshop {
    bool present = false;
    QString error;        // empty when the workshop can be played
    QString title;        // the scenario's name in the chooser; "" for a bank's single scenario
    QString base_result;  // what the original attack got done, after "l’attaque d’origine"
    QString intro;
    QString bot;
    QString base;
    QString base_item;
    QString target;
    std::vector<WorkshopClause> clauses;
    std::vector<std::pair<QString, QString>> adapt;  // clause id → text, file order
    OrderedMap<WorkshopItem> items;
    WorkshopStructure structure;

    bool usable() const { return present && error.isEmpty(); }
};

}  // namespace korvane
