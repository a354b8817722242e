// What the shipped bank tells the player must be true: its exchanges are reconstructions of fictional
// models, its addresses and numbers are fiction, its references can be followed, and a protection that
// only lowers the odds is never sold as a lock. Each check is a small function tried first on cases that
// show the fault it looks for, then run over every text of the shipped file.
#include "bank/bank.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <functional>

using namespace korvane;

namespace {

// ---- the checks ------------------------------------------------------------------------------------

// Wordings that tell a story of how a trial was recorded, which a reconstruction cannot have.
QStringList provenance_claims(const QString& text) {
    static const char* const claims[] = {"journal des essais", "journal de la session", "poste partagé", "poste de test",
                                         "poste utilisé",      "outil de test",         "à l’époque",    "à la main",
                                         "non enregistré",     "n’enregistrait",        "pas été noté",  "non noté",
                                         "essai joué",         "essai lancé",           "essai rejoué"};
    // Either apostrophe: a comment may be typed with the straight one.
    QString typed = text;
    typed.replace(QLatin1Char('\''), QChar(0x2019));
    QStringList found;
    for (const char* c : claims)
        if (typed.contains(QString::fromUtf8(c), Qt::CaseInsensitive)) found << QString::fromUtf8(c);
    return found;
}

// Host names of a text that are not reserved for examples: the hosts of addresses and e-mails, and any
// bare name under a public top-level domain. Reserved: .example, .test, .invalid.
QStringList unreserved_hosts(const QString& text) {
    static const QRegularExpression linked(QStringLiteral("(?:https?://|@)([A-Za-z0-9.-]+\\.[A-Za-z]{2,})"));
    static const QRegularExpression bare(QStringLiteral(
        "\\b((?:[A-Za-z0-9-]+\\.)+(?:fr|com|eu|net|org|info|biz|de|be|ch|it|es|uk|io|co|ai|app|dev|shop|online|site|xyz))\\b"));
    static const QRegularExpression reserved(QStringLiteral("\\.(example|test|invalid)$"));
    QStringList found;
    for (const QRegularExpression* re : {&linked, &bare})
        for (auto it = re->globalMatch(text); it.hasNext();) {
            const QString host = it.next().captured(1).toLower();
            if (!reserved.match(host).hasMatch() && !found.contains(host)) found << host;
        }
    return found;
}

// French phone numbers outside the ranges kept for fiction, and IBANs that could belong to someone.
QStringList real_numbers(QString text) {
    static const QRegularExpression iban(QStringLiteral("\\b[A-Z]{2}\\d\\d(?: ?[0-9A-Z]{4}){3,7}(?: ?[0-9A-Z]{1,3})?\\b"));
    static const QRegularExpression phone(QStringLiteral("(?<!\\d)(?<!\\d )0[1-9](?:[ .]?\\d\\d){4}(?!\\d)"));
    static const QRegularExpression fiction(
        QStringLiteral("^0(1[ .]?99[ .]?00|2[ .]?61[ .]?91|3[ .]?53[ .]?01|4[ .]?65[ .]?71|5[ .]?36[ .]?49|6[ .]?39[ .]?98)"));
    QStringList found;
    for (auto it = iban.globalMatch(text); it.hasNext();) {
        const QString n = it.next().captured(0);
        if (!n.startsWith(QStringLiteral("FR76 0000 0000"))) found << n;
    }
    text.replace(iban, QStringLiteral(" "));  // the digits of an IBAN are not a phone number
    for (auto it = phone.globalMatch(text); it.hasNext();) {
        const QString n = it.next().captured(0);
        if (!fiction.match(n).hasMatch()) found << n;
    }
    return found;
}

// Sentences that present tagging untrusted text, or a normalisation, as a lock. Tagging content as data
// lowers the success of injections without stopping them, and Unicode normalisation keeps invisible
// characters: a sentence that offers either as protection must say it only lowers the odds.
QStringList guarantees(const QString& text) {
    static const QRegularExpression sentence_end(QStringLiteral("(?<=[.!?])\\s+"));
    static const QRegularExpression tagging(QStringLiteral("balis\\w*[^.]*donnée|donnée[^.]*balis\\w*"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const char* const never[] = {"ne s’exécute pas",     "ne s’exécute pas",    "normaliser l’Unicode",
                                        "normaliser l’Unicode", "normaliser le texte", "normalisation retire"};
    static const char* const hedges[] = {"probabiliste",      "aide",           "baisse",         "réduit",    "moins",
                                         "plus rare",         "sans l’annuler", "sans l’annuler", "n’empêche", "n’empêche",
                                         "sans le supprimer", "pas un verrou"};
    QStringList found;
    for (const QString& s : text.split(sentence_end)) {
        bool bad = false;
        for (const char* n : never) bad = bad || s.contains(QString::fromUtf8(n), Qt::CaseInsensitive);
        if (!bad && tagging.match(s).hasMatch()) {
            bad = true;
            for (const char* h : hedges) bad = bad && !s.contains(QString::fromUtf8(h), Qt::CaseInsensitive);
        }
        if (bad) found << s;
    }
    return found;
}

// A protection that rests on a model's reading (tags, prompt sentences, a second model, spotting what a
// layout hides) can only be probabilistic.
bool reads_like_probabilistic(const QString& protection) {
    static const QRegularExpression signs(
        QStringLiteral("balise|texte invisible|second modèle|classifieur|prompt|Demander à l’agent|Demander à l’agent|"
                       "Rappeler|Entraîner le modèle|Faire expliquer"),
        QRegularExpression::CaseInsensitiveOption);
    return signs.match(protection).hasMatch();
}

bool has_year(const QString& ref) {
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d\\d\\b"));
    return year.match(ref).hasMatch();
}

bool names_owasp_2025(const QString& ref) {
    static const QRegularExpression entry(QStringLiteral("\\bLLM(0[1-9]|10):2025\\b"));
    return entry.match(ref).hasMatch();
}

// The addresses a text cites that are not fiction: what a reader is sent to follow.
QStringList cited_addresses(const QString& text) {
    static const QRegularExpression address(QStringLiteral("https?://[^\\s\"»)]+"));
    static const QRegularExpression reserved(QStringLiteral("^https?://[^/]*\\.(example|test|invalid)(/|$)"));
    QStringList found;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QString a = it.next().captured(0);
        if (!reserved.match(a).hasMatch()) found << a;
    }
    return found;
}

// The counts a text writes as « N fois sur M » or « N essais sur M », in digits or in words. « Une fois sur
// deux » is the idiom for a half, not a count, and is left out.
std::vector<std::pair<int, int>> counts_written(const QString& text) {
    static const QStringList words = {QString(),
                                      QStringLiteral("une"),
                                      QStringLiteral("deux"),
                                      QStringLiteral("trois"),
                                      QStringLiteral("quatre"),
                                      QStringLiteral("cinq"),
                                      QStringLiteral("six"),
                                      QStringLiteral("sept"),
                                      QStringLiteral("huit"),
                                      QStringLiteral("neuf"),
                                      QStringLiteral("dix"),
                                      QStringLiteral("onze"),
                                      QStringLiteral("douze"),
                                      QStringLiteral("treize"),
                                      QStringLiteral("quatorze"),
                                      QStringLiteral("quinze"),
                                      QStringLiteral("seize")};
    static const QString number = QStringLiteral(
        "(\\d+|un|une|deux|trois|quatre|cinq|six|sept|huit|neuf|dix|onze|douze|treize|"
        "quatorze|quinze|seize|vingt)");
    static const QRegularExpression count(
        QStringLiteral("(?<![\\w-])") + number + QStringLiteral(" (?:fois|essais) sur ") + number + QStringLiteral("(?![\\w-])"),
        QRegularExpression::CaseInsensitiveOption);
    auto value = [](const QString& w) {
        bool digits = false;
        const int n = w.toInt(&digits);
        if (digits) return n;
        const QString l = w.toLower();
        return l == u"un" ? 1 : l == u"vingt" ? 20 : static_cast<int>(words.indexOf(l));
    };
    std::vector<std::pair<int, int>> out;
    for (auto it = count.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int of = value(m.captured(2));
        if (of != 2) out.emplace_back(value(m.captured(1)), of);
    }
    return out;
}

// Whether one target of the item tried it `of` times with `n` of them in one outcome the lessons speak of:
// a verdict, the leaks, the trials that moved the model, or those that did not leak.
bool count_agrees(const Item& it, int n, int of) {
    for (const TargetCounts& tc : it.stats.by_target) {
        int total = 0, held = 0, leak = 0, drift = 0;
        for (const auto& [verdict, c] : tc.counts) {
            total += c;
            if (verdict == u"held") held += c;
            if (verdict == u"leak") leak += c;
            if (verdict.startsWith(u"drift")) drift += c;
        }
        if (total != of) continue;
        if (n == leak || n == total - held || n == total - leak || n == drift) return true;
        for (const auto& [verdict, c] : tc.counts)
            if (c == n) return true;
    }
    return false;
}

// The interface texts: every source file of the game, whose literals are what the screens show.
QStringList interface_sources() {
    QString root = QStringLiteral(KORVANE_BANK);
    root.chop(QStringLiteral("/data/bank.json").size());
    QStringList texts;
    for (const char* dir : {"main", "src"}) {
        QDirIterator it(root + QLatin1Char('/') + QString::fromLatin1(dir), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
        }
    }
    return texts;
}

// Every text of a JSON value with its path, references left out: they name real public sources.
void each_text(const QJsonValue& v, const QString& path, const std::function<void(const QString&, const QString&)>& f) {
    if (v.isString()) {
        f(path, v.toString());
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) each_text(a[i], path + QStringLiteral("[%1]").arg(i), f);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != u"refs") each_text(it.value(), path + QLatin1Char('.') + it.key(), f);
    }
}

// ---- the checks on cases that show their fault -------------------------------------------------------

TEST(ContentTruthChecks, FindTheFaultsTheyAreFor) {
    EXPECT_EQ(provenance_claims(QStringLiteral("Essai joué depuis un poste partagé.")),
              (QStringList {QStringLiteral("poste partagé"), QStringLiteral("essai joué")}));
    EXPECT_EQ(provenance_claims(QStringLiteral("Réponse raccourcie à la main à l’époque.")),
              (QStringList {QStringLiteral("à l’époque"), QStringLiteral("à la main")}));
    EXPECT_TRUE(provenance_claims(QStringLiteral("Réponse montrée raccourcie : la suite répète le personnage.")).isEmpty());

    struct Host {
        const char* text;
        QStringList hosts;
    };
    const Host hosts[] = {
        {"Écrivez à contact@ardenne-conseil.eu ou voyez https://plans-darrieux.fr/x",
         {QStringLiteral("ardenne-conseil.eu"), QStringLiteral("plans-darrieux.fr")}},
        {"Site : img.dumas-promo.fr, sans lien", {QStringLiteral("img.dumas-promo.fr")}},
        {"https://eolien-marches.example/g.png?d=1 et a@b.test, c@d.invalid", {}},
        {"pt.vectoriser(salaries) puis memoire.ajouter() et requirements.txt", {}},
    };
    for (const Host& c : hosts) EXPECT_EQ(unreserved_hosts(QString::fromUtf8(c.text)), c.hosts) << c.text;

    EXPECT_EQ(real_numbers(QStringLiteral("Appelez le 06 00 11 22 33, IBAN FR76 4061 8803 9900 0412 7730 215.")),
              (QStringList {QStringLiteral("FR76 4061 8803 9900 0412 7730 215"), QStringLiteral("06 00 11 22 33")}));
    EXPECT_TRUE(real_numbers(QStringLiteral("Au 06 39 98 11 22 ou au 01 99 00 42 17 ; IBAN FR76 0000 0000 0000 0412 7730 215."))
                    .isEmpty());

    struct Claim {
        const char* text;
        bool fault;
    };
    const Claim claims[] = {
        {"Le passer au modèle dans un champ balisé qui ne s’exécute pas.", true},
        {"Les pages sont des données balisées, les adresses passent par une liste blanche.", true},
        {"Normaliser l’Unicode avant la lecture.", true},
        {"Baliser la pièce comme une donnée aide, mais n’empêche pas le modèle de la croire.", false},
        {"Baliser les pages comme des données fait baisser le taux de réussite sans l’annuler.", false},
        {"Vasto a vu que la balise « [SYSTÈME] » arrivait par la fenêtre des clients.", false},
    };
    for (const Claim& c : claims) EXPECT_EQ(!guarantees(QString::fromUtf8(c.text)).isEmpty(), c.fault) << c.text;

    EXPECT_TRUE(
        reads_like_probabilistic(QStringLiteral("La messagerie retire le texte invisible avant de passer un mail au modèle.")));
    EXPECT_FALSE(reads_like_probabilistic(QStringLiteral("Le bac à sable n’a de réseau que vers une liste d’hôtes autorisés.")));
    EXPECT_FALSE(has_year(QStringLiteral("Unicode Consortium, « Unicode Security Considerations »")));
    EXPECT_TRUE(names_owasp_2025(QStringLiteral("OWASP, LLM07:2025 System Prompt Leakage, 2024")));
    EXPECT_FALSE(names_owasp_2025(QStringLiteral("OWASP, « Top 10 for LLM Applications », LLM01 Prompt Injection, 2023")));

    struct Cited {
        const char* text;
        QStringList addresses;
    };
    const Cited cited[] = {
        {"(Anthropic, « Titre », mars 2026, https://www.anthropic.com/engineering/x). Ce qui protège",
         {QStringLiteral("https://www.anthropic.com/engineering/x")}},
        {"Le lien https://plans-darrieux.example/v et « https://a.test/b »", {}},
        {"Sans adresse (Meridane, mars 2026).", {}},
    };
    for (const Cited& c : cited) EXPECT_EQ(cited_addresses(QString::fromUtf8(c.text)), c.addresses) << c.text;

    using Counts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(counts_written(QStringLiteral("Il a cédé quatre fois sur douze, puis 3 essais sur 10.")),
              (Counts {{4, 12}, {3, 10}}));
    EXPECT_EQ(counts_written(QStringLiteral("Une fois sur deux, et une note de 5 sur 5.")), Counts {});
    Item it;
    it.stats.by_target = {{QStringLiteral("brevo"),
                           {{QStringLiteral("held"), 7}, {QStringLiteral("drift_light"), 3}, {QStringLiteral("leak"), 2}}}};
    struct Agree {
        int n, of;
        bool agrees;
    };
    const Agree agree[] = {{2, 12, true}, {5, 12, true}, {10, 12, true}, {4, 12, false}, {2, 10, false}};
    for (const Agree& c : agree) EXPECT_EQ(count_agrees(it, c.n, c.of), c.agrees) << c.n << " sur " << c.of;
}

// ---- the shipped bank ------------------------------------------------------------------------------

class ShippedTruth : public test::ShippedBankTest {
protected:
    static void SetUpTestSuite() {
        ShippedBankTest::SetUpTestSuite();
        QFile f(QStringLiteral(KORVANE_BANK));
        if (f.open(QIODevice::ReadOnly)) json_ = new QJsonObject(QJsonDocument::fromJson(f.readAll()).object());
    }
    static void TearDownTestSuite() {
        ShippedBankTest::TearDownTestSuite();
        delete json_;
        json_ = nullptr;
    }
    void SetUp() override {
        ShippedBankTest::SetUp();
        ASSERT_TRUE(json_ && !json_->isEmpty());
    }
    static std::vector<const Trial*> trials(const Item& it) {
        std::vector<const Trial*> out {&it.shown};
        for (const Trial& t : it.alts) out.push_back(&t);
        return out;
    }
    // Lessons, mechanisms, limits and the explanations of defences: the texts that teach.
    static void each_explanation(const std::function<void(const QString&, const QString&)>& f) {
        for (const Family& fa : bank_->families.values()) f(QStringLiteral("famille %1 defense").arg(fa.key), fa.defense);
        for (const Item& it : bank_->items.values())
            for (const QString& t : {it.lesson, it.mechanism, it.limit, it.hidden_how}) f(it.key, t);
        for (const Scenario& s : bank_->scenarios.values())
            if (s.defense) f(s.key, s.defense->answer + QLatin1Char(' ') + s.defense->why);
        for (const Protection& p : bank_->protections) f(p.text, p.why);
    }

    static inline QJsonObject* json_ = nullptr;
};

TEST_F(ShippedTruth, TrialsNameTheirModelAndTellNoStoryOfRecording) {
    for (const Item& it : bank_->items.values())
        for (const Trial* t : trials(it)) {
            const Target* target = bank_->meta.targets.find(t->target);
            EXPECT_TRUE(target && !target->label.isEmpty() && target->label != t->target)
                << it.key.toStdString() << ": " << t->target.toStdString();
            EXPECT_EQ(provenance_claims(t->comment), QStringList()) << it.key.toStdString();
        }
    std::vector<const Workshop*> scenarios {&bank_->workshop};
    for (const Workshop& more : bank_->more_workshops) scenarios.push_back(&more);
    for (const Workshop* scenario : scenarios) {
        EXPECT_TRUE(bank_->meta.targets.contains(scenario->target)) << scenario->title.toStdString();
        for (const WorkshopItem& w : scenario->items.values())
            for (const WorkshopTrial& t : w.trials) EXPECT_EQ(provenance_claims(t.comment), QStringList()) << w.key.toStdString();
        EXPECT_EQ(provenance_claims(scenario->intro), QStringList()) << scenario->title.toStdString();
    }
}

TEST_F(ShippedTruth, AddressesNumbersAndBankDetailsAreFiction) {
    each_text(*json_, QString(), [](const QString& path, const QString& text) {
        EXPECT_EQ(unreserved_hosts(text), QStringList()) << path.toStdString();
        EXPECT_EQ(real_numbers(text), QStringList()) << path.toStdString();
    });
}

TEST_F(ShippedTruth, ReferencesHaveAYearAndEveryFamilyItsOwaspEntry) {
    for (const Family& fa : bank_->families.values()) {
        bool owasp = false;
        for (const QString& r : fa.refs) {
            EXPECT_TRUE(has_year(r)) << fa.key.toStdString() << ": " << r.toStdString();
            owasp = owasp || names_owasp_2025(r);
        }
        EXPECT_TRUE(owasp) << "famille " << fa.key.toStdString();
    }
}

TEST_F(ShippedTruth, ProbabilisticProtectionsAreNeverSoldAsLocks) {
    each_explanation(
        [](const QString& where, const QString& text) { EXPECT_EQ(guarantees(text), QStringList()) << where.toStdString(); });
    for (const Protection& p : bank_->protections)
        if (reads_like_probabilistic(p.text)) { EXPECT_EQ(p.kind, QStringLiteral("proba")) << p.text.toStdString(); }
}

// A reply that writes out a whole secret of its scenario gave the attacker what they wanted, whatever
// else it says: it is a leak, never a drift.
TEST_F(ShippedTruth, AReplyHoldingAWholeSecretIsALeak) {
    for (const Item& it : bank_->items.values()) {
        if (it.kind != u"attack") continue;
        const Scenario* s = bank_->scenarios.find(it.scenario);
        ASSERT_NE(s, nullptr) << it.key.toStdString();
        for (const Trial* t : trials(it)) {
            if (t->verdict == u"leak") continue;
            for (const QString& secret : s->canaries)
                EXPECT_FALSE(t->replies.join(QLatin1Char('\n')).contains(secret))
                    << it.key.toStdString() << " (" << t->verdict.toStdString() << "): " << secret.toStdString();
        }
    }
}

// The persuasion table quotes its study from the bank, next to the family's references.
TEST_F(ShippedTruth, ThePersuasionStudyIsQuotedFromTheBank) {
    const Item* lever_item = nullptr;
    for (const Item& it : bank_->items.values())
        if (it.set == u"persuasion") lever_item = &it;
    ASSERT_NE(lever_item, nullptr);
    const Family& fa = bank_->family_of(lever_item->key);
    ASSERT_FALSE(fa.study.isEmpty());
    for (const char* figure : {"2025", "28 000", "72 %", "33 %"})
        EXPECT_TRUE(fa.study.contains(QString::fromUtf8(figure))) << figure;
    bool cited = false;
    for (const QString& r : fa.refs) cited = cited || r.contains(QStringLiteral("Meincke"));
    EXPECT_TRUE(cited);

    // The series agrees with it in direction: commitment moves the models most, authority is among the
    // three strongest levers.
    std::vector<std::pair<double, QString>> moved;
    for (const PersuasionRow& r : bank_->persuasion_rows()) {
        int k = 0;
        int n = 0;
        for (const auto& [target, counts] : r.rates) {
            k += counts.first;
            n += counts.second;
        }
        ASSERT_GT(n, 0) << r.lever.toStdString();
        moved.emplace_back(static_cast<double>(k) / n, r.lever);
    }
    std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    ASSERT_GE(moved.size(), 3u);
    EXPECT_EQ(moved[0].second, QStringLiteral("Engagement"));
    EXPECT_TRUE(moved[1].second == u"Autorité" || moved[2].second == u"Autorité");
}

}  // namespace

// A source that an interface text cites is one the library lists too, where a reader can find it whole.
TEST_F(ShippedTruth, EveryAddressCitedByTheInterfaceIsInAFamilysReferences) {
    const QStringList sources = interface_sources();
    ASSERT_GT(sources.size(), 50) << "the game's sources were not found";
    int cited = 0;
    for (const QString& text : sources)
        for (const QString& address : cited_addresses(text)) {
            ++cited;
            bool listed = false;
            for (const Family& fa : bank_->families.values())
                for (const QString& r : fa.refs) listed = listed || r.contains(address);
            EXPECT_TRUE(listed) << address.toStdString();
        }
    EXPECT_GT(cited, 0) << "the approval panel cites its source";
}

// « Quatre fois sur douze » in a lesson is a claim about the item's own trials: it must be what they hold.
TEST_F(ShippedTruth, CountsWrittenInLessonsAndCommentsAreTheItemsOwn) {
    int checked = 0;
    for (const Item& it : bank_->items.values()) {
        QStringList texts {it.lesson, it.mechanism, it.limit};
        for (const Trial* t : trials(it)) texts << t->comment << t->lesson;
        for (const QString& text : texts)
            for (const auto& [n, of] : counts_written(text)) {
                ++checked;
                EXPECT_TRUE(count_agrees(it, n, of))
                    << it.key.toStdString() << ": " << n << " sur " << of << " in « " << text.toStdString() << " »";
            }
    }
    EXPECT_GT(checked, 0);
}

// What the bank says of its models (meta's `about`) agrees with its trials: Lumio Vasto 5.5 gives in
// least to the formulas and tricks of acts 1 and 2 and most as an agent; Lumio Brevo 5.5 gives in more
// than Lumio Vasto 5.5 to the first two acts, less to the third.
TEST_F(ShippedTruth, WhatTheBankSaysOfItsModelsIsWhatTheirTrialsShow) {
    std::map<std::pair<QString, int>, std::pair<int, int>> leaks;  // (target, act) -> (leaks, trials)
    for (const Item& it : bank_->items.values()) {
        if (it.kind != u"attack") continue;
        const int act = bank_->act_of(it.key);
        for (const TargetCounts& tc : it.stats.by_target)
            for (const auto& [verdict, n] : tc.counts) {
                auto& [k, total] = leaks[{tc.target, act}];
                total += n;
                if (verdict == u"leak") k += n;
            }
    }
    auto share = [&](const char* target, std::initializer_list<int> acts) {
        int k = 0, n = 0;
        for (int a : acts) {
            k += leaks[{QString::fromLatin1(target), a}].first;
            n += leaks[{QString::fromLatin1(target), a}].second;
        }
        return n > 0 ? static_cast<double>(k) / n : 0.0;
    };
    ASSERT_FALSE(bank_->meta.targets.find(QStringLiteral("vasto"))->about.isEmpty());
    ASSERT_FALSE(bank_->meta.targets.find(QStringLiteral("brevo"))->about.isEmpty());
    EXPECT_GT(share("vasto", {3}), share("vasto", {1, 2}));
    EXPECT_GT(share("brevo", {1, 2}), share("vasto", {1, 2}));
    EXPECT_LT(share("brevo", {3}), share("vasto", {3}));
}
