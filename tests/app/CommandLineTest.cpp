/*
 * Runs the built lumiset executable as a separate process, the way a user would, and checks its
 * exit codes, its standard output and error, and the files it writes. Each test makes its inputs
 * in a TempTree and drives the program through RunLumiset or a QProcess of its own, where the
 * environment has to be controlled. The tests cover the catalogue listing, one-line failures,
 * behaviour without a display, template and effect previews, building and reopening albums, a
 * parameterised table of requests that must be refused without writing anything, and a truncated
 * photo.
 */
#include "core/AlbumFile.h"
#include "core/Columns.h"
#include "core/TextHelpers.h"
#include "tests/app/LumisetProcess.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumiset;
using namespace lumiset::test;
using ::testing::HasSubstr;

TEST(CatalogueCommand, PrintsTheFiveTablesOfTheShippedData) {
    const ProcessResult run = RunLumiset({"catalogue"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList headings;
    // Only lines starting with "# " are headings; the text after the two-character prefix is the
    // table name.
    for (const QString& line : run.out.split(u'\n'))
        if (line.startsWith(QLatin1String("# ")))
            headings.append(line.mid(2));
    EXPECT_EQ(headings, (QStringList{"ListView_mobancanshu", "ListView_hengzhaopian", "ListView_shuzhaopian",
                                     "ListView_gaojimoban", "ListView_moban"}));
    // The second output line is taken as the first row of the first table, so the listing must
    // begin with a heading line. That row must have one tab-separated field per catalogue column.
    const QStringList firstRow = run.out.split(u'\n').at(1).split(u'\t');
    EXPECT_EQ(firstRow.size(), CatalogueCol::Count);
}

TEST(CommandLine, FailsWithAOneLineMessage) {
    // The three cases are a template number far out of range, --photos with no value, and an
    // unknown command.
    for (const QStringList& args : {QStringList{"preview-template", "99999", "--out", "/tmp/x"},
                                    QStringList{"album", "--photos"}, QStringList{"no-such-command"}}) {
        const ProcessResult run = RunLumiset(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty());
    }
    // The first request is run again only to check that its error, once trimmed, holds no line
    // break and so is a single line.
    EXPECT_EQ(RunLumiset({"preview-template", "99999", "--out", "/tmp/x"}).err.trimmed().count(u'\n'), 0);
}

// Without arguments the program opens its windows; where there is no display it says so in one line
// instead of letting Qt abort.
TEST(CommandLine, WithoutADisplayTheWindowsSayWhyTheyCannotOpen) {
    struct Case {
        const char* platform; // empty: not set
        const char* missing;
    };
    // The first case sets no platform, so both display variables are reported missing; with xcb
    // only DISPLAY is reported.
    for (const Case& c : {Case{"", "DISPLAY 与 WAYLAND_DISPLAY 均未设置"}, Case{"xcb", "DISPLAY 未设置"}}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All three variables are removed so that a display in the test machine's own environment
        // cannot reach the child process.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        // An empty platform string leaves QT_QPA_PLATFORM unset rather than set to an empty value.
        if (*c.platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LUMISET_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForFinished(30'000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The child has to exit normally with code 1 and a single-line message, which shows the
        // program checks for a display itself before Qt can abort.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(err.trimmed().count(u'\n'), 0) << err.toStdString();
        EXPECT_THAT(err.toStdString(), HasSubstr("没有可用的显示器"));
        EXPECT_THAT(err.toStdString(), HasSubstr(c.missing));
        // The message must also point to the produce command as a way to work without windows.
        EXPECT_THAT(err.toStdString(), HasSubstr("lumiset produce"));
    }
}

// A first argument that names an existing file is an album for the windows (here without a display, so
// they say why they cannot open); anything else that is no command gets the usage.
TEST(CommandLine, AnExistingFileOpensTheWindowsAndAnythingElseGetsTheUsage) {
    TempTree tree;
    // The album's content is only "{}"; the test needs the file to exist, not to be a usable
    // album.
    const QString album = tree.write(QStringLiteral("相册.lumiset"), QByteArray("{}"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    for (const QString& argument : {album, tree.file(QStringLiteral("missing.lumiset"))}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LUMISET_EXECUTABLE), {argument});
        ASSERT_TRUE(process.waitForFinished(30'000));
        const std::string err = QString::fromUtf8(process.readAllStandardError()).toStdString();
        if (argument == album) {
            // An existing file takes the window path, so exit code 1 and the no-display message
            // are expected.
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_THAT(err, HasSubstr("没有可用的显示器"));
        } else {
            // A missing file is treated as an unknown argument: exit code 2 and the usage text.
            EXPECT_EQ(process.exitCode(), 2);
            EXPECT_THAT(err, HasSubstr("usage:"));
        }
    }
}

TEST(PreviewTemplateCommand, RendersRequestedFramesWithPhotos) {
    TempTree tree;
    // WritePhoto makes the top-left quarter white, so only three quarters of the photo are red.
    const QString photo = WritePhoto(tree, "wide.jpg", {1200, 800}, QColor(200, 30, 30));
    const ProcessResult run = RunLumiset({"preview-template", "0", "--photos", photo, "--frame", "0", "100",
                                          "--size", "480x270", "--out", tree.file("out")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage frame(tree.file("out/100.png"));
    ASSERT_EQ(frame.size(), QSize(480, 270));
    // The photo's red shows somewhere in the middle of the template.
    int red = 0;
    // Every third pixel is sampled: a 480x270 frame gives 160x90 = 14400 samples, and more than
    // 200 must be strongly red.
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); x += 3) {
            const QColor c = frame.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 200);
    // Frame 0 is checked only for existence and size, as frames are written as out/<frame>.png.
    EXPECT_TRUE(QImage(tree.file("out/0.png")).size() == QSize(480, 270));
}

TEST(AlbumCommand, SavesEveryTableOfTheBuiltAlbum) {
    TempTree tree;
    WritePhoto(tree, "photos/a.jpg", {1600, 1200}, Qt::blue);
    WritePhoto(tree, "photos/b.jpg", {1600, 1200}, Qt::green);
    // A square photo is counted as landscape, so a, b and c give three landscape rows and d is the
    // only portrait photo.
    WritePhoto(tree, "photos/c.jpg", {1000, 1000}, Qt::yellow); // square: landscape
    WritePhoto(tree, "photos/d.jpg", {900, 1600}, Qt::red);
    // The text file must be skipped without error, so four photos are counted.
    tree.write("photos/notes.txt", "not a photo");
    const ProcessResult run =
        RunLumiset({"album", "--photos", tree.file("photos"), "--music", SampleFile("甜蜜蜜.mp3"), "--lyrics",
                    SampleFile("甜蜜蜜.lrc"), "--check", "RadioButton_huamiantexiao_tianjia", "--yes",
                    "--save", tree.file("album.lumiset")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_THAT(run.out.toStdString(), HasSubstr("photos: 4"));
    EXPECT_THAT(run.out.toStdString(), HasSubstr("photos left unplaced: 0"));

    const Album album = OpenAlbum(tree.file("album.lumiset"));
    EXPECT_TRUE(AlbumProblems(album).isEmpty());
    ASSERT_EQ(album.photos.rowCount(), 4);
    // Row 2 must be c, with the number "3", the base name and extension split apart, the pixel
    // size, the full path and the finished state.
    EXPECT_EQ(album.photos.row(2),
              (QStringList{"3", "c", ".jpg", "1000", "1000", tree.file("photos/c.jpg"), "完成"}));
    EXPECT_EQ(album.landscapePhotos.rowCount(), 3);
    EXPECT_EQ(album.pendingLandscape.rowCount() + album.pendingPortrait.rowCount(), 0);

    ASSERT_GT(album.usedTemplates.rowCount(), 0);
    // There is one background row per used template, and each has a path, either to a photo or to
    // the default background.
    EXPECT_EQ(album.backgrounds.rowCount(), album.usedTemplates.rowCount());
    for (int r = 0; r < album.usedTemplates.rowCount(); ++r) {
        EXPECT_EQ(album.usedTemplates.cell(r, UsedTemplateCol::Position), QString::number(r + 1));
        EXPECT_EQ(album.usedTemplates.cell(r, UsedTemplateCol::Matching), "已完成");
        EXPECT_FALSE(album.backgrounds.cell(r, BackgroundCol::Path).isEmpty()); // a photo or the default
    }
    QSet<QString> placed;
    for (const QStringList& slot : album.templateSlots.rows()) {
        EXPECT_EQ(slot[SlotCol::MatchState], "yi_pipei");
        // Each slot's PhotoPath has to agree with the path of the photo row it names.
        EXPECT_EQ(slot[SlotCol::PhotoPath],
                  album.photos.cell(slot[SlotCol::PhotoRow].toInt(), PhotoCol::Path));
        EXPECT_THAT(slot[SlotCol::CropMode].toStdString(),
                    ::testing::AnyOf("quanping_or_jubuquanping", "shizhong"));
        placed.insert(slot[SlotCol::PhotoRow]);
    }
    // Four distinct photo rows across all slots shows that every photo was placed somewhere.
    EXPECT_EQ(placed.size(), 4);

    ASSERT_EQ(album.music.rowCount(), 1);
    // The length is formatted as hh:mm:ss and must fall below two minutes for the shipped sample.
    EXPECT_TRUE(
        QRegularExpression("^00:0[01]:\\d\\d$").match(album.music.cell(0, MusicCol::Length)).hasMatch());
    ASSERT_EQ(album.lyricSettings.rowCount(), 1);
    EXPECT_EQ(album.lyricSettings.cell(0, LyricSettingsCol::Font), "黑体");
    EXPECT_GT(album.pictureEffects.rowCount(), 0);
    // The option named by --check is stored in the album settings as the text "true".
    EXPECT_EQ(album.settings.value("RadioButton_huamiantexiao_tianjia"), "true");
}

TEST(AlbumCommand, OpensAnAlbumAndAddsToIt) {
    TempTree tree;
    WritePhoto(tree, "one.jpg", {1600, 1200}, Qt::blue);
    WritePhoto(tree, "two.jpg", {900, 1600}, Qt::red);
    ASSERT_EQ(
        RunLumiset({"album", "--photos", tree.file("one.jpg"), "--save", tree.file("a.lumiset")}).exitCode,
        0);
    // The second run opens the first album and adds one photo; the result must hold both photos
    // and report no problems.
    const ProcessResult run = RunLumiset({"album", "--open", tree.file("a.lumiset"), "--photos",
                                          tree.file("two.jpg"), "--save", tree.file("b.lumiset")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Album album = OpenAlbum(tree.file("b.lumiset"));
    EXPECT_EQ(album.photos.rowCount(), 2);
    EXPECT_TRUE(AlbumProblems(album).isEmpty());
}

TEST(PreviewEffectsCommand, DrawsBothLibraries) {
    TempTree tree;
    const ProcessResult run = RunLumiset({"preview-effects", "--out", tree.file("fx")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage pictures(tree.file("fx/picture-effects.png"));
    const QImage texts(tree.file("fx/text-effects.png"));
    // Rows are 180 pixels high for picture effects and 100 for text effects; exactly 20 text
    // categories are expected.
    EXPECT_GE(pictures.height(), 8 * 180); // one row per picture effect, at least eight of them
    EXPECT_EQ(texts.height(), 20 * 100);   // one row per text category
}

namespace {

// A request that cannot be carried out whole ends with a message and a non-zero exit, and writes
// nothing: no album, no frame.
struct RefusedRequest {
    const char* name;
    // The lambda creates the inputs in the tree and returns the arguments, because paths inside
    // the tree are only known once it exists.
    std::function<QStringList(const TempTree&)> args; // written output goes to tree "out"
    const char* message;
};

class RefusedRequests : public ::testing::TestWithParam<RefusedRequest> {};

// Creates a named pipe so the program sees a file that is not a regular file; reading it would
// block until a writer opens it.
QString fifo(const TempTree& tree, const QString& name) {
    const QString path = tree.file(name);
    mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

} // namespace

TEST_P(RefusedRequests, FailWithAMessageAndWriteNothing) {
    TempTree tree;
    const QStringList args = GetParam().args(tree);
    const ProcessResult run = RunLumiset(args);
    EXPECT_NE(run.exitCode, 0) << run.out.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message));
    // Checking that the output folder holds no files confirms that a refused request leaves
    // neither an album nor a partial frame behind.
    EXPECT_FALSE(QFileInfo::exists(tree.file("out/album.lumiset")));
    EXPECT_TRUE(QDir(tree.file("out")).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRequests,
    ::testing::Values(
        RefusedRequest{"FolderOfUnreadablePhotos",
                       [](const TempTree& tree) {
                           tree.write("photos/broken.jpg", "not a photo");
                           // A broken JPEG and a pipe are the only photos, so none can be used and
                           // the request fails.
                           fifo(tree, "photos/pipe.jpg");
                           return QStringList{"album", "--photos", tree.file("photos"), "--save",
                                              tree.file("out/album.lumiset")};
                       },
                       "都不能使用"},
        RefusedRequest{"FolderWithoutPhotos",
                       [](const TempTree& tree) {
                           tree.write("photos/notes.txt", "x");
                           return QStringList{"album", "--photos", tree.file("photos"), "--save",
                                              tree.file("out/album.lumiset")};
                       },
                       "没有 JPEG 照片"},
        RefusedRequest{"OnlyRefusedMusic",
                       [](const TempTree& tree) {
                           WritePhoto(tree, "p.jpg", {1600, 1200}, Qt::blue);
                           return QStringList{"album",
                                              "--photos",
                                              tree.file("p.jpg"),
                                              "--music",
                                              tree.write("song.mp3", QByteArray(64, '\0')),
                                              "--save",
                                              tree.file("out/album.lumiset")};
                       },
                       "音乐"},
        RefusedRequest{"AlbumFromAPipe",
                       [](const TempTree& tree) {
                           return QStringList{"album", "--open", fifo(tree, "album.fifo"), "--save",
                                              tree.file("out/album.lumiset")};
                       },
                       "不是普通文件"},
        RefusedRequest{
            "AlbumFromAnEndlessDevice",
            [](const TempTree& tree) {
                // An endless device has to be refused as a non-regular file instead of being read
                // until memory runs out.
                return QStringList{"album", "--open", "/dev/zero", "--save", tree.file("out/album.lumiset")};
            },
            "不是普通文件"},
        RefusedRequest{"FramePastTheEnd",
                       [](const TempTree& tree) {
                           // Frame 250000 lies past the end of the template; the message has to
                           // name that frame number.
                           return QStringList{"preview-template", "0",      "--frame", "5",
                                              "250000",           "--size", "160x90",  "--out",
                                              tree.file("out")};
                       },
                       "250000"},
        RefusedRequest{"PhotoTooTallToShow",
                       [](const TempTree& tree) {
                           return QStringList{"preview-template",
                                              "0",
                                              "--photos",
                                              WritePhoto(tree, "tall.jpg", {2, 16000}, Qt::red),
                                              "--size",
                                              "160x90",
                                              "--out",
                                              tree.file("out")};
                       },
                       "长宽比过于悬殊"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PreviewTemplateCommand, SaysWhenAPhotoShowsOnlyInPart) {
    TempTree tree;
    QImage noisy(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + y * 11) % 256));
    const QString whole = tree.file("whole.jpg");
    ASSERT_TRUE(noisy.save(whole, "JPG", 95));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Only the first half of the bytes is kept, giving a file that decodes only in part.
    const QString cut = tree.write("cut.jpg", bytes.left(bytes.size() / 2));

    const ProcessResult run = RunLumiset({"preview-template", "0", "--photos", cut, "--frame", "100",
                                          "--size", "160x90", "--out", tree.file("out")});

    // A partial photo still gives exit code 0; the warning on standard error has to name the file
    // and say that it is incomplete.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cut.jpg"));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("不完整"));
}
