/*
 * Runs album jobs on a worker thread and brings their progress and outcome back to the runner's
 * thread. start() resets the paced-report state, builds a Job whose callback feeds keep() on the
 * worker, and starts a thread running RunJobHere. The worker posts its outcome back as a queued
 * call that joins the thread, flushes pending reports and emits finished. keep() and emitPending()
 * share pending_, last_ and posted_ under reportMutex_. run() wraps start() in a local event loop.
 */
#include "core/JobRunner.h"

#include <QEventLoop>
#include <new>

namespace lumiset {

JobOutcome RunJobHere(const Album& album, const AlbumJob& job, Job& control) {
    try {
        // Error, bad_alloc and any other std::exception each become a failed outcome instead of
        // leaving the worker thread by a throw.
        JobOutcome outcome = job(album, control);
        // A job that saw the stop request late still changes nothing.
        if (control.stopRequested() && outcome.isDone())
            return JobOutcome::stopped(outcome.messages);
        return outcome;
    } catch (const Error& e) {
        return JobOutcome::failed(e);
    } catch (const std::bad_alloc&) {
        return JobOutcome::failed(Error(QStringLiteral("内存不足, 操作没有完成, 相册没有改变。")));
    } catch (const std::exception& e) {
        return JobOutcome::failed(
            Error(QStringLiteral("内部错误: %1 (相册没有改变)").arg(QString::fromLocal8Bit(e.what()))));
    }
}

JobRunner::JobRunner(QObject* parent) : QObject(parent) {
    qRegisterMetaType<lumiset::JobOutcome>();
    connect(&flush_, &QTimer::timeout, this, &JobRunner::emitPending);
}

JobRunner::~JobRunner() {
    requestStop();
    join();
}

void JobRunner::join() {
    if (worker_.joinable())
        worker_.join();
}

void JobRunner::requestStop() {
    if (control_)
        control_->requestStop();
}

void JobRunner::keep(Report report) {
    // With no interval, each report is posted on its own, so the runner's thread sees every
    // position in order.
    if (reportInterval_ <= 0) {
        QMetaObject::invokeMethod(
            this, [this, report] { emit progress(report.position, report.maximum, report.text); },
            Qt::QueuedConnection);
        return;
    }
    std::lock_guard lock(reportMutex_);
    const auto sameStage = [](const Report& a, const Report& b) {
        return a.maximum == b.maximum && a.text == b.text;
    };
    // A report that differs from the last one in maximum or text starts a new stage. For example,
    // (3,10,"A") then (4,10,"A") share a stage, and the second replaces the first in pending_.
    // (0,5,"B") is appended after it.
    const bool newStage = !last_ || !sameStage(*last_, report);
    last_ = report;
    if (!pending_.empty() && sameStage(pending_.back(), report))
        pending_.back() = std::move(report);
    else
        pending_.push_back(std::move(report));
    const bool due = !sincePost_.isValid() || sincePost_.elapsed() >= reportInterval_;
    // Posts only when no post is waiting and either the interval has passed or a stage began.
    // Otherwise the report waits in pending_ for the waiting post or the flush_ timer.
    if (posted_ || (!due && !newStage))
        return;
    posted_ = true;
    sincePost_.start();
    QMetaObject::invokeMethod(
        this, [this] { emitPending(); }, Qt::QueuedConnection);
}

void JobRunner::emitPending() {
    std::deque<Report> reports;
    {
        std::lock_guard lock(reportMutex_);
        // posted_ is cleared under the lock before emitting, so a report kept meanwhile may post
        // again instead of waiting on a post already spent.
        posted_ = false;
        reports.swap(pending_);
    }
    for (const Report& report : reports)
        emit progress(report.position, report.maximum, report.text);
}

void JobRunner::start(Album album, AlbumJob job) {
    // isRunning() stays true until the queued finish handler joins the worker, so a second start()
    // before finished throws.
    if (isRunning())
        throw Error(QStringLiteral("另一项操作正在进行, 请等它结束。"));
    {
        std::lock_guard lock(reportMutex_);
        pending_.clear();
        last_.reset();
        posted_ = false;
        sincePost_.invalidate();
    }
    if (reportInterval_ > 0)
        flush_.start(reportInterval_);
    // Progress hops to this object's thread; the job never waits for the interface.
    control_ = std::make_shared<Job>([this](int position, int maximum, const QString& text) {
        keep({position, maximum, text});
    });
    // The worker holds its own shared_ptr to the Job, so the control stays alive for the whole
    // run, independent of control_.
    worker_ = std::thread([this, control = control_, album = std::move(album), job = std::move(job)] {
        JobOutcome outcome = RunJobHere(album, job, *control);
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)] {
                // Returns promptly: posting this call is the worker's last act.
                join();
                flush_.stop();
                emitPending(); // the last position comes before the end
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
}

JobOutcome JobRunner::run(Album album, AlbumJob job) {
    QEventLoop loop;
    JobOutcome result;
    // result is filled from finished before the loop quits. Disconnecting after exec() keeps a
    // later finished from writing into this frame's locals.
    const auto connection = connect(this, &JobRunner::finished, &loop, [&](const JobOutcome& outcome) {
        result = outcome;
        loop.quit();
    });
    start(std::move(album), std::move(job));
    loop.exec();
    disconnect(connection);
    return result;
}

} // namespace lumiset
