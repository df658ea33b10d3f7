#include "media/PartFile.h"
#include "core/Error.h"
#include "media/AlbumEncoder.h"
#include "tests/media/AlbumFixtures.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumiset;
using namespace lumiset::test;
using ::testing::HasSubstr;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void writeTo(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << text(path);
    file.write(content);
}

QString makeFifo(const QString& path) {
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

struct NameCase {
    const char* label;
    QString name;
};

class LongOutputName : public ::testing::TestWithParam<NameCase> {};

QString repeated(const QString& piece, int count, const QString& ending) {
    return piece.repeated(count) + ending;
}

} // namespace

// Every name the file system takes for the video can be written: the temporary name is cut to fit
// (at a whole character), stays ours, and the finished file takes the full name.
TEST_P(LongOutputName, IsWrittenUnderATemporaryNameThatFits) {
    TempTree tree;
    const QString finalPath = tree.file(GetParam().name);
    ASSERT_EQ(PartFile::TargetRefusal(finalPath), std::nullopt);
    {
        PartFile part(finalPath);
        const QString partName = QFileInfo(part.path()).fileName();
        EXPECT_LE(QFile::encodeName(partName).size(), 255);
        EXPECT_TRUE(PartFile::IsPartFileName(partName)) << text(partName);
        EXPECT_EQ(QFile::decodeName(QFile::encodeName(partName)), partName) << "no character cut in two";
        writeTo(part.path(), "video");
        part.moveTo(finalPath);
    }
    EXPECT_EQ(filesIn(tree.path()), QStringList{GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Names, LongOutputName,
                         ::testing::Values(NameCase{"Short", "a.mp4"},
                                           NameCase{"Ascii242", repeated("a", 238, ".mp4")},
                                           NameCase{"Ascii243", repeated("a", 239, ".mp4")},
                                           NameCase{"Ascii249", repeated("a", 245, ".mp4")},
                                           NameCase{"Ascii255", repeated("a", 251, ".mp4")},
                                           NameCase{"Chinese255", repeated("相", 85, "")},
                                           NameCase{"Chinese253", repeated("相", 83, ".mp4")},
                                           NameCase{"Emoji252", repeated("😀", 62, ".mp4")}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(PartFile, RefusesANameLongerThanTheFileSystemTakes) {
    TempTree tree;
    const QString name = repeated("a", 252, ".mp4");
    const auto refusal = PartFile::TargetRefusal(tree.file(name));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_THAT(text(*refusal), HasSubstr("256 字节"));
}

namespace {

struct TargetCase {
    const char* label;
    // Makes the thing at `path` in `tree`.
    std::function<void(const TempTree& tree, const QString& path)> make;
    const char* refusal; // empty: the name may be taken
};

class OutputTarget : public ::testing::TestWithParam<TargetCase> {};

} // namespace

// Only a free name or a writable regular file may take the video; the check holds at the start and
// again when the finished file takes its name, and whatever is refused stays as it was.
TEST_P(OutputTarget, IsReplacedOnlyWhenAWritableRegularFile) {
    TempTree tree;
    tree.write("elsewhere.txt", "someone's file");
    const QString path = tree.file("album.mp4");
    GetParam().make(tree, path);
    const auto refusal = PartFile::TargetRefusal(path);
    const bool refused = *GetParam().refusal != '\0';
    if (refused) {
        ASSERT_TRUE(refusal.has_value());
        EXPECT_THAT(text(*refusal), HasSubstr(GetParam().refusal));
        EXPECT_THAT(text(*refusal), HasSubstr(text(path)));
    } else {
        EXPECT_EQ(refusal, std::nullopt) << text(refusal.value_or(QString()));
    }

    // The same thing appearing while the video is written.
    TempTree late;
    const QString latePath = late.file("album.mp4");
    late.write("elsewhere.txt", "someone's file");
    struct stat made {};
    {
        PartFile part(latePath);
        writeTo(part.path(), "video");
        GetParam().make(late, latePath);
        ::lstat(QFile::encodeName(latePath).constData(), &made);
        if (refused) {
            try {
                part.moveTo(latePath);
                FAIL() << "replaced";
            } catch (const Error& e) {
                EXPECT_THAT(text(e.message()), HasSubstr(GetParam().refusal));
            }
        } else {
            part.moveTo(latePath);
        }
    }
    EXPECT_EQ(late.read("elsewhere.txt"), "someone's file");
    for (const QString& name : filesIn(late.path()))
        EXPECT_FALSE(PartFile::IsPartFileName(name)) << text(name) << " was left behind";
    struct stat left {};
    ASSERT_EQ(::lstat(QFile::encodeName(latePath).constData(), &left), 0);
    if (refused) {
        EXPECT_EQ(left.st_ino, made.st_ino) << "what had the name keeps it";
        EXPECT_EQ(left.st_mode, made.st_mode);
    } else {
        EXPECT_EQ(late.read("album.mp4"), "video");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputTarget,
    ::testing::Values(
        TargetCase{"FreeName", [](const TempTree&, const QString&) {}, ""},
        TargetCase{"WritableFile", [](const TempTree&, const QString& path) { writeTo(path, "old"); }, ""},
        TargetCase{"ReadOnlyFile",
                   [](const TempTree&, const QString& path) {
                       writeTo(path, "old");
                       QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
                   },
                   "只读文件"},
        TargetCase{"Folder", [](const TempTree&, const QString& path) { QDir().mkpath(path + "/inside"); },
                   "文件夹"},
        TargetCase{"Fifo", [](const TempTree&, const QString& path) { makeFifo(path); }, "不是普通文件"},
        TargetCase{
            "LinkToAFile",
            [](const TempTree& tree, const QString& path) { QFile::link(tree.file("elsewhere.txt"), path); },
            "符号链接"},
        TargetCase{"DanglingLink",
                   [](const TempTree& tree, const QString& path) { QFile::link(tree.file("nothing"), path); },
                   "符号链接"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A run that was killed leaves its temporary file unlocked: the next one in the folder removes it,
// while files of live runs and everything not ours stay.
TEST(PartFile, RemovesTheFilesOfDeadRunsOnly) {
    TempTree tree;
    const auto live = std::make_unique<PartFile>(tree.file("live.mp4"));
    const QString dead = tree.write(".dead.mp4.part-0a1b2c", "half a video");
    const QStringList notOurs{"dead.mp4.part-0a1b2c", ".dead.mp4.part-0a1b2", ".dead.mp4.part-0A1B2C",
                              ".dead.mp4.part-0a1b2c.keep", "notes.txt"};
    for (const QString& name : notOurs)
        tree.write(name, "keep");
    makeFifo(tree.file(".pipe.part-abcdef"));
    QFile::link(tree.file("notes.txt"), tree.file(".link.part-abcdef"));
    // Held by a run of another kind of locker that is still alive.
    const QString held = tree.write(".held.mp4.part-123456", "being written");
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    {
        const PartFile next(tree.file("next.mp4"));
        EXPECT_FALSE(QFileInfo::exists(dead));
        EXPECT_TRUE(QFileInfo::exists(live->path()));
        EXPECT_TRUE(QFileInfo::exists(held));
        EXPECT_TRUE(QFileInfo::exists(next.path()));
        for (const QString& name : notOurs)
            EXPECT_EQ(tree.read(name), "keep") << text(name);
        EXPECT_TRUE(QFileInfo(tree.file(".link.part-abcdef")).isSymLink());
        EXPECT_FALSE(QFileInfo(tree.file(".pipe.part-abcdef")).isFile());
        EXPECT_TRUE(QFileInfo::exists(tree.file(".pipe.part-abcdef")));
    }
    ::close(holder);
}

namespace {

// Makes renaming a file onto `path` fail while every check before the rename still passes: for the
// administrator a file mounted over the name (busy), for anyone else a folder that is no longer
// writable. Undone when it ends.
class RenameBlocker {
public:
    explicit RenameBlocker(const TempTree& tree, const QString& path) : path_(QFile::encodeName(path)) {
        if (::geteuid() == 0) {
            const QByteArray over = QFile::encodeName(tree.write("over.mp4", "mounted"));
            writeTo(path, "an older album");
            mounted_ = ::mount(over.constData(), path_.constData(), nullptr, MS_BIND, nullptr) == 0;
        } else {
            folder_ = QFile::encodeName(QFileInfo(path).absolutePath());
            ::chmod(folder_.constData(), 0555);
        }
    }
    ~RenameBlocker() { release(); }
    void release() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        if (!folder_.isEmpty())
            ::chmod(folder_.constData(), 0755);
        mounted_ = false;
        folder_.clear();
    }
    bool blocking() const { return mounted_ || !folder_.isEmpty(); }

private:
    QByteArray path_;
    QByteArray folder_;
    bool mounted_ = false;
};

} // namespace

// A finished video whose rename fails is a failure naming the file, and nothing of it is left.
TEST(AlbumEncoder, AFailedRenameIsAFailureAndLeavesNoFile) {
    TempTree tree;
    const QString path = tree.file("out/album.mp4");
    QDir().mkpath(tree.file("out"));
    const EncoderSettings settings{AlbumType::MP4, TvSystem::Pal, PictureQuality::High, QSize(64, 48)};
    {
        AlbumEncoder encoder(settings, path, {}, 2);
        encoder.addFrame(NumberedPicture(settings.albumSize, 0));
        encoder.addFrame(NumberedPicture(settings.albumSize, 1));
        RenameBlocker blocker(tree, path);
        if (!blocker.blocking())
            GTEST_SKIP() << "no way to make the rename fail here";
        try {
            encoder.finish();
            FAIL() << "the video was reported as saved";
        } catch (const Error& e) {
            EXPECT_THAT(text(e.message()), HasSubstr("album.mp4"));
        }
        blocker.release();
    }
    for (const QString& name : filesIn(tree.file("out")))
        EXPECT_FALSE(PartFile::IsPartFileName(name)) << text(name) << " was left behind";
}

// The output folder moved away during the run: the video is not saved, the message says why, and no
// temporary file stays in the folder where it went.
TEST(PartFile, OutputFolderMovedAwayDuringTheRun) {
    TempTree tree;
    QDir().mkpath(tree.file("out"));
    const QString finalPath = tree.file("out/album.mp4");
    {
        PartFile part(finalPath);
        writeTo(part.path(), "video");
        ASSERT_TRUE(QDir().rename(tree.file("out"), tree.file("moved")));
        try {
            part.moveTo(finalPath);
            FAIL() << "the video was reported as saved";
        } catch (const Error& e) {
            EXPECT_THAT(text(e.message()), HasSubstr("被移动或删除"));
            EXPECT_THAT(text(e.message()), HasSubstr(text(finalPath)));
        }
    }
    EXPECT_EQ(filesIn(tree.file("moved")), QStringList());
    EXPECT_FALSE(QFileInfo::exists(finalPath));
}
