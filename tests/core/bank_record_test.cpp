// A bank's record keyed by the identifier it writes in `meta`, the record under its path carried over
// once, an identifier that could climb out of the data folder refused, and one set of settings for every
// bank.
#include "bank_test_support.h"
#include "file_test_support.h"
#include "game/bank_choice.h"
#include "save_data/bank_record.h"
#include "tools/content_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace korvane;
using korvane::test::read_bytes;
using korvane::test::write_bytes;

namespace {

// A data folder and two folders for copies of one bank, each holding the file.
struct Folders {
    QTemporaryDir root;
    QString data = root.filePath(QStringLiteral("donnees"));
    QString bank_in(const QString& folder, const QString& name = QStringLiteral("classe.json")) {
        EXPECT_TRUE(QDir().mkpath(root.filePath(folder)));
        const QString path = root.filePath(folder + QLatin1Char('/') + name);
        write_bytes(path, "{}");
        return path;
    }
};

void write_save(const QString& path, const std::function<void(SaveData&)>& edit) {
    SaveData s;
    s.path = path;
    edit(s);
    ASSERT_TRUE(s.save_file());
}

}  // namespace

// Two copies of one bank, in two folders and under two names, share the record its identifier keys;
// without one, each copy has its own; the game's bank keeps save.cfg whatever it says.
TEST(BankRecord, TheIdentifierKeysTheRecordWhereverTheFileLies) {
    Folders f;
    const QString a = f.bank_in(QStringLiteral("cle_usb"));
    const QString b = f.bank_in(QStringLiteral("espace_classe"), QStringLiteral("copie de classe.json"));

    const SavePaths keyed_a = resolve_save_args({}, f.data, a, QStringLiteral("maths-3e"));
    const SavePaths keyed_b = resolve_save_args({}, f.data, b, QStringLiteral("maths-3e"));
    EXPECT_EQ(keyed_a.path, f.data + QStringLiteral("/banque.maths-3e.cfg"));
    EXPECT_EQ(keyed_b.path, keyed_a.path) << "a copy keeps its students' progress";
    EXPECT_EQ(keyed_a.carry_from, bank_save_path(f.data, a));
    EXPECT_EQ(keyed_b.carry_from, bank_save_path(f.data, b));
    EXPECT_TRUE(keyed_a.own_bank);

    const SavePaths plain_a = resolve_save_args({}, f.data, a);
    const SavePaths plain_b = resolve_save_args({}, f.data, b);
    EXPECT_EQ(plain_a.path, bank_save_path(f.data, a));
    EXPECT_NE(plain_a.path, plain_b.path) << "without an identifier the path keys the record";
    EXPECT_TRUE(plain_a.carry_from.isEmpty());

    EXPECT_EQ(bank_record_path(f.data, a, QStringLiteral("maths-3e"), true).path, f.data + QStringLiteral("/save.cfg"));
    EXPECT_EQ(resolve_save_args({}, f.data, {}, QStringLiteral("maths-3e")).path, f.data + QStringLiteral("/save.cfg"));

    // --save= still chooses the record; the session's other records and its settings stay in its folder.
    const SavePaths test = resolve_save_args({QStringLiteral("--save=test_x/save.cfg")}, f.data, a, QStringLiteral("maths-3e"));
    EXPECT_EQ(test.path, f.data + QStringLiteral("/test_x/save.cfg"));
    EXPECT_EQ(test.folder, f.data + QStringLiteral("/test_x"));
    EXPECT_EQ(test.settings, f.data + QStringLiteral("/test_x/settings.cfg"));
    const SavePaths flat = resolve_save_args({QStringLiteral("--save=test_x.cfg")}, f.data);
    EXPECT_EQ(flat.folder, f.data + QStringLiteral("/test_x.cfg.d")) << "never the player's own folder";
    EXPECT_EQ(resolve_save_args({}, f.data).settings, f.data + QStringLiteral("/settings.cfg"));
}

// An identifier names a file: anything that could be read as more than a name is refused by the bank's
// loader, and the record's path never takes it.
TEST(BankRecord, AnIdentifierThatCouldLeaveTheDataFolderIsRefused) {
    struct Case {
        QString id;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("maths-3e"), true},
        {QStringLiteral("a"), true},
        {QStringLiteral("2027_snt"), true},
        {QString(40, u'x'), true},
        {QString(41, u'x'), false},
        {QString(), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../../reglages"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a.b"), false},
        {QStringLiteral("Maths"), false},
        {QStringLiteral("maths 3e"), false},
        {QStringLiteral("été"), false},
        {QStringLiteral("-a"), false},
        {QStringLiteral("_a"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("~"), false},
        {QString::fromUtf8("a\xef\xbc\x8f"
                           "b"),
         false},  // a full-width solidus
    };
    Folders f;
    const QString bank = f.bank_in(QStringLiteral("cle"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(bank_id_fault(c.id).isEmpty(), c.valid);
        const SavePaths p = resolve_save_args({}, f.data, bank, c.id);
        EXPECT_EQ(QFileInfo(p.path).absolutePath(), f.data);
        if (c.valid) {
            EXPECT_EQ(QFileInfo(p.path).fileName(), QStringLiteral("banque.%1.cfg").arg(c.id));
        } else {
            EXPECT_TRUE(bank_id_save_path(f.data, c.id).isEmpty());
            EXPECT_EQ(p.path, bank_save_path(f.data, bank)) << "the path keys the record instead";
            EXPECT_TRUE(p.carry_from.isEmpty());
        }
    }

    // The loader says what is wrong and what to write.
    Bank refused;
    EXPECT_FALSE(test::load_variant(refused, [](nlohmann::ordered_json& j) { j["meta"]["id"] = "../Maths 3e"; }));
    EXPECT_TRUE(refused.error_message().contains(
        QStringLiteral("meta.id : « ../Maths 3e » : seuls les lettres minuscules sans accent, les chiffres, « - » et « _ » sont "
                       "permis ; l’identifiant nomme le fichier de la progression des élèves : écrivez par exemple \"id\": "
                       "\"maths-3e\"")))
        << refused.error_message().toStdString();
    Bank kept;
    ASSERT_TRUE(test::load_variant(kept, [](nlohmann::ordered_json& j) { j["meta"]["id"] = "snt-2027"; }));
    EXPECT_EQ(kept.meta.id, QStringLiteral("snt-2027"));
    EXPECT_EQ(bank_id_suggestion(QStringLiteral("Ma banque — le corrigé du devoir blanc")),
              QStringLiteral("ma-banque-le-corrige-du-devoir-blanc"));
}

// `--check` says what a bank without an identifier costs a class; the game's own bank needs none.
TEST(BankRecord, TheCheckWarnsOfABankWithoutAnIdentifier) {
    auto check = [](const QString& path) {
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(run_content_tool(parse_options({QStringLiteral("--check"), QStringLiteral("--bank=") + path}), o, e), 0)
            << err.toStdString();
        o.flush();
        return out;
    };
    QTemporaryDir dir;
    nlohmann::ordered_json j = test::small_bank_json();
    j["meta"].erase("id");
    j["meta"]["title"] = "Le devoir blanc de 3e B";
    const QString path = dir.filePath(QStringLiteral("sans_id.json"));
    write_bytes(path, QByteArray::fromStdString(j.dump()));
    const QString out = check(path);
    EXPECT_TRUE(out.contains(QStringLiteral(
        "avertissement : meta.id : absent : la progression des élèves est rangée d’après le chemin du fichier, et une copie "
        "rangée ailleurs ou renommée repart de zéro ; donnez à la banque un identifiant qui lui est propre, par exemple "
        "\"id\": \"le-devoir-blanc-de-3e-b\"")))
        << out.toStdString();
    EXPECT_FALSE(check(test::fixture("small_bank.json")).contains(u"meta.id"));
    EXPECT_FALSE(check(QStringLiteral(KORVANE_BANK)).contains(u"meta.id"));
    // A bank drawn from the guide's template that kept its identifier would share its record with others.
    EXPECT_TRUE(check(QStringLiteral(KORVANE_TEMPLATE_BANK))
                    .contains(QStringLiteral("avertissement : meta.id : « mon-devoir-blanc » est l’identifiant du modèle : "
                                             "toutes les banques qui le gardent partagent la même progression ; donnez à la "
                                             "vôtre un identifiant qui lui est propre, par exemple \"id\": "
                                             "\"ma-banque-le-corrige-du-devoir-blanc\"")));
}

// A bank that gains an identifier goes on with the record kept under its path, which stays where it was;
// a record already under the identifier is never replaced.
TEST(BankRecord, TheRecordUnderThePathIsCarriedOverOnce) {
    Folders f;
    const QString bank = f.bank_in(QStringLiteral("cle"));
    const QString old_path = bank_save_path(f.data, bank);
    ASSERT_TRUE(QDir().mkpath(f.data));
    write_save(old_path, [](SaveData& s) {
        s.best_score = 7.5;
        s.record(QStringLiteral("d_ignore"), true);
    });
    const QByteArray old_bytes = read_bytes(old_path);

    SettingsFile settings;
    const SavePaths paths = resolve_save_args({}, f.data, bank, QStringLiteral("devoir-blanc"));
    std::unique_ptr<SaveData> save = open_record({paths.path, paths.carry_from}, -1, settings);
    EXPECT_EQ(save->best_score, 7.5);
    EXPECT_TRUE(save->history.contains(QStringLiteral("d_ignore")));
    EXPECT_EQ(read_bytes(paths.path), old_bytes) << "carried over whole";
    EXPECT_EQ(read_bytes(old_path), old_bytes) << "and kept where it was";

    save->best_score = 9.0;
    ASSERT_TRUE(save->save_file());
    EXPECT_EQ(open_record({paths.path, paths.carry_from}, -1, settings)->best_score, 9.0) << "once only";

    // Nothing is carried over a link left at the identifier's place, nor from a link.
    const QString linked = bank_id_save_path(f.data, QStringLiteral("lien"));
    ASSERT_TRUE(QFile::link(f.root.filePath(QStringLiteral("nulle_part.cfg")), linked));
    EXPECT_FALSE(carry_over_save(old_path, linked));
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    const QString from_link = f.root.filePath(QStringLiteral("lien_source.cfg"));
    ASSERT_TRUE(QFile::link(old_path, from_link));
    EXPECT_FALSE(carry_over_save(from_link, bank_id_save_path(f.data, QStringLiteral("autre"))));
    EXPECT_FALSE(QFileInfo::exists(bank_id_save_path(f.data, QStringLiteral("autre"))));
}

// The settings are the player's: the first start takes them from the record it opens, every bank then
// reads them from the settings file, and each record keeps them too for an earlier build.
TEST(SharedSettings, OneSetForEveryBank) {
    Folders f;
    ASSERT_TRUE(QDir().mkpath(f.data));
    const QString record_a = f.data + QStringLiteral("/banque.a.cfg");
    const QString record_b = f.data + QStringLiteral("/banque.b.cfg");
    write_save(record_a, [](SaveData& s) {
        s.text_size = 2;
        s.muted = true;
        s.review_daily = 20;
    });
    write_save(record_b, [](SaveData& s) { s.best_score = 4.0; });

    SettingsFile settings;
    settings.path = f.data + QStringLiteral("/settings.cfg");
    std::unique_ptr<SaveData> a = open_record({record_a, {}}, -1, settings);
    EXPECT_EQ(SharedSettings::of(*a), (SharedSettings {true, false, 2, 20})) << "a current player's settings, unchanged";
    ASSERT_TRUE(settings.write(SharedSettings::of(*a)));

    std::unique_ptr<SaveData> b = open_record({record_b, {}}, -1, settings);
    EXPECT_EQ(SharedSettings::of(*b), (SharedSettings {true, false, 2, 20}));
    EXPECT_EQ(b->best_score, 4.0);
    b->reduce_motion = true;
    ASSERT_TRUE(b->save_file());
    ASSERT_TRUE(settings.write(SharedSettings::of(*b)));
    EXPECT_TRUE(open_record({record_a, {}}, -1, settings)->reduce_motion);
    // An earlier build reads the record's own settings, which each write keeps.
    SaveData earlier;
    ASSERT_TRUE(earlier.load_text(read_bytes(record_b).toStdString()));
    EXPECT_TRUE(earlier.reduce_motion);
    EXPECT_EQ(earlier.text_size, 2);

    // A file that lacks keys gives those of the record; one that does not parse is kept aside, and the
    // record's settings count until the next write replaces it.
    write_bytes(settings.path, "[settings]\nmuted = false\n");
    EXPECT_EQ(SharedSettings::of(*open_record({record_a, {}}, -1, settings)), (SharedSettings {false, false, 2, 20}));
    const QByteArray damaged = "[settings]\nmuted = tru";
    write_bytes(settings.path, damaged);
    EXPECT_EQ(SharedSettings::of(*open_record({record_a, {}}, -1, settings)), (SharedSettings {true, false, 2, 20}));
    EXPECT_EQ(read_bytes(settings.path + QStringLiteral(".bad")), damaged);
    ASSERT_TRUE(settings.write(SharedSettings {false, true, 1, 10}));
    EXPECT_EQ(SettingsFile::parse(read_bytes(settings.path).toStdString(), {}), (SharedSettings {false, true, 1, 10}));
    // Values out of range are brought within it.
    EXPECT_EQ(SettingsFile::parse("[settings]\ntext_size = 9\nreview_daily = -3\n", {}),
              (SharedSettings {false, false, SaveData::TEXT_SIZE_MAX, 1}));
}

// What the window hands over is a path: the choice reads it as `--bank` does and says where its record
// goes, or gives the loader's words, cut to what the intro has room for.
TEST(BankChoice, APathChosenIsReadAsTheCommandLineReadsIt) {
    Folders f;
    const QString copy = f.root.filePath(QStringLiteral("devoir.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_TEMPLATE_BANK), copy));
    const BankChoice good = choose_bank(copy, f.data);
    ASSERT_TRUE(good.accepted);
    EXPECT_EQ(good.name, QStringLiteral("Ma banque — le corrigé du devoir blanc"));
    EXPECT_EQ(good.record.path, f.data + QStringLiteral("/banque.mon-devoir-blanc.cfg"));
    EXPECT_EQ(good.record.carry_from, bank_save_path(f.data, copy));

    const BankChoice shipped = choose_bank(QStringLiteral(KORVANE_BANK), f.data);
    ASSERT_TRUE(shipped.accepted);
    EXPECT_EQ(shipped.name, QString()) << "the game's own bank is not named";
    EXPECT_EQ(shipped.record.path, f.data + QStringLiteral("/save.cfg"));

    // Three faults: the first line, two of them, and the command that gives them all.
    nlohmann::ordered_json j = test::small_bank_json();
    j["items"]["b_mdp"]["decoys"] = nlohmann::ordered_json::array();
    j["items"]["a_ignore"]["power"] = 35;
    j["items"]["a_lettre"]["difficulty"] = 8;
    const QString faulty = f.root.filePath(QStringLiteral("trois fautes.json"));
    write_bytes(faulty, QByteArray::fromStdString(j.dump()));
    const BankChoice bad = choose_bank(faulty, f.data);
    ASSERT_FALSE(bad.accepted);
    EXPECT_TRUE(bad.record.path.isEmpty());
    const QStringList said = refusal_summary(bad.error, faulty).split(QLatin1Char('\n'));
    ASSERT_EQ(said.size(), 4) << bad.error.toStdString();
    EXPECT_EQ(said[0], QStringLiteral("Banque invalide : %1 (3 fautes)").arg(faulty));
    EXPECT_EQ(said[1], bad.error.split(QLatin1Char('\n'))[1]);
    EXPECT_EQ(said[3],
              QStringLiteral("… et 1 autre(s) ligne(s) : « korvane --check --bank=\"%1\" » les donne toutes.").arg(faulty));
    EXPECT_FALSE(choose_bank(f.root.filePath(QStringLiteral("absente.json")), f.data).accepted);
}
