// Runs one job at a time on a worker thread, for the windows and the command line alike. Progress
// reaches the runner's thread by queued signals, every report, or paced for a job that reports every
// frame (setReportInterval). A stop request is seen by the job at its next check.
// The job works on its own copy of the album, so the interface thread may read the document meanwhile.
#pragma once

#include "core/Job.h"
#include "core/JobOutcome.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace lumiset {

class JobRunner : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject* parent = nullptr);
    // Stops a running job and waits for it.
    ~JobRunner() override;

    // Starts `job` on `album` (a copy). Throws Error while another job runs.
    void start(Album album, AlbumJob job);
    // Runs `job` to its end while this thread keeps processing events (the command line's way; a window
    // uses start() and the finished signal).
    JobOutcome run(Album album, AlbumJob job);

    bool isRunning() const { return worker_.joinable(); }
    // About one report every `milliseconds` (0, the default: every report): the newest of a stage is the
    // one shown, a new stage (text or maximum) comes at once and after the last of the stage before it,
    // and the last position comes before `finished`. For the next start().
    void setReportInterval(int milliseconds) { reportInterval_ = milliseconds; }
    // Thread-safe; the job stops at its next check and finishes with a stopped outcome.
    void requestStop();

signals:
    void progress(int position, int maximum, const QString& text);
    void finished(const lumiset::JobOutcome& outcome);

private:
    struct Report {
        int position = 0;
        int maximum = 0;
        QString text;
    };
    void join();
    // On the worker: keeps `report` as its stage's newest and posts it unless a post is waiting or one
    // left too recently (a new stage goes at once). On this thread: emits what is pending, in order.
    void keep(Report report);
    void emitPending();

    std::thread worker_;
    std::shared_ptr<Job> control_;
    std::mutex reportMutex_;
    // Paced reports not yet emitted, oldest first: the newest of each stage.
    std::deque<Report> pending_;
    std::optional<Report> last_; // the last report kept, for telling a new stage
    bool posted_ = false;
    QElapsedTimer sincePost_;
    QTimer flush_; // a report held back for being too soon still comes when the job goes quiet
    int reportInterval_ = 0;
};

// Runs `job` on `album` on the calling thread, turning every exception into a failed outcome (the
// worker's body; also what tests use to run a job directly).
JobOutcome RunJobHere(const Album& album, const AlbumJob& job, Job& control);

} // namespace lumiset

Q_DECLARE_METATYPE(lumiset::JobOutcome)
