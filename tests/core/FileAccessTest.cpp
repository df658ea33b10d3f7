/*
 * Checks the file helpers when things go wrong. A write that hits a size limit or a full disk must
 * raise an Error naming the file, keep the old content and leave no temporary file. A read must
 * refuse anything that is not a regular file within the given byte limit. Writes are driven
 * through a table of FailedWrite lambdas, so one test body covers raw bytes, a PNG and a saved
 * album, and reads go through a table of UnreadableCase builders. Each test owns a TempTree, and
 * its files go away with it.
 */
#include "core/FileAccess.h"
#include "core/AlbumFile.h"
#include "core/Error.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumiset;
using lumiset::test::FileSizeLimit;
using lumiset::test::TempTree;
using ::testing::HasSubstr;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// The rows are identical except for the first cell, which numbers them 1 to count, so the saved
// album grows with count.
Album albumOfPhotos(int count) {
    Album album;
    for (int i = 0; i < count; ++i)
        album.photos.appendRow(
            {QString::number(i + 1), "IMG", ".jpg", "4000", "3000", "/photos/IMG.jpg", ""});
    return album;
}

QImage noisyPicture() {
    QImage image(300, 300, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A linear congruential step whose quint32 arithmetic wraps modulo 2^32, so the
            // picture is the same on every run. Shifting by 8 keeps 24 bits for the RGB channels,
            // and the noise keeps the PNG from compressing well.
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

// One way of writing to path; each must throw an Error once the limit is reached.
struct FailedWrite {
    const char* name;
    std::function<void(const QString& path)> write;
};

class WriteOnFullDisk : public ::testing::TestWithParam<FailedWrite> {};

} // namespace

// The old content stays and the error names the file, whether the write was small enough to sit in a
// buffer until the end or large enough to go to the disk at once.
TEST_P(WriteOnFullDisk, ReportsTheFileAndKeepsTheOldContent) {
    TempTree tree;
    const QString path = tree.write("albums/mine.lumiset", "the album as it was");
    try {
        // Only writes inside this scope run under the limit of 1000; the byte writes in the table
        // are 4000 and 200,000 bytes, well past it.
        const FileSizeLimit full(1000);
        GetParam().write(path);
        FAIL() << "a write onto a full disk was reported as done";
    } catch (const Error& e) {
        EXPECT_THAT(text(e.message()), HasSubstr("mine.lumiset"));
        EXPECT_THAT(text(e.message()), HasSubstr("文件超过了允许的大小")) << "the system's reason";
    }
    EXPECT_EQ(tree.read("albums/mine.lumiset"), "the album as it was");
    // QDir::Hidden is needed so that a dot-named temporary file next to the album would also be
    // listed.
    EXPECT_EQ(QDir(tree.file("albums")).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.lumiset"})
        << "no temporary file may stay behind";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteOnFullDisk,
    ::testing::Values(
        FailedWrite{"BufferedSmallFile", [](const QString& p) { WriteWholeFile(p, QByteArray(4000, 'a')); }},
        FailedWrite{"LargeFile", [](const QString& p) { WriteWholeFile(p, QByteArray(200'000, 'a')); }},
        FailedWrite{"Picture", [](const QString& p) { SaveImageFile(p, noisyPicture(), "PNG"); }},
        FailedWrite{"AlbumFile", [](const QString& p) { SaveAlbum(albumOfPhotos(100), p); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A disk that is really full (a small memory file system; mounting one needs the administrator).
TEST(WriteWholeFile, SaysTheDiskIsFull) {
    // mount() needs root, so anywhere else the test is skipped rather than failed.
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the administrator";
    TempTree tree;
    const QString folder = tree.file("small");
    QDir().mkpath(folder);
    const QByteArray mountPoint = QFile::encodeName(folder);
    // A 64k tmpfs gives a disk that is genuinely full, unlike the size limit above; the 2000-row
    // album must not fit, or the FAIL line is reached.
    if (::mount("lumiset-test", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system could be mounted here";
    // A scope guard whose deleter calls umount2 with MNT_DETACH, which detaches the mount even if
    // it is still busy. Being declared after tree, it is destroyed first, so the unmount happens
    // before TempTree removes the folder.
    const std::unique_ptr<const char, void (*)(const char*)> unmount(
        mountPoint.constData(), [](const char* at) { ::umount2(at, MNT_DETACH); });
    const QString path = folder + "/mine.lumiset";
    try {
        SaveAlbum(albumOfPhotos(2000), path);
        FAIL() << "a write onto a full disk was reported as done";
    } catch (const Error& e) {
        EXPECT_THAT(text(e.message()), HasSubstr("mine.lumiset"));
        EXPECT_THAT(text(e.message()), HasSubstr("磁盘空间不足"));
    }
    // Nothing may remain in the small file system, neither a partial album nor a temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(WriteWholeFile, ReplacesTheFileWhenTheWriteSucceeds) {
    TempTree tree;
    const QString path = tree.write("a/b.txt", "old");
    // The successful write must replace the content, not append to it: "old" must be gone
    // afterwards.
    WriteWholeFile(path, "new content");
    EXPECT_EQ(tree.read("a/b.txt"), "new content");
}

TEST(SaveImageFile, WritesAPictureThatReadsBack) {
    TempTree tree;
    const QString path = tree.file("out/p.png");
    SaveImageFile(path, noisyPicture(), "PNG");
    // Reading the file back through QImage checks that a decodable PNG of the right size was
    // written.
    EXPECT_EQ(QImage(path).size(), QSize(300, 300));
}

namespace {

struct UnreadableCase {
    const char* name;
    // Builds the path to read inside the tree; reason is a substring the error message must
    // contain.
    std::function<QString(TempTree&)> make; // the path to read
    const char* reason;
};

class ReadWholeFileRefuses : public ::testing::TestWithParam<UnreadableCase> {};

} // namespace

// Every case must end at once with a message naming the file: none may wait or read without end.
TEST_P(ReadWholeFileRefuses, WhatIsNotABoundedRegularFile) {
    TempTree tree;
    const QString path = GetParam().make(tree);
    try {
        ReadWholeFile(path, 1000);
        FAIL() << "read " << text(path);
    } catch (const Error& e) {
        // The message shows the path with native separators, so the expected path is converted the
        // same way.
        EXPECT_THAT(text(e.message()), HasSubstr(text(QDir::toNativeSeparators(path))));
        EXPECT_THAT(text(e.message()), HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReadWholeFileRefuses,
    ::testing::Values(
        UnreadableCase{"Pipe",
                       [](TempTree& tree) {
                           const QString path = tree.file("album.fifo");
                           // A FIFO with no writer makes a plain blocking open for reading wait
                           // indefinitely, so this case only ends promptly if the file type is
                           // checked without such an open.
                           mkfifo(QFile::encodeName(path).constData(), 0600);
                           return path;
                       },
                       "不是普通文件"},
        UnreadableCase{"EndlessDevice", [](TempTree&) { return QStringLiteral("/dev/zero"); },
                       "不是普通文件"},
        UnreadableCase{"Folder",
                       [](TempTree& tree) {
                           tree.write("folder/x", "x");
                           return tree.file("folder");
                       },
                       "不是普通文件"},
        UnreadableCase{"TooLarge",
                       [](TempTree& tree) { return tree.write("big.json", QByteArray(1001, '{')); }, "过大"},
        UnreadableCase{"Missing", [](TempTree& tree) { return tree.file("nowhere.json"); }, "不存在"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The limit is inclusive: exactly 1000 bytes are read, while the 1001-byte case above is refused.
TEST(ReadWholeFile, ReadsAFileUpToTheLimit) {
    TempTree tree;
    const QString path = tree.write("ok.json", QByteArray(1000, '{'));
    EXPECT_EQ(ReadWholeFile(path, 1000).size(), 1000);
}
