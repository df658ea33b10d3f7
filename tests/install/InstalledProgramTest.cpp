// The program as an install puts it on disk (`cmake --install` into a temporary prefix, then made
// read-only): it runs from any folder, finds its data in <prefix>/share/lumiset, writes only into the
// user's folders, and desktops find its menu entry, icon, album file type and description.
#include "core/DataPaths.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace lumiset;
using lumiset::test::TempTree;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const QString kAppId = QStringLiteral(LUMISET_APP_ID);

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& environment,
                      const QString& folder, int timeoutMs = 120'000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("%1 did not end in time").arg(program)};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Every entry below `root` with what would show a change: kind, size, time of last change.
QStringList Snapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(QDir(root).relativeFilePath(info.filePath()), info.isDir() ? "dir" : "file")
                       .arg(info.isDir() ? 0 : info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

// The install holds the program as the build last made it (an install keeps the time, in whole seconds).
bool InstalledFrom(const QString& installed, const QString& built) {
    const QFileInfo copy(installed), original(built);
    return copy.exists() && copy.size() == original.size() &&
           copy.lastModified().toSecsSinceEpoch() == original.lastModified().toSecsSinceEpoch();
}

// What changed between two snapshots, one line per entry that is gone or new.
std::string Changes(const QStringList& before, const QStringList& after) {
    const QSet<QString> old(before.begin(), before.end()), now(after.begin(), after.end());
    QStringList changes;
    for (const QString& entry : before)
        if (!now.contains(entry))
            changes << "- " + entry;
    for (const QString& entry : after)
        if (!old.contains(entry))
            changes << "+ " + entry;
    return changes.join(u'\n').toStdString();
}

// The install the suite's setup test made, read-only, and the user's own folders elsewhere. Run by hand,
// the suite installs the build itself when the install is missing or not this build's, and removes it after.
class Installation {
public:
    Installation() {
        if (!InstalledFrom(program(), QStringLiteral(LUMISET_BUILD_DIR "/bin/lumiset"))) {
            install();
            installedHere_ = true;
        }
        QDir().mkpath(elsewhere());
        QDir().mkpath(tree_.file("home"));
        before_ = Snapshot(prefix());
    }
    // A read-only install left in a build folder would stop a user from removing the folder.
    ~Installation() {
        if (installedHere_)
            RunProgram(QStringLiteral(LUMISET_CMAKE),
                       {"-DREMOVE=ON", "-DPREFIX=" LUMISET_PREFIX, "-P", LUMISET_INSTALL_SCRIPT},
                       QProcessEnvironment::systemEnvironment(), tree_.path());
    }

    QString prefix() const { return QStringLiteral(LUMISET_PREFIX); }
    QString file(const QString& relative) const { return prefix() + u'/' + relative; }
    QString program() const { return file(QStringLiteral("bin/lumiset")); }
    QString elsewhere() const { return tree_.file("elsewhere"); }
    QString cache() const { return tree_.file("cache"); }
    QString config() const { return tree_.file("config"); }
    const QStringList& snapshotBefore() const { return before_; }

    // The user's environment: their own home, cache and settings folders, nothing pointing into a build.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LUMISET_PROGRAM_DIR"));
        environment.insert(QStringLiteral("HOME"), tree_.file("home"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        return environment;
    }
    ProgramRun run(const QStringList& args) const {
        return RunProgram(program(), args, environment(), elsewhere());
    }

private:
    void install() const {
        const ProgramRun run = RunProgram(
            QStringLiteral(LUMISET_CMAKE),
            {"-DBUILD=" LUMISET_BUILD_DIR, "-DPREFIX=" LUMISET_PREFIX, "-P", LUMISET_INSTALL_SCRIPT},
            QProcessEnvironment::systemEnvironment(), tree_.path(), 300'000);
        if (run.exitCode != 0)
            throw std::runtime_error("cannot install: " + run.err.toStdString());
    }

    TempTree tree_;
    QStringList before_;
    bool installedHere_ = false;
};

class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation_ = std::make_unique<Installation>(); }
    static void TearDownTestSuite() { installation_.reset(); }
    const Installation& installed() const { return *installation_; }

    // Root can write into a read-only folder, so the check is on what is there, not on refusals.
    void expectPrefixUnchanged() const {
        EXPECT_EQ(Changes(installed().snapshotBefore(), Snapshot(installed().prefix())), "");
    }

private:
    static std::unique_ptr<Installation> installation_;
};

std::unique_ptr<Installation> InstalledProgram::installation_;

TEST_F(InstalledProgram, PutsEveryFileWhereDesktopsLookForIt) {
    QStringList expected = {
        "share/lumiset/korvel/wj_0_or_2/wjj_01",
        "share/lumiset/yinyuegeciwenjian/甜蜜蜜.mp3",
        "share/lumiset/yinyuegeciwenjian/甜蜜蜜.lrc",
        "share/lumiset/samples/photos/01_sunset.jpg",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/mime/packages/lumiset.xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man1/lumiset.1.gz",
        "share/doc/lumiset/copyright",
    };
    for (const QString& relative : expected)
        EXPECT_TRUE(QFileInfo::exists(installed().file(relative))) << relative.toStdString();
    EXPECT_TRUE(QFileInfo(installed().program()).isExecutable());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString icon = installed().file(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) +
                                              kAppId + QStringLiteral(".png"));
        EXPECT_EQ(QImage(icon).size(), QSize(size, size)) << icon.toStdString();
    }
}

// A build folder that was run holds work files among its data; an install never carries them.
TEST_F(InstalledProgram, CarriesNoWorkFiles) {
    const DataPaths paths(installed().file(QStringLiteral("share/lumiset")),
                          installed().file(QStringLiteral("share/lumiset")));
    for (const QString& path : paths.workFoldersToClear() + paths.workFilesToClear())
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(paths.workRoot() + QStringLiteral("/runs")));
}

TEST_F(InstalledProgram, PrintsTheCatalogueOfItsInstalledData) {
    const ProgramRun run = installed().run({"catalogue"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_THAT(run.out.toStdString(), HasSubstr("# ListView_moban\n"));
    // The same catalogue as the build's own program folder gives.
    QProcessEnvironment environment = installed().environment();
    environment.insert(QStringLiteral("LUMISET_PROGRAM_DIR"), QStringLiteral(LUMISET_BUILD_DIR "/bin"));
    const ProgramRun build = RunProgram(QStringLiteral(LUMISET_BUILD_DIR "/bin/lumiset"), {"catalogue"},
                                        environment, installed().elsewhere());
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    EXPECT_EQ(run.out.count(u'\n'), build.out.count(u'\n'));
    expectPrefixUnchanged();
}

TEST_F(InstalledProgram, MakesAnAlbumAndAVideoFromAnotherFolderWritingOnlyIntoTheUsersFolders) {
    const QString share = installed().file(QStringLiteral("share/lumiset"));
    const ProgramRun album =
        installed().run({"album", "--photos", share + "/samples/photos/01_sunset.jpg", "--music",
                         share + "/yinyuegeciwenjian/甜蜜蜜.mp3", "--lyrics",
                         share + "/yinyuegeciwenjian/甜蜜蜜.lrc", "--save", "sunset.lumiset"});
    ASSERT_EQ(album.exitCode, 0) << album.err.toStdString();
    const ProgramRun produce = installed().run(
        {"produce", "sunset.lumiset", "--type", "MP4", "--size", "320x176", "--out", "sunset.mp4"});
    ASSERT_EQ(produce.exitCode, 0) << produce.err.toStdString();
    EXPECT_GT(QFileInfo(installed().elsewhere() + "/sunset.mp4").size(), 10'000);

    expectPrefixUnchanged();
}

TEST_F(InstalledProgram, DesktopEntryAndDescriptionPassTheirValidators) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const ProgramRun entry = RunProgram(QStringLiteral("desktop-file-validate"),
                                        {installed().file("share/applications/" + kAppId + ".desktop")},
                                        environment, installed().elsewhere());
    EXPECT_EQ(entry.exitCode, 0) << entry.out.toStdString() << entry.err.toStdString();
    EXPECT_THAT(entry.out.toStdString(), Not(HasSubstr("error")));
    const ProgramRun description =
        RunProgram(QStringLiteral("appstreamcli"),
                   {"validate", "--no-net", installed().file("share/metainfo/" + kAppId + ".metainfo.xml")},
                   environment, installed().elsewhere());
    EXPECT_EQ(description.exitCode, 0) << description.out.toStdString() << description.err.toStdString();
}

// The file type as a desktop sees it once the package's trigger has rebuilt the MIME database: by name,
// and by content for an album saved under another name.
TEST_F(InstalledProgram, AlbumFilesAreKnownByNameAndByContent) {
    TempTree data;
    QDir().mkpath(data.file("mime/packages"));
    ASSERT_TRUE(QFile::copy(installed().file("share/mime/packages/lumiset.xml"),
                            data.file("mime/packages/lumiset.xml")));
    const ProgramRun update = RunProgram(QStringLiteral("update-mime-database"), {data.file("mime")},
                                         QProcessEnvironment::systemEnvironment(), data.path());
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    // Read before any other MIME lookup of this process: Qt reads the folder list once.
    qputenv("XDG_DATA_DIRS", (data.path() + QStringLiteral(":/usr/local/share:/usr/share")).toLocal8Bit());

    const QString albumType = QStringLiteral("application/x-lumiset-album");
    const QMimeDatabase types;
    EXPECT_EQ(types.mimeTypeForFile(data.write("any.lumiset", "{}"), QMimeDatabase::MatchExtension).name(),
              albumType);
    // An album as the program saves it, under a name that says nothing.
    const ProgramRun saved = installed().run({"album", "--save", data.file("saved")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const struct {
        const char* name;
        QByteArray content; // empty: the file is there already
        bool album;
    } files[] = {
        {"saved", {}, true},
        {"compact", "{\"format\":\"lumiset-album\",\"settings\":{}}", true},
        {"other", "{\n    \"format\": \"something-else\"\n}\n", false},
    };
    for (const auto& file : files)
        EXPECT_EQ(types.mimeTypeForFile(file.content.isEmpty() ? data.file(file.name)
                                                               : data.write(file.name, file.content),
                                        QMimeDatabase::MatchContent)
                          .name() == albumType,
                  file.album)
            << file.name;
}

} // namespace
