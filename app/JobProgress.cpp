/*
 * Runs an album job through JobRunner, printing its progress on stderr and turning interrupt
 * signals into a stop request. RunJobWithProgress feeds the runner's progress signal into a
 * ProgressPrinter. For the job's duration an InterruptWatch installs a handler whose only work is
 * to set a shared atomic flag, and a 50 ms timer's timeout checks that flag and calls requestStop.
 * When the run ends, the outcome either yields the album to keep or becomes a thrown Error.
 */
#include "app/JobProgress.h"

#include "app/TextOutput.h"
#include "core/JobRunner.h"

#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <unistd.h>

namespace lumiset::app {

namespace {

// The handler does nothing but store into this atomic; reading it and stopping the runner happen
// in the timer slot instead.
std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
    interrupted.store(true);
}

// Ctrl-C, SIGTERM and a closed terminal (SIGHUP) ask the job to stop, so that it ends cleanly instead
// of leaving its files; the previous handlers come back when the job ends. A signal the caller ignores
// (nohup, a shell's background job) stays ignored.
class InterruptWatch {
public:
    InterruptWatch() {
        // Reset first, so that a signal caught during an earlier job does not stop this one at its
        // first poll.
        interrupted.store(false);
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            previous_[i] = std::signal(kSignals[i], onInterrupt);
            // std::signal returns the handler it replaced. When that was SIG_IGN, ignoring is put
            // back, so a run under nohup is not stopped by a hang-up.
            if (previous_[i] == SIG_IGN)
                std::signal(kSignals[i], SIG_IGN);
        }
    }
    ~InterruptWatch() {
        // The destructor restores every saved handler, whether the job returns or throws.
        for (size_t i = 0; i < std::size(kSignals); ++i)
            std::signal(kSignals[i], previous_[i]);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    void (*previous_[std::size(kSignals)])(int) = {};
};

// On a terminal one line that updates in place; otherwise a plain line for every tenth of each stage.
class ProgressPrinter {
public:
    ProgressPrinter() : terminal_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressPrinter() { endLine(); }

    void show(int position, int maximum, const QString& text) {
        // A stage with no known size prints nothing, which also keeps the divisions below from
        // dividing by zero.
        if (maximum <= 0)
            return;
        if (terminal_) {
            // "\r" redraws the same line. The percentage is computed in 64 bits so position * 100
            // cannot overflow: position 3 of 8 gives 300 / 8 = 37%.
            const QString line = QStringLiteral("\r[%1/%2] %3 %4%")
                                     .arg(QString::number(position), QString::number(maximum), text,
                                          QString::number(qint64(position) * 100 / maximum));
            // Unchanged lines are not rewritten, so repeated progress signals with the same
            // numbers cost no output.
            if (line != last_) {
                std::fputs(line.toLocal8Bit().constData(), stderr);
                std::fflush(stderr);
                last_ = line;
            }
            return;
        }
        const QString step =
            QStringLiteral("%1/%2/%3").arg(text).arg(maximum).arg(qint64(position) * 10 / maximum);
        if (step == last_)
            return;
        last_ = step;
        printError(QStringLiteral("[%1/%2] %3").arg(position).arg(maximum).arg(text));
    }
    void endLine() {
        // The in-place line has no newline of its own, so one is added here; last_ is cleared so a
        // second call, as from the destructor, prints nothing.
        if (terminal_ && !last_.isEmpty())
            std::fputs("\n", stderr);
        last_.clear();
    }

private:
    bool terminal_;
    QString last_;
};

} // namespace

Album RunJobWithProgress(const Album& album, const AlbumJob& job) {
    JobRunner runner;
    ProgressPrinter printer;
    QObject::connect(&runner, &JobRunner::progress,
                     [&printer](int position, int maximum, const QString& text) {
                         printer.show(position, maximum, text);
                     });
    InterruptWatch watch;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&runner] {
        if (interrupted.load())
            runner.requestStop();
    });
    poll.start(50);
    const JobOutcome outcome = runner.run(album, job);
    poll.stop();
    // The line is ended before the job's messages below, so they do not overwrite the progress
    // line.
    printer.endLine();

    switch (outcome.status) {
    case JobOutcome::Status::Done:
        for (const QString& m : outcome.messages)
            printError(m);
        // An outcome without an album leaves the caller with the album it passed in.
        return outcome.album ? *outcome.album : album;
    case JobOutcome::Status::NeedsAnswer:
        // The command line cannot answer a question in the middle of a job, so the question
        // becomes the error, with its caption.
        throw Error(outcome.question->text, outcome.question->caption);
    case JobOutcome::Status::Stopped:
    case JobOutcome::Status::Failed:
        break;
    }
    // Stopped and Failed both end here, with all messages joined by newlines; main's fail() turns
    // those into one line.
    throw Error(outcome.messages.join(u'\n'), outcome.caption);
}

} // namespace lumiset::app
