// Where the program reads its data and writes its work files, for each way it is laid out on disk.
#include "core/DataPaths.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace lumiset;
using lumiset::test::TempTree;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value) {
        saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

struct Layout {
    const char* label;
    QStringList dataFolders;  // folders holding a korvel/ folder, relative to the tree
    const char* cacheSetting; // $XDG_CACHE_HOME: "" unset, "cache" the tree's cache folder, else as is
    const char* programDir;   // expected, relative to the tree
    const char* workRoot;     // expected, relative to the tree
};

class DataPathsLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(DataPathsLayout, ReadsTheDataItFindsAndWritesWhereTheUserMay) {
    const Layout& layout = GetParam();
    TempTree tree;
    QDir().mkpath(tree.file("prefix/bin"));
    for (const QString& folder : layout.dataFolders)
        QDir().mkpath(tree.file(folder + "/korvel"));
    ScopedEnvironment environment;
    environment.set("HOME", tree.file("home").toLocal8Bit());
    const QByteArray cache = layout.cacheSetting;
    environment.set("XDG_CACHE_HOME", cache == "cache" ? tree.file("cache").toLocal8Bit() : cache);

    const DataPaths paths = DataPaths::forExecutableDir(tree.file("prefix/bin"));

    EXPECT_EQ(paths.programDir(), tree.file(layout.programDir));
    EXPECT_EQ(paths.workRoot(), tree.file(layout.workRoot));
    EXPECT_EQ(paths.dataFolder(), tree.file(layout.programDir) + "/korvel");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataPathsLayout,
    ::testing::Values(
        // A build or a program folder: data and work files beside the executable, as always.
        Layout{"ProgramFolder", {"prefix/bin"}, "cache", "prefix/bin", "prefix/bin"},
        // An install writes to the cache even where it could write into the install (root, a home prefix).
        Layout{"Installed", {"prefix/share/lumiset"}, "cache", "prefix/share/lumiset", "cache/lumiset"},
        Layout{"InstalledWithoutCacheSetting",
               {"prefix/share/lumiset"},
               "",
               "prefix/share/lumiset",
               "home/.cache/lumiset"},
        Layout{"InstalledWithRelativeCacheSetting",
               {"prefix/share/lumiset"},
               "relative/cache",
               "prefix/share/lumiset",
               "home/.cache/lumiset"},
        // Data beside the executable wins over an install found next to it.
        Layout{"BothPrefersTheProgramFolder",
               {"prefix/bin", "prefix/share/lumiset"},
               "cache",
               "prefix/bin",
               "prefix/bin"},
        // Nothing found: messages name the folder beside the executable.
        Layout{"NoData", {}, "cache", "prefix/bin", "prefix/bin"}),
    [](const ::testing::TestParamInfo<Layout>& layoutCase) { return std::string(layoutCase.param.label); });

} // namespace
