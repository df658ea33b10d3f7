// The production window (TForm25, "制作<type>相册"): runs the production on the job runner while the
// program stays responsive. The frames bar counts the album's frames, the general bar each stage and then
// the frames in hundreds; beside them the stage and, once a few seconds of frames have passed, the time
// left. The log (lstProgress) shows the conversion's lines. "停止制作" stops within a second and leaves
// no file; an error shows in the log and in a message box, after which the window may be closed.
// Completion and a stop close the window, opening the output folder when "完成后打开保存文件夹" is ticked.
#pragma once

#include "application/ProductionLaunch.h"
#include "application/WindowContext.h"
#include "core/JobRunner.h"
#include "ui/kit/FramedWindow.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lumiset::ui {

class ProductionWindow : public FramedWindow {
    Q_OBJECT
public:
    enum class End { Running, Completed, Stopped, Failed };
    using FolderOpener = std::function<void(const QString& folder)>;

    ProductionWindow(WindowContext context, ProductionRequest request, const QString& albumName,
                     QWidget* parent = nullptr);
    ~ProductionWindow() override;

    // Opens the output folder (by default in the desktop's file manager); tests replace it.
    void setFolderOpener(FolderOpener opener);

    End end() const { return end_; }
    // Whether the computer should be shut down now: the production completed with "完成后自动关机" ticked.
    bool shutdownWanted() const;
    const ProductionRequest& request() const { return request_; }

    // Lines the log shows at most.
    static constexpr int kLogLines = 32000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void showProgress(int position, int maximum, const QString& text);
    void showTimeLeft(int position, int maximum);
    void readLog();
    void addLogLine(const QString& line);
    void finished(const JobOutcome& outcome);
    void stop();
    void openFolder();

    WindowContext context_;
    ProductionRequest request_;
    ProductionLog log_;
    qint64 logShown_ = 0;
    JobRunner runner_;
    QTimer logTimer_;
    FolderOpener openFolder_;
    End end_ = End::Running;
    bool started_ = false;
    int stages_ = 0;
    QString stage_;
    QElapsedTimer framesClock_; // since the first frame was reported
    int firstFrame_ = 0;
    qint64 timeLeftShown_ = -1000; // when the time left was last shown, on framesClock_

    QProgressBar* frames_;
    QProgressBar* general_;
    QLabel* stageText_;
    QLabel* timeLeft_;
    QPushButton* stop_;
    QListWidget* logList_;
    QLineEdit* name_;
    QCheckBox* openWhenDone_;
    QCheckBox* shutDown_;
    QPushButton* openNow_;
};

} // namespace lumiset::ui
