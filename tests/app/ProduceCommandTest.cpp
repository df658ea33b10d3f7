// `lumiset produce` as a user runs it: refusals that keep every input whole, the log, stops by signal
// and the temporary files of runs that were killed.
#include "tests/app/LumisetProcess.h"
#include "tests/support/TempTree.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace lumiset::test;
using ::testing::HasSubstr;

namespace {

// A small album of one photo, a song and its lyrics, all inside `tree`; the album file is "a.lumiset".
struct TinyAlbum {
    explicit TinyAlbum(const TempTree& tree) {
        photo = WritePhoto(tree, "in/p.jpg", {800, 600}, Qt::blue);
        song = tree.file("in/song.mp3");
        lyrics = tree.file("in/song.lrc");
        QFile::copy(SampleFile("甜蜜蜜.mp3"), song);
        QFile::copy(SampleFile("甜蜜蜜.lrc"), lyrics);
        album = tree.file("a.lumiset");
        const ProcessResult made =
            RunLumiset({"album", "--photos", photo, "--music", song, "--lyrics", lyrics, "--save", album});
        if (made.exitCode != 0)
            throw std::runtime_error("cannot make the test album: " + made.err.toStdString());
        QDir().mkpath(tree.file("out"));
    }
    QString photo, song, lyrics, album;
};

// The smallest video there is.
QStringList produceArgs(const QString& album, const QString& out) {
    return {"produce", album, "--type", "MP4", "--size", "320x176", "--out", out};
}

// Of a regular file; empty for anything else (opening a pipe would wait for a writer).
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool isPartFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.part-[0-9a-f]{6}$"));
    return pattern.match(name).hasMatch();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList partFilesIn(const QString& folder) {
    QStringList parts;
    for (const QString& name : entriesOf(folder))
        if (isPartFileName(name))
            parts.append(name);
    return parts;
}

struct Refusal {
    const char* label;
    // Makes what the output path names; returns it.
    std::function<QString(const TempTree& tree, const TinyAlbum& album)> output;
    const char* message;
    // The program to run, when not the build's own.
    std::function<QString(const TempTree& tree)> program = nullptr;
};

class ProduceRefusal : public ::testing::TestWithParam<Refusal> {};

} // namespace

// Every output that would destroy an input or replace what is not a writable regular file is refused
// before anything is rendered: a one-line message naming the file, a non-zero exit, the file as it was.
TEST_P(ProduceRefusal, NamesTheOutputAndKeepsEveryFileAsItWas) {
    TempTree tree;
    const TinyAlbum album(tree);
    const QString program = GetParam().program ? GetParam().program(tree) : LumisetExecutable();
    const QString output = GetParam().output(tree, album);
    QFileInfo made(output);
    const QByteArray before = digest(output);
    const QStringList inputs{album.album, album.photo, album.song, album.lyrics, program};
    QList<QByteArray> inputDigests;
    for (const QString& input : inputs)
        inputDigests.append(digest(input));

    const ProcessResult run = RunLumiset(produceArgs(album.album, output), program);

    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message));
    EXPECT_THAT(run.err.toStdString(), HasSubstr(QDir::toNativeSeparators(output).toStdString()));
    EXPECT_EQ(run.err.trimmed().count(u'\n'), 0) << "one line, no progress: " << run.err.toStdString();
    made.refresh();
    EXPECT_EQ(digest(output), before);
    EXPECT_EQ(QFileInfo(output).isSymLink(), made.isSymLink());
    for (int i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(digest(inputs[i]), inputDigests[i]) << inputs[i].toStdString();
    for (const QString& folder : {tree.path(), tree.file("in"), tree.file("out")})
        EXPECT_EQ(partFilesIn(folder), QStringList()) << folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ProduceRefusal,
    ::testing::Values(
        Refusal{"TheAlbum", [](const TempTree&, const TinyAlbum& a) { return a.album; }, "相册文件本身"},
        Refusal{"ItsPhoto", [](const TempTree&, const TinyAlbum& a) { return a.photo; }, "相册中的照片"},
        Refusal{"ItsSong", [](const TempTree&, const TinyAlbum& a) { return a.song; }, "相册中的音乐文件"},
        Refusal{"ItsLyrics", [](const TempTree&, const TinyAlbum& a) { return a.lyrics; },
                "相册中的歌词文件"},
        // A copy of the program, so that a failure destroys no more than the copy.
        Refusal{"TheProgram", [](const TempTree& tree, const TinyAlbum&) { return tree.file("bin/lumiset"); },
                "本程序",
                [](const TempTree& tree) {
                    QDir().mkpath(tree.file("bin"));
                    QFile::copy(LumisetExecutable(), tree.file("bin/lumiset"));
                    return tree.file("bin/lumiset");
                }},
        Refusal{"AFifo",
                [](const TempTree& tree, const TinyAlbum&) {
                    const QString path = tree.file("out/pipe.mp4");
                    ::mkfifo(QFile::encodeName(path).constData(), 0600);
                    return path;
                },
                "不是普通文件"},
        Refusal{"ASymlink",
                [](const TempTree& tree, const TinyAlbum&) {
                    const QString target = tree.write("out/target.txt", "someone's file");
                    QFile::link(target, tree.file("out/link.mp4"));
                    return tree.file("out/link.mp4");
                },
                "符号链接"},
        Refusal{"AReadOnlyFile",
                [](const TempTree& tree, const TinyAlbum&) {
                    const QString path = tree.write("out/kept.mp4", "an older video");
                    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                    return path;
                },
                "只读文件"},
        Refusal{"AFolder",
                [](const TempTree& tree, const TinyAlbum&) {
                    tree.write("out/album.mp4/inside.txt", "kept");
                    return tree.file("out/album.mp4");
                },
                "文件夹"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// The log comes on stdout; a name that does not end as the type's files do is written anyway, with a
// word on stderr; an extra argument is refused.
TEST(ProduceCommand, PrintsTheLogAndWarnsOfAnUnusualEnding) {
    TempTree tree;
    const TinyAlbum album(tree);
    const QString output = tree.file("out/album.mpg");
    QStringList args = produceArgs(album.album, output);
    args.append("--log");

    const ProcessResult run = RunLumiset(args);

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_THAT(run.out.toStdString(), HasSubstr("Total frames:"));
    EXPECT_THAT(run.out.toStdString(), HasSubstr("Conversion ended."));
    EXPECT_THAT(run.err.toStdString(), HasSubstr(".mp4"));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("album.mpg"));
    EXPECT_EQ(entriesOf(tree.file("out")), QStringList{"album.mpg"});

    const ProcessResult extra = RunLumiset(produceArgs(album.album, tree.file("out/b.mp4")) << "--log"
                                                                                            << "yes");
    EXPECT_NE(extra.exitCode, 0);
    EXPECT_THAT(extra.err.toStdString(), HasSubstr("“yes”"));
    EXPECT_EQ(extra.err.trimmed().count(u'\n'), 0) << extra.err.toStdString();
    EXPECT_EQ(entriesOf(tree.file("out")), QStringList{"album.mpg"});
}

namespace {

// A production running in the background, to be stopped, signalled and waited for.
class Production {
public:
    Production(const QString& album, const QString& output) {
        // Signals ignored by whoever runs the tests would be ignored by the program too.
        process_.setChildProcessModifier([] {
            for (int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, SIG_DFL);
        });
        process_.start(LumisetExecutable(), produceArgs(album, output));
    }
    ~Production() {
        if (process_.state() != QProcess::NotRunning) {
            send(SIGCONT);
            process_.kill();
            process_.waitForFinished(30'000);
        }
    }
    // Waits until frames are being encoded, then holds the program still there (its files open and
    // locked) so that nothing races the checks. False when it ended first.
    bool pauseWhileEncoding() {
        const QDeadlineTimer deadline(60'000);
        while (!err_.contains(QStringLiteral("正在制作")) && !deadline.hasExpired()) {
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
            err_ += QString::fromUtf8(process_.readAllStandardError());
        }
        send(SIGSTOP);
        return process_.state() == QProcess::Running && err_.contains(QStringLiteral("正在制作"));
    }
    void send(int signal) { ::kill(pid_t(process_.processId()), signal); }
    // Ends a paused run by `signal`; whether it ended within the time a hang would exceed.
    bool stopWith(int signal) {
        send(signal);
        send(SIGCONT);
        return process_.waitForFinished(30'000);
    }
    int exitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    QString err() { return err_ + QString::fromUtf8(process_.readAllStandardError()); }

private:
    QProcess process_;
    QString err_;
};

struct StopSignal {
    const char* label;
    int signal;
};

class ProduceStop : public ::testing::TestWithParam<StopSignal> {};

} // namespace

// A stop by Ctrl-C, by SIGTERM or by a closed terminal ends the run with a message and a non-zero exit,
// leaving neither the video nor its temporary file.
TEST_P(ProduceStop, LeavesNoFile) {
    TempTree tree;
    const TinyAlbum album(tree);
    Production run(album.album, tree.file("out/album.mp4"));
    ASSERT_TRUE(run.pauseWhileEncoding()) << run.err().toStdString();
    ASSERT_EQ(partFilesIn(tree.file("out")).size(), 1);

    ASSERT_TRUE(run.stopWith(GetParam().signal)) << "the stop hung";

    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "the program was killed instead of stopping";
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_THAT(run.err().toStdString(), HasSubstr("已停止"));
    EXPECT_EQ(entriesOf(tree.file("out")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, ProduceStop,
                         ::testing::Values(StopSignal{"Interrupt", SIGINT}, StopSignal{"Terminate", SIGTERM},
                                           StopSignal{"HangUp", SIGHUP}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A killed run leaves its temporary file; the next run in the folder removes it, but never the file of
// a run still alive.
TEST(ProduceCommand, RemovesTheTemporaryFileOfAKilledRunOnly) {
    TempTree tree;
    const TinyAlbum album(tree);
    const QString out = tree.file("out");
    QString killedPart;
    {
        Production killed(album.album, out + "/killed.mp4");
        ASSERT_TRUE(killed.pauseWhileEncoding()) << killed.err().toStdString();
        ASSERT_TRUE(killed.stopWith(SIGKILL));
        ASSERT_EQ(partFilesIn(out).size(), 1) << "a killed run cannot clean up";
        killedPart = partFilesIn(out).first();
    }

    Production live(album.album, out + "/live.mp4");
    ASSERT_TRUE(live.pauseWhileEncoding()) << live.err().toStdString();
    const QStringList afterLive = partFilesIn(out);
    EXPECT_FALSE(afterLive.contains(killedPart));
    ASSERT_EQ(afterLive.size(), 1);

    Production next(album.album, out + "/next.mp4");
    ASSERT_TRUE(next.pauseWhileEncoding()) << next.err().toStdString();
    const QStringList afterNext = partFilesIn(out);
    EXPECT_TRUE(afterNext.contains(afterLive.first())) << "the live run's file was taken";
    EXPECT_EQ(afterNext.size(), 2);

    ASSERT_TRUE(live.stopWith(SIGTERM));
    ASSERT_TRUE(next.stopWith(SIGTERM));
    EXPECT_EQ(entriesOf(out), QStringList());
}
