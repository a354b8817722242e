// Where the program looks for its data, and how it says where it looked when the data is not there.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Sets KORVANE_DATA_DIR for one test.
struct DataDirEnv {
    explicit DataDirEnv(const QString& dir) { qputenv("KORVANE_DATA_DIR", QFile::encodeName(dir)); }
    ~DataDirEnv() { qunsetenv("KORVANE_DATA_DIR"); }
};

}  // namespace

TEST(DataPaths, TheEnvironmentNamesTheOnlyFolderAndARefusalNamesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const DataDirEnv env(dir.path());
    EXPECT_EQ(korvane::paths::data_dir_candidates(), QStringList {QDir::cleanPath(dir.path())});
    EXPECT_EQ(korvane::paths::bank_path(), QDir::cleanPath(dir.path()) + QStringLiteral("/data/bank.json"));
    EXPECT_TRUE(korvane::paths::data_search_note().contains(QDir::cleanPath(dir.path())));
    EXPECT_FALSE(korvane::paths::is_shipped_bank(dir.filePath(QStringLiteral("data/bank.json"))));

    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    QFile bank(dir.filePath(QStringLiteral("data/bank.json")));
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
    bank.close();
    EXPECT_TRUE(korvane::paths::data_search_note().isEmpty());
    EXPECT_TRUE(korvane::paths::is_shipped_bank(dir.filePath(QStringLiteral("data/../data/bank.json"))));
}
