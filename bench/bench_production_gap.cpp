// Producing from the window against `lumiset produce`: an album of the shipped templates made from twelve
// photos (by `lumiset album`) is produced as MP4 at 1280 × 720 in the production window, under an
// offscreen QApplication with the program's theme, and by the built program on the command line, in
// turns. A 5 ms timer on the interface thread records the longest interval between two of its turns
// while the window produces (goal: under 100 ms; the program's windows and fonts are shown once before,
// as they are in the running program); the window's production time is set against the
// command line's (goal: within 5 %). Last, a production stopped a quarter through: the time from
// "停止制作" to the window's end (goal: under a second) and that no file is left. A plain program that
// prints its own figures.
//
// Usage: bench_production_gap [runs]   (default 2: each way is run that many times, the fastest kept)
#include "application/AppServices.h"
#include "application/ProductionLaunch.h"
#include "bench/EventLoopGaps.h"
#include "tests/support/JpegFixtures.h"
#include "ui/kit/Theme.h"
#include "ui/production/ProductionWindow.h"
#include "ui/production/QualityWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace lumiset;

namespace {

const QString kProgram = QStringLiteral(LUMISET_BUILT_PROGRAM_DIR "/lumiset");

struct WindowRun {
    double seconds = 0;
    qint64 longestGapMs = 0;
    int gapsOver50 = 0;
    bool completed = false;
};

// `lumiset` with `arguments`; its wall time in seconds, or a negative time when it failed.
double RunProgram(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(kProgram, arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    return clock.elapsed() / 1000.0;
}

// `stopAt`: the share of the frames after which "停止制作" is pressed (0: never); then `seconds` is the
// time from the press to the window's end.
WindowRun ProduceInWindow(AppServices& services, const ProductionRequest& request, double stopAt = 0) {
    QFile::remove(request.outputPath);
    ui::ProductionWindow window(services, request, QStringLiteral("window"));
    QElapsedTimer sinceStop;
    QElapsedTimer clock;
    QTimer stopper;
    auto* frames = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar_kaishi_zhizuo_xiangce"));
    if (stopAt > 0) {
        QObject::connect(&stopper, &QTimer::timeout, [&, frames] {
            if (frames->maximum() == 0 || frames->value() < frames->maximum() * stopAt)
                return;
            stopper.stop();
            sinceStop.start();
            window.findChild<QPushButton*>(QStringLiteral("Button_tingzhi_zhizuo"))->click();
        });
        stopper.start(10);
    }
    WindowRun run;
    clock.start();
    bench::EventLoopGaps gaps(5, [&](qint64 gap) {
        if (gap > 50 && qEnvironmentVariableIsSet("LUMISET_BENCH_GAPS"))
            std::fprintf(stderr, "gap %lld ms at %.2f s, frame %d\n", static_cast<long long>(gap),
                         clock.elapsed() / 1000.0, frames->value());
        // A message (a warning after the production) is read and closed, as a user would.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QStringLiteral("TForm14")) {
            std::fprintf(
                stderr, "message: %s\n",
                qPrintable(modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text()));
            modal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        }
    });
    window.exec();
    gaps.stop();
    run.seconds = (sinceStop.isValid() ? sinceStop.elapsed() : clock.elapsed()) / 1000.0;
    run.longestGapMs = gaps.longestMs();
    run.gapsOver50 = gaps.gapsOver50();
    run.completed = window.end() == ui::ProductionWindow::End::Completed;
    if (!run.completed && stopAt == 0) // what the window's log says
        if (auto* log = window.findChild<QListWidget*>(QStringLiteral("lstProgress")))
            for (int i = 0; i < log->count(); ++i)
                std::fprintf(stderr, "%s\n", qPrintable(log->item(i)->text()));
    return run;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Theme::apply(app);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    QTextStream out(stdout);

    QTemporaryDir folder;
    const QString photos = folder.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    for (int i = 0; i < 12; ++i) {
        const QSize size = i % 4 == 3 ? QSize(1200, 1600) : QSize(1600, 1200);
        QFile file(QDir(photos).filePath(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(test::EncodeJpeg(test::QuadrantScene(size), 90)) < 0)
            return 1;
    }
    const QString albumFile = folder.filePath(QStringLiteral("album.lumiset"));
    if (RunProgram({QStringLiteral("album"), QStringLiteral("--photos"), photos, QStringLiteral("--yes"),
                    QStringLiteral("--save"), albumFile}) < 0) {
        std::fputs("the album could not be made\n", stderr);
        return 1;
    }

    const DataPaths paths = DataPaths::forProgramDir(QStringLiteral(LUMISET_BUILT_PROGRAM_DIR));
    AppServices services(paths, TemplateCatalogue::build(paths));
    {
        // The running program has shown its windows and loaded its fonts long before a production.
        ProductionChoices choices;
        ui::QualityWindow shown(choices);
        shown.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    services.document.open(albumFile);
    const ProductionRequest request =
        LaunchRequest(AlbumType::MP4, {QSize(1280, 720), QStringLiteral("window")}, ProductionChoices(),
                      SyncMode::Template, folder.path(), albumFile);
    const QString commandLineOut = folder.filePath(QStringLiteral("command-line.mp4"));

    WindowRun best;
    double commandLine = 0;
    for (int r = 0; r < runs; ++r) {
        const WindowRun run = ProduceInWindow(services, request);
        if (!run.completed) {
            std::fputs("the window's production did not complete\n", stderr);
            return 1;
        }
        out << "window run " << r + 1 << ": " << run.seconds << " s, longest gap " << run.longestGapMs
            << " ms, gaps over 50 ms " << run.gapsOver50 << Qt::endl;
        best.seconds = r == 0 ? run.seconds : std::min(best.seconds, run.seconds);
        best.longestGapMs = std::max(best.longestGapMs, run.longestGapMs);
        QFile::remove(commandLineOut);
        const double seconds = RunProgram(
            {QStringLiteral("produce"), albumFile, QStringLiteral("--type"), QStringLiteral("MP4"),
             QStringLiteral("--size"), QStringLiteral("1280x720"), QStringLiteral("--out"), commandLineOut});
        if (seconds < 0) {
            std::fputs("lumiset produce failed\n", stderr);
            return 1;
        }
        out << "lumiset produce run " << r + 1 << ": " << seconds << " s" << Qt::endl;
        commandLine = r == 0 ? seconds : std::min(commandLine, seconds);
    }
    const WindowRun stopped = ProduceInWindow(services, request, 0.25);
    out << "stop pressed a quarter through: the window closed after " << stopped.seconds * 1000 << " ms, "
        << (QFile::exists(request.outputPath) ? "a file was left" : "no file left") << Qt::endl;
    const double ratio = best.seconds / commandLine;
    out << "fastest: window " << best.seconds << " s, lumiset produce " << commandLine << " s, ratio "
        << ratio << Qt::endl;
    out << "longest gap " << best.longestGapMs
        << " ms (goal under 100 ms): " << (best.longestGapMs < 100 ? "met" : "NOT met") << Qt::endl;
    out << "time (goal within 5 % of lumiset produce): " << (ratio <= 1.05 ? "met" : "NOT met") << Qt::endl;
    return 0;
}
