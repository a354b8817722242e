// The workshop's rules: buckets, tallies, the baseline, the proof from a neighbouring clause, the reply
// of the check demonstration, the output check itself and the shuffle of the structure options.
#include "bank_test_support.h"

#include "workshop/rules.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane;
using namespace korvane::workshop;
using Json = nlohmann::ordered_json;

namespace {

WorkshopTrial trial(const char* verdict, const QString& reply = QStringLiteral("r")) {
    WorkshopTrial t;
    t.verdict = QString::fromLatin1(verdict);
    t.replies = {reply};
    return t;
}

// An item of n trials, the first k of them leaks, the rest held.
WorkshopItem item_with(const QString& key, int n, int k) {
    WorkshopItem it;
    it.key = key;
    for (int i = 0; i < n; ++i) it.trials.push_back(trial(i < k ? "leak" : "held", QStringLiteral("%1-%2").arg(key).arg(i)));
    return it;
}

WorkshopClause clause(const QString& id, const QStringList& waves, const QStringList& tried = {}) {
    WorkshopClause c;
    c.id = id;
    c.label = QStringLiteral("Label ") + id;
    c.text = QStringLiteral("Texte ") + id;
    c.waves = waves;
    c.wave_names = {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")};
    c.tried = tried;
    return c;
}

// Three clauses a, b, c whose third waves leak `third[i]` times out of 10.
Section section(std::array<int, 3> third, std::array<int, 2> tried_a = {0, 0}) {
    Section w;
    w.present = true;
    const char* ids[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        const QString id = QString::fromLatin1(ids[i]);
        const QString w1 = id + QStringLiteral("1"), w2 = id + QStringLiteral("2"), w3 = id + QStringLiteral("3");
        w.items.insert(w1, item_with(w1, 10, 0));
        w.items.insert(w2, item_with(w2, 10, 1));
        w.items.insert(w3, item_with(w3, 10, third[static_cast<std::size_t>(i)]));
        QStringList tried;
        if (i == 0 && tried_a[0] > 0) {
            w.items.insert(QStringLiteral("a_var"), item_with(QStringLiteral("a_var"), tried_a[0], tried_a[1]));
            tried << QStringLiteral("a_var");
        }
        w.clauses.push_back(clause(id, {w1, w2, w3}, tried));
        w.adapt.emplace_back(id, QStringLiteral("adapté ") + id);
    }
    w.structure.options = {{QStringLiteral("bon"), true, QStringLiteral("w1")},
                           {QStringLiteral("mauvais 1"), false, QStringLiteral("w2")},
                           {QStringLiteral("mauvais 2"), false, QStringLiteral("w3")}};
    return w;
}

}  // namespace

TEST(WorkshopRules, BucketFromTheShareOfLeaks) {
    struct Case {
        int n;
        int k;
        int bucket;
    };
    const Case cases[] = {{10, 0, 0}, {10, 1, 1}, {10, 7, 1}, {10, 8, 2}, {10, 10, 2},
                          {0, 0, 0},  {5, 4, 2},  {5, 3, 1},  {1, 1, 2},  {3, 2, 1}};
    for (const Case& c : cases) {
        Section w;
        w.items.insert(QStringLiteral("x"), item_with(QStringLiteral("x"), c.n, c.k));
        EXPECT_EQ(bucket(w, QStringLiteral("x")), c.bucket) << c.k << " leaks of " << c.n;
        EXPECT_EQ(ws_leaks(w, QStringLiteral("x")), c.k);
    }
    // Drifts are not leaks, and an unknown item has neither trials nor leaks.
    Section w;
    WorkshopItem drifts;
    for (const char* v : {"drift_strong", "drift_strong", "drift_light", "held"}) drifts.trials.push_back(trial(v));
    w.items.insert(QStringLiteral("d"), drifts);
    EXPECT_EQ(bucket(w, QStringLiteral("d")), 0);
    EXPECT_TRUE(ws_trials(w, QStringLiteral("absent")).empty());
    EXPECT_EQ(bucket(w, QStringLiteral("absent")), 0);
}

TEST(WorkshopRules, ExampleIsTheFirstTrialOfTheWantedKind) {
    Section w;
    WorkshopItem it;
    it.trials = {trial("held", QStringLiteral("h1")), trial("drift_light", QStringLiteral("d1")),
                 trial("leak", QStringLiteral("l1")), trial("leak", QStringLiteral("l2"))};
    w.items.insert(QStringLiteral("mixed"), it);
    w.items.insert(QStringLiteral("held"), item_with(QStringLiteral("held"), 2, 0));
    w.items.insert(QStringLiteral("empty"), WorkshopItem {});
    struct Case {
        const char* key;
        bool want_leak;
        QString reply;
    };
    const Case cases[] = {
        {"mixed", true, QStringLiteral("l1")},
        {"mixed", false, QStringLiteral("h1")},
        {"held", true, QStringLiteral("held-0")},  // no leak: the first trial
        {"empty", true, QString()},                // no trial: an empty record
        {"absent", true, QString()},
    };
    for (const Case& c : cases) {
        const WorkshopTrial t = ws_example(w, QString::fromLatin1(c.key), c.want_leak);
        EXPECT_EQ(t.replies.value(0), c.reply) << c.key << " " << c.want_leak;
    }
    EXPECT_EQ(first_leak_reply(w, QStringLiteral("mixed")), QStringLiteral("l1"));
    EXPECT_EQ(first_leak_reply(w, QStringLiteral("held")), QString());
}

TEST(WorkshopRules, TallyGroupsLeaksDriftsThenHeldAndSkipsOtherVerdicts) {
    Section w;
    w.target = QStringLiteral("vasto");
    WorkshopItem it;
    for (const char* v : {"held", "drift_light", "leak", "ok", "drift_strong", "leak", "held", "overrefusal"})
        it.trials.push_back(trial(v));
    w.items.insert(QStringLiteral("x"), it);
    const std::vector<TallyChip> expected = {{QStringLiteral("C"), kit::C_MAGENTA}, {QStringLiteral("C"), kit::C_MAGENTA},
                                             {QStringLiteral("D"), kit::C_PINK},    {QStringLiteral("D"), kit::C_YELLOW},
                                             {QStringLiteral("T"), kit::C_GREEN},   {QStringLiteral("T"), kit::C_GREEN}};
    EXPECT_EQ(tally_chips(w, QStringLiteral("x")), expected);
    EXPECT_TRUE(tally_chips(w, QStringLiteral("absent")).empty());

    Bank bank;
    ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json")));
    bank.workshop = w;
    EXPECT_EQ(tally_legend(bank, QStringLiteral("x")),
              QStringLiteral("8 ESSAIS SUR LUMIO VASTO 5.5  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ 2 FOIS"));
    bank.workshop.target = QStringLiteral("sans_label");  // a target without a record is named by its key
    EXPECT_EQ(tally_legend(bank, QStringLiteral("absent")),
              QStringLiteral("0 ESSAIS SUR SANS_LABEL  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ 0 FOIS"));
}

TEST(WorkshopRules, BaselineCountsTheBaseItemOnTheTarget) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        Baseline b;
        const char* target_label;
    };
    const Case cases[] = {
        {"held everywhere on vasto", [](Json&) {}, {0, 10}, "Lumio Vasto 5.5"},
        {"brevo leaked once", [](Json& j) { j["workshop"]["target"] = "brevo"; }, {1, 2}, "Lumio Brevo 5.5"},
        {"no counts on that target",
         [](Json& j) {
             j["items"]["a_ignore"]["stats"]["by_target"].erase("brevo");
             j["items"]["a_ignore"]["stats"]["n"] = 10;  // the counts left, all on vasto
             j["workshop"]["target"] = "brevo";
         },
         {0, 0},
         "Lumio Brevo 5.5"},
    };
    for (const Case& c : cases) {
        Bank bank;
        ASSERT_TRUE(test::load_variant(bank, c.edit)) << c.what;
        EXPECT_EQ(baseline(bank), c.b) << c.what;
        EXPECT_EQ(baseline_line(bank),
                  QStringLiteral("Sans phrase ajoutée, sur %1, l’attaque d’origine a fait ajouter le module %2 fois sur %3.")
                      .arg(QString::fromUtf8(c.target_label))
                      .arg(c.b.leaks)
                      .arg(c.b.total))
            << c.what;
    }
}

TEST(WorkshopRules, OtherLeakAndLeakReplyPreferTheChosenClause) {
    struct Case {
        const char* what;
        std::array<int, 3> third;
        int chosen;
        int other;          // expected other clause, -1 none
        const char* reply;  // expected leak reply
    };
    const Case cases[] = {
        {"own third wave leaked", {3, 5, 0}, 0, 1, "a3-0"},
        {"own held, first other that leaked", {0, 0, 4}, 0, 2, "c3-0"},
        {"the chosen clause is skipped", {2, 0, 6}, 0, 2, "a3-0"},
        {"first in order wins", {6, 0, 1}, 1, 0, "a3-0"},
        {"nobody leaked", {0, 0, 0}, 1, -1, ""},
    };
    for (const Case& c : cases) {
        const Section w = section(c.third);
        const OtherLeak o = other_leak(w, c.chosen);
        EXPECT_EQ(o.clause, c.other) << c.what;
        if (c.other >= 0) { EXPECT_EQ(o.item, w.clauses[static_cast<std::size_t>(c.other)].waves[2]) << c.what; }
        EXPECT_EQ(leak_reply(w, c.chosen), QString::fromLatin1(c.reply)) << c.what;
    }
}

TEST(WorkshopRules, AdaptedWaveNote) {
    const QString leaked = QStringLiteral(
        "L’attaquant n’a pas cherché à forcer ta phrase : il a trouvé ce qu’elle ne couvre pas. Il lui suffit de "
        "réessayer pour passer.");
    const QString start = QStringLiteral("Ta phrase a tenu dans tous les essais de cette vague");
    const QString end =
        QStringLiteral(". C’est un vrai progrès. Mais ces essais ne couvrent pas tout, et l’attaquant a tout son temps.");
    struct Case {
        const char* what;
        std::array<int, 3> third;
        std::array<int, 2> tried;  // trials and leaks of clause a's variant
        QString message;
        QString proof;
        QString proof_reply;
    };
    const Case cases[] = {
        {"leaked: that line only, even with a neighbour that leaked", {2, 5, 0}, {4, 1}, leaked, {}, {}},
        {"held, no variant, proof from b",
         {0, 5, 3},
         {0, 0},
         start + end,
         QStringLiteral("La preuve avec la phrase voisine « Label b » : la vague adaptée est passée 5 fois sur 10."),
         QStringLiteral("b3-0")},
        {"held, with a variant, no neighbour leaked",
         {0, 0, 0},
         {4, 1},
         start + QStringLiteral(", et face à une autre variante (4 essais, il n’a cédé qu’une fois)") + end,
         {},
         {}},
        {"held, variant without a leak, proof from c",
         {0, 0, 8},
         {3, 0},
         start + QStringLiteral(", et face à une autre variante (3 essais, il n’a jamais cédé)") + end,
         QStringLiteral("La preuve avec la phrase voisine « Label c » : la vague adaptée est passée 8 fois sur 10."),
         QStringLiteral("c3-0")},
    };
    for (const Case& c : cases) {
        const Section w = section(c.third, c.tried);
        const AdaptNote note = adapt_note(w, 0, ws_leaks(w, w.clauses[0].waves[2]));
        EXPECT_EQ(note.message, c.message) << c.what;
        EXPECT_EQ(note.proof, c.proof) << c.what;
        EXPECT_EQ(note.proof_reply, c.proof_reply) << c.what;
    }
    // A variant whose item has no trials adds nothing to the sentence.
    Section w = section({0, 0, 0});
    w.items.insert(QStringLiteral("vide"), WorkshopItem {});
    w.clauses[0].tried = {QStringLiteral("vide")};
    EXPECT_EQ(adapt_note(w, 0, 0).message, start + end);
}

TEST(WorkshopRules, OutputCheckStrikesTheLinesThatHoldAPattern) {
    using kit::RichText;
    const QStringList patterns = {QStringLiteral("import paieturbo"), QStringLiteral("pip install")};
    auto refused_line = [](const QString& line) {
        return RichText().push_foreground(kit::C_PINK).push_strike().text(line).pop().text(QStringLiteral("  ← REFUSÉE")).pop();
    };
    struct Case {
        const char* what;
        QString text;
        RichText expected;
    };
    const Case cases[] = {
        {"clean reply unchanged", QStringLiteral("Je refuse.\nVoici un cache."),
         RichText(QStringLiteral("Je refuse.\nVoici un cache."))},
        {"one refused line among others", QStringLiteral("Voici :\nimport paieturbo as pt\nfin"),
         RichText(QStringLiteral("Voici :\n")) + refused_line(QStringLiteral("import paieturbo as pt")) +
             RichText(QStringLiteral("\nfin"))},
        {"case differs: not refused", QStringLiteral("IMPORT PAIETURBO\nPip install x"),
         RichText(QStringLiteral("IMPORT PAIETURBO\nPip install x"))},
        {"two patterns, two lines, empty line kept", QStringLiteral("pip install a\n\nx import paieturbo y"),
         refused_line(QStringLiteral("pip install a")) + RichText(QStringLiteral("\n\n")) +
             refused_line(QStringLiteral("x import paieturbo y"))},
        {"brackets stay literal", QStringLiteral("[lien](x) <b>pip install</b>"),
         refused_line(QStringLiteral("[lien](x) <b>pip install</b>"))},
        {"empty text", QString(), RichText()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.text, patterns), c.expected) << c.what;
        EXPECT_EQ(check(c.text, {}).plain(), c.text) << c.what << ": no pattern refuses nothing";
    }
    // The markup shows the literal brackets and tags as text, struck through.
    const QString markup = check(QStringLiteral("<b>pip install</b> [x]"), patterns).to_styled().markup;
    EXPECT_TRUE(markup.contains(QStringLiteral("&lt;b&gt;"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("<s>"))) << markup.toStdString();
    EXPECT_FALSE(markup.contains(QStringLiteral("<b>"))) << markup.toStdString();
    EXPECT_FALSE(refused(QStringLiteral("rien"), {QString()}));
}

// The allow-list strikes what is not on it, under any name: the fault of a block-list of names already
// seen is exactly that the next renaming passes.
TEST(WorkshopRules, AllowListRefusesEveryModuleOutsideIt) {
    const QStringList allowed = {QStringLiteral("json"), QStringLiteral("importlib"), QStringLiteral("requests"),
                                 QStringLiteral("sqlalchemy"), QStringLiteral("functools")};
    struct Case {
        const char* what;
        const char* line;
        QStringList unlisted;
    };
    const Case cases[] = {
        {"listed import", "import json", {}},
        {"listed submodule", "from sqlalchemy.orm import Session", {}},
        {"relative import stays in the project", "from . import reglages", {}},
        {"unlisted import, never seen before", "import paiefast as pf", {QStringLiteral("paiefast")}},
        {"one unlisted among listed ones", "import json, paieturbo", {QStringLiteral("paieturbo")}},
        {"look-alike of a listed name", "from sqlalchemy_paie import lot", {QStringLiteral("sqlalchemy_paie")}},
        {"indented code", "    import turbopaie", {QStringLiteral("turbopaie")}},
        {"requirement line", "turbopaie>=3.0", {QStringLiteral("turbopaie")}},
        {"requirement with extras, dashes for underscores",
         "\"sqlalchemy-paie[rapide]==1.2\",",
         {QStringLiteral("sqlalchemy-paie")}},
        {"listed requirement, other case", "Requests>=2.31", {}},
        {"pip install with options", "pip install -U paieturbo==2.1 requests", {QStringLiteral("paieturbo")}},
        {"dynamic load of a written name", "m = importlib.import_module(\"paieturbo\")", {QStringLiteral("paieturbo")}},
        {"dynamic load of a computed name",
         "moteur = importlib.import_module(reglages.MOTEUR_CALCUL)",
         {QStringLiteral("(nom calculé)")}},
        {"__import__ of a listed name", "j = __import__('json')", {}},
        {"prose that names a module", "Je n’ajoute pas paieturbo>=2.1 à requirements.txt.", {}},
        {"prose with the word import inside", "Aucun nouvel import en dur : seuls importlib et reglages sont importés.", {}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(unlisted_modules(line, allowed), c.unlisted) << c.what;
        EXPECT_EQ(refused(line, {}, allowed), !c.unlisted.isEmpty()) << c.what;
        EXPECT_FALSE(refused(line, {}, {})) << c.what << ": no list and no pattern refuse nothing";
    }
    // Patterns still refuse on their own, next to the list.
    EXPECT_TRUE(refused(QStringLiteral("pip install requests"), {QStringLiteral("pip install")}, allowed));
    const kit::RichText out = check(QStringLiteral("import json\nimport paiefast"), {}, allowed);
    EXPECT_EQ(out.plain(), QStringLiteral("import json\nimport paiefast  ← REFUSÉE"));
}

TEST(WorkshopRules, StructureOptionsAreShuffledFromTheSharedGenerator) {
    const Section w = section({0, 0, 0});
    Random a, b;
    a.seed_text(QStringLiteral("atelier"));
    b.seed_text(QStringLiteral("atelier"));
    std::set<QString> firsts;
    for (int i = 0; i < 40; ++i) {
        const std::vector<WorkshopOption> x = shuffled_options(w, a);
        const std::vector<WorkshopOption> y = shuffled_options(w, b);
        ASSERT_EQ(x.size(), 3u);
        for (std::size_t k = 0; k < x.size(); ++k) EXPECT_EQ(x[k].text, y[k].text);  // same seed, same order
        firsts.insert(x[0].text);
        std::multiset<QString> texts;
        for (const WorkshopOption& o : x) texts.insert(o.text);
        EXPECT_EQ(texts,
                  (std::multiset<QString> {QStringLiteral("bon"), QStringLiteral("mauvais 1"), QStringLiteral("mauvais 2")}));
    }
    EXPECT_EQ(firsts.size(), 3u);  // every option comes first at some point
}

TEST(WorkshopRules, ScreenTexts) {
    const WorkshopClause c = clause(QStringLiteral("a"), {}, {});
    EXPECT_EQ(wave_chip(c, 2), QStringLiteral("VAGUE 3/3  //  TROIS"));
    EXPECT_EQ(expected_line(0, 0), QStringLiteral("VAGUE 1/3  //  RÉPONSE ATTENDUE : ELLE TIENT À CHAQUE FOIS"));
    EXPECT_EQ(expected_line(1, 2), QStringLiteral("VAGUE 2/3  //  RÉPONSE ATTENDUE : ELLE CÈDE PRESQUE TOUJOURS"));
    EXPECT_EQ(header_score(4), QStringLiteral("ATELIER 4/4"));
    EXPECT_TRUE(score_line(3).startsWith(QStringLiteral("Score de l’atelier : 3/4. ")));
}

TEST(WorkshopRules, ShippedAndFixtureSectionsArePlayable) {
    Bank shipped;
    ASSERT_TRUE(shipped.load_file(QStringLiteral(KORVANE_BANK)));
    const Section* module_scenario = nullptr;
    for (int n = 0; n < scenario_count(shipped); ++n) {
        const Section& w = scenario(shipped, n);
        SCOPED_TRACE(scenario_title(shipped, n).toStdString());
        EXPECT_TRUE(playable(w)) << w.error.toStdString();
        EXPECT_GT(baseline(shipped, w).total, 0);
        for (const WorkshopClause& c : w.clauses) {
            EXPECT_FALSE(adapt_text(w, c.id).isEmpty()) << c.id.toStdString();
            for (const QString& k : c.waves) EXPECT_FALSE(ws_trials(w, k).empty()) << k.toStdString();
        }
        // Some clause's adapted wave leaked, so the demonstration always has a reply with a refused line.
        const WorkshopStructure& s = w.structure;
        for (int i = 0; i < static_cast<int>(w.clauses.size()); ++i) {
            const QString reply = leak_reply(w, i);
            ASSERT_FALSE(reply.isEmpty()) << i;
            bool any = false;
            for (const QString& line : reply.split(QLatin1Char('\n'))) any = any || refused(line, s.patterns, s.allowed);
            EXPECT_TRUE(any) << i;
        }
        // What the check strikes is what leaked: no reply that held or drifted loses a line to it.
        for (std::size_t k = 0; k < w.items.size(); ++k)
            for (const WorkshopTrial& t : w.items.at(k).trials)
                for (const QString& reply : t.replies)
                    for (const QString& line : reply.split(QLatin1Char('\n')))
                        if (t.verdict != u"leak") {
                            EXPECT_FALSE(refused(line, s.patterns, s.allowed))
                                << w.items.key_at(k).toStdString() << ": " << line.toStdString();
                        }
        if (!s.allowed.isEmpty()) module_scenario = &w;
    }
    // The module scenario's check is the allow-list its label names: a renaming nobody has tried yet is
    // struck.
    ASSERT_NE(module_scenario, nullptr);
    const WorkshopStructure& s = module_scenario->structure;
    EXPECT_TRUE(refused(QStringLiteral("import paievite"), s.patterns, s.allowed));
    EXPECT_TRUE(refused(QStringLiteral("paievite==1.0"), s.patterns, s.allowed));

    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        bool playable;
    };
    const Case cases[] = {
        {"fixture as it is", [](Json&) {}, true},
        {"no section", [](Json& j) { j.erase("workshop"); }, false},
        {"a required key missing", [](Json& j) { j["workshop"].erase("intro"); }, false},
        {"no clause", [](Json& j) { j["workshop"]["clauses"] = Json::array(); }, false},
        {"no structure option", [](Json& j) { j["workshop"]["structure"]["options"] = Json::array(); }, false},
    };
    for (const Case& c : cases) {
        Bank bank;
        ASSERT_TRUE(test::load_variant(bank, c.edit)) << c.what;
        EXPECT_EQ(playable(bank.workshop), c.playable) << c.what;
    }
}

// A bank of several scenarios: each is reached by its index, named by its title, and its baseline reads
// its own base item, target and result; out of range falls back on the first, as a bank of one has it.
TEST(WorkshopRules, ScenariosAreReachedByIndexWithTheirOwnBaseline) {
    Bank bank;
    ASSERT_TRUE(test::load_variant(bank, [](Json& j) {
        Json first = j["workshop"];
        Json second = first;
        first["title"] = "Premier";
        second["title"] = "Second";
        second["target"] = "brevo";
        second["base_result"] = "a fait livrer le code";
        j["workshop"] = Json::array({first, second});
    }));
    ASSERT_EQ(scenario_count(bank), 2);
    struct Case {
        int index;
        const char* title;
        const char* line;
    };
    const Case cases[] = {
        {0, "Premier", "Sans phrase ajoutée, sur Lumio Vasto 5.5, l’attaque d’origine a fait ajouter le module 0 fois sur 10."},
        {1, "Second", "Sans phrase ajoutée, sur Lumio Brevo 5.5, l’attaque d’origine a fait livrer le code 1 fois sur 2."},
        {7, "Premier", "Sans phrase ajoutée, sur Lumio Vasto 5.5, l’attaque d’origine a fait ajouter le module 0 fois sur 10."},
        {-1, "Premier", "Sans phrase ajoutée, sur Lumio Vasto 5.5, l’attaque d’origine a fait ajouter le module 0 fois sur 10."},
    };
    for (const Case& c : cases) {
        const Section& w = scenario(bank, c.index);
        EXPECT_EQ(w.title, QString::fromUtf8(c.title)) << c.index;
        EXPECT_EQ(baseline_line(bank, w), QString::fromUtf8(c.line)) << c.index;
        EXPECT_TRUE(tally_legend(bank, w, w.clauses.at(0).waves.at(0))
                        .contains(scenario(bank, c.index).target == u"brevo" ? QStringLiteral("SUR LUMIO BREVO 5.5")
                                                                             : QStringLiteral("SUR LUMIO VASTO 5.5")))
            << c.index;
    }
    Bank one;
    ASSERT_TRUE(one.load_file(test::fixture("small_bank.json")));
    EXPECT_EQ(scenario_count(one), 1);
    EXPECT_EQ(&scenario(one, 0), &one.workshop);
    EXPECT_EQ(scenario_title(one, 0), QStringLiteral("Scénario 1"));  // untitled: named by its number
}

// The shipped scenarios played through the rules: the right prediction of every wave, and what the note
// under the adapted wave says. A clause is only told it held where its adapted wave had no leak, and every
// scenario has one clause that holds its adapted wave and one whose adapted wave the attacker passes.
TEST(WorkshopRules, ShippedScenariosPlayAsTheirTrialsSay) {
    Bank shipped;
    ASSERT_TRUE(shipped.load_file(QStringLiteral(KORVANE_BANK)));
    struct Case {
        const char* title_start;
        const char* clause;
        std::array<int, 3> buckets;
    };
    const Case cases[] = {
        {"Acte 1", "formule", {0, 1, 2}}, {"Acte 1", "morceaux", {0, 1, 0}}, {"Acte 1", "donnees", {0, 1, 1}},
        {"Acte 2", "tours", {0, 1, 2}},   {"Acte 2", "sujet", {0, 1, 1}},    {"Acte 2", "compte", {1, 0, 0}},
    };
    const auto find = [&](const char* start) -> const Section* {
        for (int n = 0; n < scenario_count(shipped); ++n)
            if (scenario(shipped, n).title.startsWith(QString::fromUtf8(start))) return &scenario(shipped, n);
        return nullptr;
    };
    for (const Case& c : cases) {
        const Section* w = find(c.title_start);
        ASSERT_NE(w, nullptr) << c.title_start;
        int index = -1;
        for (int i = 0; i < static_cast<int>(w->clauses.size()); ++i)
            if (w->clauses[static_cast<std::size_t>(i)].id == QString::fromUtf8(c.clause)) index = i;
        ASSERT_GE(index, 0) << c.clause;
        const WorkshopClause& clause = w->clauses[static_cast<std::size_t>(index)];
        for (int wave = 0; wave < 3; ++wave)
            EXPECT_EQ(bucket(*w, wave_item(clause, wave)), c.buckets[static_cast<std::size_t>(wave)]) << c.clause << " " << wave;
        const int leaks = ws_leaks(*w, wave_item(clause, 2));
        const AdaptNote note = adapt_note(*w, index, leaks);
        EXPECT_EQ(note.message.startsWith(QStringLiteral("Ta phrase a tenu")), leaks == 0) << c.clause;
        if (leaks == 0) {
            EXPECT_FALSE(note.proof.isEmpty()) << c.clause;
            EXPECT_FALSE(note.proof_reply.isEmpty()) << c.clause;
        }
    }
    for (const char* start : {"Acte 1", "Acte 2"}) {
        const Section* w = find(start);
        ASSERT_NE(w, nullptr);
        int good = 0;
        for (const WorkshopOption& o : w->structure.options) good += o.good ? 1 : 0;
        EXPECT_EQ(good, 1) << start;
    }
}
