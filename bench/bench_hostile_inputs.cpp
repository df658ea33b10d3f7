// Production under hostile input: peak memory and wall time of `lumiset produce` for an album whose song
// is a WAV declaring 1 sample a second, and for one whose photo is a small progressive JPEG declaring
// 40000 × 30000, each against the same album with ordinary inputs (the same length: the templates set
// it). Goal: both within 1.2 × the ordinary album. A plain program that makes its fixtures in a
// temporary folder, runs the built program as a child and prints its own figures.
//
// Usage: bench_hostile_inputs [--type DVD|MP4|...] [--runs N] [--keep]   (each production is run N times,
// default 3: the fastest time and the largest peak are kept; --keep leaves the fixtures and the log)
#include "tests/support/JpegFixtures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace lumiset::test;

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    int status = 0;
};

// Runs `arguments` (the program first) with its output going to `log`; its wall time and peak memory.
Run RunChild(const QStringList& arguments, const QString& log) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logName = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&actions, 1, logName.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + bytes.front().toStdString());
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    rusage usage{};
    wait4(child, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    return run;
}

// A 16-bit mono PCM WAV of `rate` samples a second holding `samples` samples of a slow wave.
QByteArray Wave(quint32 rate, quint32 samples) {
    QByteArray bytes;
    const auto add = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    bytes.append("RIFF");
    add(36 + 2 * samples, 4);
    bytes.append("WAVEfmt ");
    add(16, 4);
    add(1, 2); // PCM
    add(1, 2); // mono
    add(rate, 4);
    add(rate * 2, 4);
    add(2, 2);
    add(16, 2);
    bytes.append("data");
    add(2 * samples, 4);
    for (quint32 n = 0; n < samples; ++n)
        add(quint32(qint16(12000 * std::sin(n * 0.0628))) & 0xFFFF, 2);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({"type", "album type", "TYPE", "DVD"});
    options.addOption({"runs", "runs of each production", "N", "3"});
    options.addOption({"keep", "keep the fixtures and the productions' output"});
    options.process(app);
    const QString program = QStringLiteral(LUMISET_BUILT_PROGRAM_DIR "/lumiset");
    const int runs = std::max(1, options.value("runs").toInt());
    QTemporaryDir work;
    work.setAutoRemove(!options.isSet("keep"));
    const auto in = [&work](const QString& name) { return work.filePath(name); };
    const QString log = in("log.txt");

    std::fprintf(stderr, "making the fixtures in %s\n", qPrintable(work.path()));
    // Each album is made from the same twelve photos of 2000 × 1500 and a minute of CD-rate sound, so all
    // three place the same photos in the same templates; then one input of the copy is replaced, as a file
    // may be after import (import itself refuses both): the song by 36 KB of WAV declaring five hours at
    // 1 Hz, or the first photo by a progressive JPEG of about 2 MB whose header declares 40000 × 30000.
    struct Album {
        const char* label;
        QString folder;
        std::function<void(const QString& folder)> spoil;
        Run best;
    };
    std::vector<Album> albums = {{"ordinary album", in("ordinary"), [](const QString&) {}, {}},
                                 {"1 Hz WAV",
                                  in("slow_wav"),
                                  [](const QString& folder) { Write(folder + "/song.wav", Wave(1, 18000)); },
                                  {}},
                                 {"forged progressive JPEG",
                                  in("forged_jpeg"),
                                  [](const QString& folder) {
                                      const QImage picture = CameraLikePicture(0).scaled(2000, 1500);
                                      Write(folder + "/photos/photo_00.jpg",
                                            WithDeclaredSize(ProgressiveJpeg(picture, 98), {40000, 30000}));
                                  },
                                  {}}};
    for (Album& album : albums) {
        for (int i = 0; i < 12; ++i)
            Write(album.folder + QStringLiteral("/photos/photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                  EncodeJpeg(CameraLikePicture(i).scaled(2000, 1500), 92));
        Write(album.folder + "/song.wav", Wave(44100, 44100 * 60));
        const QString file = album.folder + "/album.lumiset";
        const Run made = RunChild({program, "album", "--photos", album.folder + "/photos", "--music",
                                   album.folder + "/song.wav", "--yes", "--save", file},
                                  log);
        if (made.status != 0)
            throw std::runtime_error("the album could not be made; see " + log.toStdString());
        album.spoil(album.folder);
        for (int r = 0; r < runs; ++r) {
            const QString out = in("out.mpg");
            QFile::remove(out);
            const Run run =
                RunChild({program, "produce", file, "--type", options.value("type"), "--out", out}, log);
            if (run.status != 0 || !QFile::exists(out))
                std::fprintf(stderr, "%s: production failed (see %s)\n", album.label, qPrintable(log));
            album.best.seconds = r == 0 ? run.seconds : std::min(album.best.seconds, run.seconds);
            album.best.peakMegabytes = std::max(album.best.peakMegabytes, run.peakMegabytes);
        }
    }

    const Run& base = albums.front().best;
    std::printf("%-26s %10s %10s %12s %12s\n", "album", "seconds", "peak MB", "time ratio", "memory ratio");
    bool within = true;
    for (const Album& album : albums) {
        const double time = album.best.seconds / base.seconds;
        const double memory = album.best.peakMegabytes / base.peakMegabytes;
        if (&album != &albums.front())
            within = within && time <= 1.2 && memory <= 1.2;
        std::printf("%-26s %10.2f %10.1f %12.2f %12.2f\n", album.label, album.best.seconds,
                    album.best.peakMegabytes, time, memory);
    }
    std::printf("goal (both within 1.2 x the ordinary album): %s\n", within ? "met" : "NOT met");
    if (options.isSet("keep"))
        std::fprintf(stderr, "the fixtures and the productions' output are in %s\n", qPrintable(work.path()));
    return within ? 0 : 1;
}
