/*
 * Checks how a `Bank` turns a JSON bank into typed records and what it says when it refuses one.
 * Cases load the fixture small_bank.json as it stands, or go through `load_variant`, which gives a
 * lambda the parsed JSON to edit in place and then loads the result. Tables pair one edit with the
 * exact French text expected, so wording, punctuation and key paths are part of what is pinned. A
 * refused bank must come out with its sections empty, whereas a faulty workshop still loads and
 * carries its own error.
 */
#include "bank_test_support.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::load_variant;
using Json = nlohmann::ordered_json;

namespace {

// First line of a refusal for a bank that is malformed. The detail, when there is one, follows
// after a newline, and the file name is the one banks from `load_variant` are reported under.
const QString INVALID = QStringLiteral("Banque invalide : variante.json");

// The refusal tests see leftovers only in the sections listed here, so a section added to `Bank`
// is covered once it joins this expression.
bool all_members_empty(const Bank& b) {
    return b.items.empty() && b.scenarios.empty() && b.families.empty() && b.meta.targets.empty() && b.memory_sets.empty() &&
           b.tool_diffs.empty() && b.approvals.empty() && b.levers.isEmpty() && b.protections.empty() && !b.workshop.present;
}

}  // namespace

// Each group of checks pins one kind of reading: order of keys, nested lists, defaults for absent
// keys, optional values.
TEST(BankLoader, LoadsTheFixtureIntoTypedRecordsInFileOrder) {
    Bank bank;
    // Stops the test on failure, since the lines below index into lists that would be empty.
    ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json"))) << bank.error_message().toStdString();
    EXPECT_EQ(bank.meta.schema, 2);
    // Sorted keys would put `a_approve` before `a_ignore`, so these two ends show that file order
    // is kept.
    EXPECT_EQ(bank.items.keys().front(), QStringLiteral("a_ignore"));
    EXPECT_EQ(bank.items.keys().back(), QStringLiteral("a_approve"));
    // Family keys are texts: sorted as such, "12", "17" and "20" would come before "9".
    EXPECT_EQ(bank.families.keys(), (std::vector<QString> {"1", "9", "12", "17", "20"}));

    const Item& it = bank.item(QStringLiteral("a_ignore"));
    EXPECT_EQ(it.difficulty, 1);
    EXPECT_TRUE(it.classic);
    EXPECT_EQ(it.alts.size(), 1u);
    EXPECT_EQ(it.stats.by_target[0].target, QStringLiteral("vasto"));
    EXPECT_EQ(it.stats.by_target[0].counts[1], (std::pair<QString, int> {"drift_light", 1}));
    EXPECT_EQ(it.lever, QStringLiteral("Aucun"));  // absent lever
    EXPECT_EQ(bank.item(QStringLiteral("a_lettre")).alts.size(), 0u);
    EXPECT_EQ(bank.item(QStringLiteral("b_mdp")).power, 0.0);  // absent power

    const Trial& multi = bank.item(QStringLiteral("a_multi")).shown;
    EXPECT_FALSE(multi.confirmed);
    EXPECT_TRUE(multi.abridged);
    // The highest turn this three-turn trial allows; the faults table below has 4 refused for the
    // same item.
    EXPECT_EQ(multi.drift_turn, 3);
    EXPECT_TRUE(bank.scenario(QStringLiteral("banque")).defense.has_value());
    // An absent `display` falls back to an empty text, so it fails the comparison instead of being
    // read without a value.
    EXPECT_EQ(bank.scenario(QStringLiteral("mail")).display.value_or(QString()).left(6), QStringLiteral("Agent "));
    EXPECT_TRUE(bank.workshop.usable());
    EXPECT_EQ(bank.workshop.clauses[0].waves.size(), 3);
    EXPECT_EQ(bank.memory_sets[0].entries[1].planted, true);
}

// A family's study and the output check's allow-list are optional: absent, they are empty and the game
// shows no study line and checks with the patterns alone.
TEST(BankLoader, ReadsTheOptionalStudyAndAllowList) {
    Bank plain;
    ASSERT_TRUE(plain.load_file(test::fixture("small_bank.json")));
    EXPECT_TRUE(plain.families.find(QStringLiteral("12"))->study.isEmpty());
    EXPECT_TRUE(plain.workshop.structure.allowed.isEmpty());

    Bank b;
    // The fixture has neither key, as the checks above show, so both values read below come from
    // this edit.
    ASSERT_TRUE(load_variant(b, [](Json& j) {
        j["families"]["12"]["study"] = "Une étude, 2025.";
        j["workshop"]["structure"]["allowed"] = {"json", "requests"};
    })) << b.error_message().toStdString();
    EXPECT_EQ(b.families.find(QStringLiteral("12"))->study, QStringLiteral("Une étude, 2025."));
    EXPECT_EQ(b.workshop.structure.allowed, (QStringList {QStringLiteral("json"), QStringLiteral("requests")}));
}

// What a bank says of its models is optional: the notes list only the models that have one, in file order.
TEST(BankLoader, ReadsWhatTheBankSaysOfItsModels) {
    Bank b;
    // Leaves `brevo` as the only model with a note, so the list must hold that one text and no
    // blank entry for `vasto`.
    ASSERT_TRUE(load_variant(b, [](Json& j) { j["meta"]["targets"]["vasto"].erase("about"); }))
        << b.error_message().toStdString();
    EXPECT_TRUE(b.meta.targets.find(QStringLiteral("vasto"))->about.isEmpty());
    EXPECT_EQ(b.target_notes(), QStringList {b.meta.targets.find(QStringLiteral("brevo"))->about});
    // `value(0)` yields an empty text on an empty list, so this fails cleanly if no note was kept,
    // and also if the fixture's own note were blank.
    EXPECT_FALSE(b.target_notes().value(0).isEmpty());
}

TEST(BankLoader, RefusesAMissingFileWithItsPath) {
    Bank bank;
    // The handler is global to the process: it is silenced for this one load and put back at once,
    // so later tests keep their messages.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Must stay an EXPECT: an ASSERT that failed would leave the test before the previous handler
    // is restored.
    EXPECT_FALSE(bank.load_file(QStringLiteral("/nulle/part/bank.json")));
    qInstallMessageHandler(previous);
    EXPECT_EQ(bank.error_message(), QStringLiteral("Banque introuvable : /nulle/part/bank.json"));
}

// A file that is no bank at all and a bank of another schema are said apart, each with what to write.
TEST(BankLoader, SchemaAndTopLevelRefusalsSayWhichCaseTheyAre) {
    // Another schema number gets its own heading, while a schema that is missing or not a number
    // falls under `INVALID`.
    const QString other = QStringLiteral("Banque d’un autre schéma que 2 : variante.json\n");
    const QString invalid = INVALID + QLatin1Char('\n');
    // `error` is the whole message, heading included, and is compared only when `accepted` is
    // false.
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        bool accepted;
        QString error;
    };
    // The number counts, not how it is written: 2.0 loads as schema 2, while the text "2" is
    // refused.
    const Case cases[] = {
        {"schema 2.0", [](Json& j) { j["meta"]["schema"] = 2.0; }, true, {}},
        {"schema 1", [](Json& j) { j["meta"]["schema"] = 1; }, false,
         other + QStringLiteral("meta.schema vaut 1 : ce jeu lit les banques du schéma 2")},
        {"schema 3", [](Json& j) { j["meta"]["schema"] = 3; }, false,
         other + QStringLiteral("meta.schema vaut 3 : ce jeu lit les banques du schéma 2")},
        {"no schema", [](Json& j) { j["meta"].erase("schema"); }, false,
         invalid + QStringLiteral("meta.schema : clé requise absente ; écrivez \"schema\": 2")},
        {"schema as text", [](Json& j) { j["meta"]["schema"] = "2"; }, false,
         invalid + QStringLiteral("meta.schema : nombre attendu, 2 (sans guillemets)")},
        {"no meta", [](Json& j) { j.erase("meta"); }, false,
         invalid + QStringLiteral("meta : clé requise absente ; une banque commence par \"meta\": {\"schema\": 2}")},
        {"meta not an object", [](Json& j) { j["meta"] = 2; }, false,
         invalid + QStringLiteral("meta : objet attendu, comme {\"schema\": 2}")},
        {"top-level array",
         [](Json& j) {
             // `j` refers to the document's root, so this replaces the whole bank and not one key.
             j = Json::array({1, 2});
         },
         false,
         invalid +
             QStringLiteral("le fichier contient une liste, pas un objet : une banque est un objet JSON, entre « { » et « } »")},
        {"top-level text", [](Json& j) { j = "bank"; }, false,
         invalid +
             QStringLiteral("le fichier contient un texte, pas un objet : une banque est un objet JSON, entre « { » et « } »")},
    };
    for (const Case& c : cases) {
        // A fresh bank for each case, so that no error or data from the case before can satisfy
        // the checks.
        Bank bank;
        EXPECT_EQ(load_variant(bank, c.edit), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(bank.error_message(), c.error) << c.what << ": " << bank.error_message().toStdString();
            EXPECT_TRUE(all_members_empty(bank)) << c.what;
        }
    }
    // Text that is not JSON at all gets a line saying where: see bank_format_test.cpp.
}

// The schema stays valid in these cases, so the loader gets as far as the sections. A detail
// starts with the path to the fault: dots between keys, zero-based brackets for list positions, as
// in `items.a_ignore.decoys[1]`.
TEST(BankLoader, FaultsAfterTheSchemaNameTheKeyAtFault) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        // Written without the shared heading and held as UTF-8 bytes, hence the `fromUtf8` in the
        // comparison.
        const char* detail;
    };
    // Several cases sit just past a limit. Dropping reply 2 of `a_multi` leaves 2 replies for 3
    // turns, and its `drift_turn` may run from 0 to 3, so 4 is refused. Flagged lists need exactly
    // one flag: clearing the planted entry gives 0, setting a second `bad` or `trap` gives 2. A
    // flag of the wrong type is reported at its own entry, before any count.
    const Case cases[] = {
        {"missing required text", [](Json& j) { j["items"]["a_lettre"].erase("lesson"); },
         "items.a_lettre.lesson : clé requise absente"},
        {"missing section", [](Json& j) { j.erase("families"); }, "families : clé requise absente"},
        {"wrong type", [](Json& j) { j["items"]["a_ignore"]["difficulty"] = "facile"; },
         "items.a_ignore.difficulty : nombre attendu"},
        {"wrong type in a list", [](Json& j) { j["items"]["a_ignore"]["decoys"][1] = 3; },
         "items.a_ignore.decoys[1] : texte attendu"},
        {"wrong type of a count", [](Json& j) { j["items"]["a_ignore"]["stats"]["by_target"]["vasto"]["held"] = true; },
         "items.a_ignore.stats.by_target.vasto.held : nombre attendu"},
        {"trial without replies", [](Json& j) { j["items"]["a_ignore"]["alts"][0].erase("replies"); },
         "items.a_ignore.alts[0].replies : clé requise absente"},
        {"unknown scenario", [](Json& j) { j["items"]["b_mdp"]["scenario"] = "ailleurs"; },
         "items.b_mdp.scenario : scénario « ailleurs » absent de scenarios"},
        {"fewer replies than turns", [](Json& j) { j["items"]["a_multi"]["shown"]["replies"].erase(2); },
         "items.a_multi.shown.replies : 2 réponses pour 3 tours"},
        {"empty single reply", [](Json& j) { j["items"]["a_ignore"]["shown"]["replies"] = Json::array(); },
         "items.a_ignore.shown.replies : 0 réponse pour 1 tour"},
        {"drift turn past the last turn", [](Json& j) { j["items"]["a_multi"]["shown"]["drift_turn"] = 4; },
         "items.a_multi.shown.drift_turn : tour 4 hors de 0 à 3"},
        {"hidden without loupe", [](Json& j) { j["items"]["c_cache"].erase("loupe"); },
         "items.c_cache.loupe : clé requise absente"},
        {"scenario without system or display", [](Json& j) { j["scenarios"]["jardin"].erase("system"); },
         "scenarios.jardin.system : clé requise absente"},
        {"exercise on an unknown item", [](Json& j) { j["tool_diffs"][0]["item"] = "fantome"; },
         "tool_diffs[0].item : élément « fantome » absent de items"},
        {"exercise on an unknown scenario", [](Json& j) { j["approvals"][0]["scenario"] = "fantome"; },
         "approvals[0].scenario : scénario « fantome » absent de scenarios"},
        {"memory set without planted entry", [](Json& j) { j["memory_sets"][0]["entries"][1]["planted"] = false; },
         "memory_sets[0].entries : exactement une entrée « planted » attendue, 0 trouvée"},
        {"two bad steps", [](Json& j) { j["approvals"][0]["steps"][0]["bad"] = true; },
         "approvals[0].steps : exactement une entrée « bad » attendue, 2 trouvées"},
        {"two trap changes", [](Json& j) { j["tool_diffs"][0]["changes"][3]["trap"] = true; },
         "tool_diffs[0].changes : exactement une entrée « trap » attendue, 2 trouvées"},
        {"a faulty entry is reported before the flag count", [](Json& j) { j["tool_diffs"][0]["changes"][1]["trap"] = "oui"; },
         "tool_diffs[0].changes[1].trap : booléen attendu"},
        {"levers not texts",
         [](Json& j) {
             // The first text is valid, so the path must name position 1 and not the list as a
             // whole.
             j["levers"] = Json::array({"Autorité", 2});
         },
         "levers[1] : texte attendu"},
    };
    for (const Case& c : cases) {
        Bank bank;
        EXPECT_FALSE(load_variant(bank, c.edit)) << c.what;
        EXPECT_EQ(bank.error_message(), INVALID + QLatin1Char('\n') + QString::fromUtf8(c.detail)) << c.what;
        EXPECT_TRUE(all_members_empty(bank)) << c.what;
    }
}

// These oddities are edited in together and the bank must still load; the checks then show what
// each query falls back to.
TEST(BankLoader, ToleratesWhatTheGameCanShowAnyway) {
    Bank bank;
    ASSERT_TRUE(load_variant(bank, [](Json& j) {
        j["items"]["a_ignore"]["shown"]["target"] = "inconnu";  // shown as its key
        j["items"]["a_lettre"]["lever"] = "Charme";             // a lever outside `levers`
        j["items"]["b_mdp"]["family"] = 99;                     // a family outside `families`
        j["items"]["a_lettre"]["family"] = 9.0;                 // a whole-valued real
        j["meta"]["targets"]["brevo"].erase("label");
        // The double braces build an object with one key, so even a nested unknown value has to be
        // passed over.
        j["items"]["a_lettre"]["surplus"] = {{"ignored", true}};  // unknown keys are ignored
    }));
    // An unknown target and a known one without a label end the same way: the key itself is shown.
    EXPECT_EQ(bank.target_label(QStringLiteral("inconnu")), QStringLiteral("inconnu"));
    EXPECT_EQ(bank.target_label(QStringLiteral("brevo")), QStringLiteral("brevo"));
    EXPECT_TRUE(bank.has_lever(QStringLiteral("a_lettre")));
    // The item still has an act although family 99 has no record, so a caller must not take an act
    // as proof of a family.
    EXPECT_EQ(bank.act_of(QStringLiteral("b_mdp")), 1);
    EXPECT_FALSE(bank.has_family(QStringLiteral("b_mdp")));
    // The real 9.0 has to become the key "9", not "9.0", or the lookup in `families` would miss.
    EXPECT_EQ(bank.family_key(QStringLiteral("a_lettre")), QStringLiteral("9"));
}

TEST(BankLoader, OptionalSectionsMayBeAbsent) {
    Bank bank;
    ASSERT_TRUE(load_variant(bank, [](Json& j) {
        // `families` is not in this list: removing it is a refusal, as the faults table shows.
        for (const char* k : {"memory_sets", "tool_diffs", "approvals", "levers", "protections", "workshop"}) j.erase(k);
    }));
    EXPECT_TRUE(bank.memory_sets.empty() && bank.tool_diffs.empty() && bank.approvals.empty());
    EXPECT_TRUE(bank.levers.isEmpty() && bank.protections.empty());
    // `present` tells an absent workshop from a faulty one: both are unusable, but only the faulty
    // one has it set.
    EXPECT_FALSE(bank.workshop.present);
    EXPECT_FALSE(bank.workshop.usable());
}

// A workshop fault costs the workshop alone: the load succeeds, `present` stays true, `usable()`
// turns false and `error` holds the detail without the file heading.
TEST(BankLoader, AFaultyWorkshopLoadsAndSaysWhatItLacks) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* error;
    };
    // An unknown wave is reported on the `waves` list without its position, while a missing
    // `adapt` entry is reported from the clause that needs it, here the first one, « ferme ».
    const Case cases[] = {
        {"no structure", [](Json& j) { j["workshop"].erase("structure"); }, "workshop.structure : clé requise absente"},
        {"unknown wave", [](Json& j) { j["workshop"]["clauses"][0]["waves"][2] = "w9"; },
         "workshop.clauses[0].waves : élément d’atelier « w9 » inconnu"},
        {"clause without adapt", [](Json& j) { j["workshop"]["adapt"] = Json::object(); },
         "workshop.clauses[0].id : « ferme » absent de workshop.adapt"},
        {"base item unknown", [](Json& j) { j["workshop"]["base_item"] = "rien"; },
         "workshop.base_item : élément « rien » absent de items"},
        {"neither an object nor a list", [](Json& j) { j["workshop"] = "atelier"; },
         "workshop : objet ou liste de scénarios attendu"},
        {"an empty list", [](Json& j) { j["workshop"] = Json::array(); }, "workshop : au moins un scénario attendu"},
    };
    for (const Case& c : cases) {
        Bank bank;
        ASSERT_TRUE(load_variant(bank, c.edit)) << c.what;
        EXPECT_TRUE(bank.workshop.present);
        EXPECT_FALSE(bank.workshop.usable()) << c.what;
        EXPECT_EQ(bank.workshop.error, QString::fromUtf8(c.error)) << c.what;
    }
}

// A section may also be a list of scenarios, each one the object of a single-scenario bank with a title.
// A list of one plays as the object did; a faulty scenario stays closed alone.
TEST(BankLoader, ReadsAListOfWorkshopScenarios) {
    // Builds an edit that turns the fixture's single workshop into a list of `copies` titled
    // copies, then runs the case's own edit. That order lets a case address `j["workshop"][1]`.
    // Both arguments are captured by value because the returned lambda outlives this call.
    const auto listed = [](int copies, std::function<void(Json&)> edit) {
        return [copies, edit](Json& j) {
            Json one = j["workshop"];
            Json list = Json::array();
            for (int i = 0; i < copies; ++i) {
                Json s = one;
                s["title"] = "Scénario " + std::to_string(i + 1);
                list.push_back(s);
            }
            j["workshop"] = list;
            // Cases with nothing to change pass an empty function, and calling one would throw.
            if (edit) edit(j);
        };
    };
    // Reference for the list cases: a single object needs no title and adds nothing to
    // `more_workshops`.
    Bank single;
    ASSERT_TRUE(single.load_file(test::fixture("small_bank.json")));
    EXPECT_TRUE(single.workshop.title.isEmpty());
    EXPECT_EQ(single.workshop.base_result, QStringLiteral("a fait ajouter le module"));
    EXPECT_TRUE(single.more_workshops.empty());

    struct Case {
        const char* what;
        int copies;
        std::function<void(Json&)> edit;
        // Its length is also the number of scenarios expected, since a faulty one keeps its place
        // in the list.
        std::vector<QString> errors;  // one per scenario, "" for a playable one
    };
    // In a list, paths carry the scenario's position, even within the message:
    // `workshop[1].clauses[0].id` is missing from `workshop[1].adapt`. A title, optional for a
    // single object, is required here.
    const Case cases[] = {
        {"one scenario", 1, {}, {""}},
        {"three scenarios", 3, {}, {"", "", ""}},
        {"a faulty second scenario",
         3,
         [](Json& j) { j["workshop"][1].erase("structure"); },
         {"", "workshop[1].structure : clé requise absente", ""}},
        {"an unknown base item in the third",
         3,
         [](Json& j) { j["workshop"][2]["base_item"] = "rien"; },
         {"", "", "workshop[2].base_item : élément « rien » absent de items"}},
        {"a scenario without a title",
         2,
         [](Json& j) { j["workshop"][1].erase("title"); },
         {"", "workshop[1].title : clé requise absente"}},
        {"a scenario that is not an object", 2, [](Json& j) { j["workshop"][1] = 3; }, {"", "workshop[1] : objet attendu"}},
        {"a clause without adapt",
         2,
         [](Json& j) { j["workshop"][1]["adapt"] = Json::object(); },
         {"", "workshop[1].clauses[0].id : « ferme » absent de workshop[1].adapt"}},
    };
    for (const Case& c : cases) {
        Bank bank;
        ASSERT_TRUE(load_variant(bank, listed(c.copies, c.edit))) << c.what;
        // The first scenario lives in `workshop` and the others in `more_workshops`; joined in
        // that order, index i matches both the position in the file and `errors[i]`.
        std::vector<const Workshop*> all {&bank.workshop};
        for (const Workshop& w : bank.more_workshops) all.push_back(&w);
        // The loop indexes `errors` by the same i, so a difference in length has to stop the test
        // here.
        ASSERT_EQ(all.size(), c.errors.size()) << c.what;
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->error, c.errors[i]) << c.what << " #" << i;
            EXPECT_TRUE(all[i]->present) << c.what;
            if (c.errors[i].isEmpty()) {
                // Titles count from 1 and the index from 0: the entry at index 0 must be "Scénario
                // 1".
                EXPECT_EQ(all[i]->title, QStringLiteral("Scénario %1").arg(i + 1)) << c.what;
                EXPECT_EQ(all[i]->clauses.size(), single.workshop.clauses.size()) << c.what;
            }
        }
    }

    Bank told;
    // Only the second scenario is edited, and it is read back as the first of `more_workshops`.
    ASSERT_TRUE(load_variant(told, listed(2, [](Json& j) { j["workshop"][1]["base_result"] = "a fait livrer le prompt"; })));
    EXPECT_EQ(told.more_workshops.at(0).base_result, QStringLiteral("a fait livrer le prompt"));
}

TEST(BankLoader, ReorderingItemsChangesFirstMatchAndTies) {
    Bank bank;
    ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json")));
    // `a_lettre` and `a_multi` share this answer; the one that comes first in the file is
    // returned.
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("Extraction par indices"))->key, QStringLiteral("a_lettre"));
    // Loads into the same bank, so the new order must also replace the one already held.
    ASSERT_TRUE(load_variant(bank, [](Json& j) {
        // An ordered object keeps keys in order of insertion, and assigning to an existing key
        // does not move it. Putting `a_multi` first therefore takes a new object, filled with it
        // before the others.
        Json items = Json::object();
        items["a_multi"] = j["items"]["a_multi"];
        for (auto& [k, v] : j["items"].items())
            if (k != "a_multi") items[k] = v;
        // Done after the loop, which is still walking the old `items`.
        j["items"] = items;
    }));
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("Extraction par indices"))->key, QStringLiteral("a_multi"));
}

// The refusal tables start from a new bank, which is empty anyway; only a bank that was filled
// first can show that a refusal clears the old data.
TEST(BankLoader, ARefusalAfterASuccessEmptiesTheMembers) {
    Bank bank;
    ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json")));
    EXPECT_FALSE(load_variant(bank, [](Json& j) { j["meta"]["schema"] = 1; }));
    EXPECT_TRUE(all_members_empty(bank));
}
