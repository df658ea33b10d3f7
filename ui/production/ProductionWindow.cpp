/*
 * Shows a running production and how it ended. The first show queues start(), which hands the
 * album and a ProductionJob writing into log_ to the job runner. The runner's progress reports
 * drive both bars, the stage label and the time-left estimate, while a 200 ms timer copies new
 * log_ lines into the list. finished() flushes the log and records end_. It then either accepts
 * (completed or stopped, opening the folder when ticked) or, on failure, turns "停止制作" into a close
 * button. The launcher reads shutdownWanted() after exec() returns.
 */
#include "ui/production/ProductionWindow.h"

#include "core/TextHelpers.h"
#include "ui/dialogs/MessageBox.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lumiset::ui {

namespace {

// The time left is guessed only from this much rendering: the first seconds are not the pace.
constexpr qint64 kTimeLeftAfter = 3000; // milliseconds
// The general bar's length while frames are made: it runs through every hundred frames.
constexpr int kGeneralFrames = 100;
// Stages the engine reports before its frames: music lengths, lyrics and effects, photos.
constexpr int kStages = 3;

// The default folder opener hands the folder to the desktop as a local-file URL.
void OpenInFileManager(const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

ProductionWindow::ProductionWindow(WindowContext context, ProductionRequest request, const QString& albumName,
                                   QWidget* parent)
    : FramedWindow(parent), context_(context), request_(std::move(request)), openFolder_(OpenInFileManager) {
    setObjectName(QStringLiteral("TForm25"));
    setWindowTitle(QStringLiteral("制作%1相册").arg(AlbumTypeWord(request_.type)));
    resize(750, heightForBody(380));

    frames_ = new QProgressBar(body());
    frames_->setObjectName(QStringLiteral("ProgressBar_kaishi_zhizuo_xiangce"));
    // A range of 0 to 0 makes the bar show busy until the first frame report gives it a maximum.
    frames_->setRange(0, 0);
    frames_->setValue(0);
    frames_->setFormat(QStringLiteral("%v / %m"));
    general_ = new QProgressBar(body());
    general_->setObjectName(QStringLiteral("ProgressBar_tongyong_jindutiao"));
    // Before the frames, the general bar counts stages out of kStages; showProgress switches it to
    // kGeneralFrames later.
    general_->setRange(0, kStages);
    general_->setValue(0);
    general_->setTextVisible(false);
    stageText_ = new QLabel(QStringLiteral("正在准备…"), body());
    stageText_->setObjectName(QStringLiteral("Label_zhizuo_jieduan"));
    timeLeft_ = new QLabel(body());
    timeLeft_->setObjectName(QStringLiteral("Label_shengyu_shijian"));
    timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stop_ = new QPushButton(QStringLiteral("停止制作"), body());
    stop_->setObjectName(QStringLiteral("Button_tingzhi_zhizuo"));
    stop_->setEnabled(false);
    logList_ = new QListWidget(body());
    logList_->setObjectName(QStringLiteral("lstProgress"));
    logList_->setUniformItemSizes(true);
    logList_->setSelectionMode(QAbstractItemView::NoSelection);

    auto* bottom = new QFrame(body());
    bottom->setObjectName(QStringLiteral("ScrollBox_dakaibaocun"));
    name_ = new QLineEdit(albumName, bottom);
    name_->setObjectName(QStringLiteral("Edit_baocun_wenjianming"));
    name_->setReadOnly(true);
    openWhenDone_ = new QCheckBox(QStringLiteral("完成后打开保存文件夹"), bottom);
    openWhenDone_->setObjectName(QStringLiteral("CheckBox_wancheng_dakai_wenjianjia"));
    shutDown_ = new QCheckBox(QStringLiteral("完成后自动关机"), bottom);
    shutDown_->setObjectName(QStringLiteral("CheckBox_guanji"));
    openNow_ = new QPushButton(QStringLiteral("打开保存位置"), bottom);
    openNow_->setObjectName(QStringLiteral("Button1"));
    openNow_->setAutoDefault(false);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->addWidget(new QLabel(QStringLiteral("文件名:"), bottom));
    bottomRow->addWidget(name_, 1);
    bottomRow->addWidget(openWhenDone_);
    bottomRow->addWidget(shutDown_);
    bottomRow->addWidget(openNow_);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* bars = new QGridLayout;
    bars->addWidget(frames_, 0, 0);
    bars->addWidget(timeLeft_, 0, 1);
    bars->addWidget(general_, 1, 0);
    bars->addWidget(stop_, 1, 1);
    bars->addWidget(stageText_, 2, 0, 1, 2);
    bars->setColumnStretch(0, 1);
    bars->setColumnMinimumWidth(1, 150);
    layout->addLayout(bars);
    layout->addWidget(logList_, 1);
    layout->addWidget(bottom);

    // The engine reports every frame; the bars move ten times a second, which the eye follows and which
    // leaves the cores to the production.
    runner_.setReportInterval(100);
    connect(&runner_, &JobRunner::progress, this, &ProductionWindow::showProgress);
    connect(&runner_, &JobRunner::finished, this, &ProductionWindow::finished);
    connect(stop_, &QPushButton::clicked, this, &ProductionWindow::stop);
    connect(openNow_, &QPushButton::clicked, this, &ProductionWindow::openFolder);
    logTimer_.setInterval(200);
    // The log is polled, not pushed: every 200 ms readLog copies whatever lines log_ has gained.
    connect(&logTimer_, &QTimer::timeout, this, &ProductionWindow::readLog);
    // While the video is made the frame's close button does nothing: "停止制作" ends a production.
    setCloseAction({});
}

ProductionWindow::~ProductionWindow() = default;

void ProductionWindow::setFolderOpener(FolderOpener opener) {
    // An empty opener restores the default, so openFolder_ is never left empty.
    openFolder_ = opener ? std::move(opener) : FolderOpener(OpenInFileManager);
}

bool ProductionWindow::shutdownWanted() const {
    // Only a completed production counts; a stopped or failed one never asks for shutdown, even
    // with the box ticked.
    return end_ == End::Completed && shutDown_->isChecked();
}

void ProductionWindow::showEvent(QShowEvent* event) {
    FramedWindow::showEvent(event);
    // started_ keeps a later re-show from starting a second production.
    if (!started_) {
        started_ = true;
        // Deferring to the event loop lets the window appear and exec() begin before the job
        // starts.
        QTimer::singleShot(0, this, &ProductionWindow::start);
    }
}

void ProductionWindow::start() {
    stop_->setEnabled(true);
    // stop_ becomes the default button, so Enter during a production asks to stop.
    stop_->setDefault(true);
    logTimer_.start();
    runner_.start(context_.document.album(),
                  ProductionJob(context_.catalogue, context_.paths, request_, &log_));
}

void ProductionWindow::showProgress(int position, int maximum, const QString& text) {
    if (text != stage_) {
        stage_ = text;
        stageText_->setText(text);
    }
    if (maximum <= 0) { // a stage before the frames
        general_->setRange(0, kStages);
        // Each stage report advances the general bar by one, capped at kStages: a fourth report
        // still shows 3 of 3.
        general_->setValue(std::min(++stages_, kStages));
        return;
    }
    // When the maximum changes, as on the first frame report (the bar's maximum starts at 0), the
    // frames range is set and the general bar switches to counting hundreds.
    if (frames_->maximum() != maximum) {
        frames_->setRange(0, maximum);
        general_->setRange(0, kGeneralFrames);
    }
    frames_->setValue(position);
    // The general bar wraps every hundred frames: position 250 shows 50.
    general_->setValue(position % kGeneralFrames);
    showTimeLeft(position, maximum);
}

void ProductionWindow::showTimeLeft(int position, int maximum) {
    // The first frame report only starts the clock and remembers its position; the pace is
    // measured from there.
    if (!framesClock_.isValid()) {
        framesClock_.start();
        firstFrame_ = position;
        return;
    }
    const qint64 elapsed = framesClock_.elapsed();
    const int done = position - firstFrame_;
    // There is no estimate before kTimeLeftAfter ms, or before any frame has been made since the
    // clock started, which also keeps done from being zero in the division.
    if (elapsed < kTimeLeftAfter || done <= 0)
        return;
    // Once a second is enough for a clock of seconds.
    if (elapsed - timeLeftShown_ < 1000)
        return;
    // timeLeftShown_ starts at -1000, so the first eligible report passes the once-a-second check.
    timeLeftShown_ = elapsed;
    // The elapsed time is scaled by remaining over done frames. For example, 6000 ms for 300
    // frames with 600 left gives 12000 ms, and rounding up shows 12 seconds; 12001 ms would show
    // 13.
    const qint64 left = elapsed * (maximum - position) / done;
    timeLeft_->setText(QStringLiteral("剩余时间 %1").arg(SecondsToClock((left + 999) / 1000)));
}

void ProductionWindow::readLog() {
    const QStringList lines = log_.linesAfter(logShown_);
    // The marker moves to log_.appended() so the next poll asks only for lines after these.
    logShown_ = log_.appended();
    for (const QString& line : lines)
        addLogLine(line);
}

void ProductionWindow::addLogLine(const QString& line) {
    // The list keeps at most kLogLines by dropping the oldest line; takeItem hands the item back,
    // so it is deleted here.
    if (logList_->count() >= kLogLines)
        delete logList_->takeItem(0);
    logList_->addItem(line);
    logList_->scrollToBottom();
}

void ProductionWindow::stop() {
    // Stop requests only go to a running job. The button is disabled so one click sends one
    // request, and the result arrives through finished().
    if (!runner_.isRunning())
        return;
    stop_->setEnabled(false);
    stageText_->setText(QStringLiteral("正在停止…"));
    runner_.requestStop();
}

void ProductionWindow::openFolder() {
    openFolder_(QFileInfo(request_.outputPath).absolutePath());
}

void ProductionWindow::finished(const JobOutcome& outcome) {
    // The timer stops and the log is read once more, so the job's last lines come before the
    // outcome's messages.
    logTimer_.stop();
    readLog();
    for (const QString& message : outcome.messages)
        addLogLine(message);
    switch (outcome.status) {
    case JobOutcome::Status::Done: {
        end_ = End::Completed;
        frames_->setValue(frames_->maximum());
        timeLeft_->clear();
        // The last message names the video; the ones before it are warnings the user should read.
        const QStringList warnings = outcome.messages.mid(0, outcome.messages.size() - 1);
        if (!warnings.isEmpty())
            ShowMessage(this, warnings.join(u'\n'));
        break;
    }
    // A stop still reaches the folder check and accept() below, so the window closes.
    case JobOutcome::Status::Stopped:
        end_ = End::Stopped;
        break;
    case JobOutcome::Status::Failed:
    // Failures keep the window open. "停止制作" is rewired from stop to reject, and the frame's close
    // button, which did nothing during the run, now rejects as well.
    case JobOutcome::Status::NeedsAnswer: {
        end_ = End::Failed;
        stageText_->setText(QStringLiteral("相册制作没有完成。"));
        timeLeft_->clear();
        ShowMessage(this, outcome.messages.join(u'\n'), outcome.caption);
        stop_->setText(QStringLiteral("关  闭"));
        stop_->setEnabled(true);
        disconnect(stop_, &QPushButton::clicked, this, &ProductionWindow::stop);
        connect(stop_, &QPushButton::clicked, this, &ProductionWindow::reject);
        setCloseAction([this] { reject(); });
        return;
    }
    }
    if (openWhenDone_->isChecked())
        openFolder();
    accept();
}

} // namespace lumiset::ui
