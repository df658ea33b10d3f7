// The shutdown window ("自动关机"): after a production that was to end with a shutdown, a countdown of
// 30 seconds with "取消关机"; at 0 the computer is shut down through SystemShutdown. Where the system
// cannot be shut down from here the window says so instead of counting.
#pragma once

#include "ui/kit/FramedWindow.h"
#include "ui/production/SystemShutdown.h"

#include <QTimer>
#include <memory>

class QLabel;
class QPushButton;

namespace lumiset::ui {

class ShutdownWindow : public FramedWindow {
    Q_OBJECT
public:
    ShutdownWindow(std::shared_ptr<SystemShutdown> shutdown, QWidget* parent = nullptr, int seconds = 30);
    static void open(QWidget* parent, std::shared_ptr<SystemShutdown> shutdown);

    int secondsLeft() const { return left_; }
    bool isCounting() const { return timer_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void cancel();

    std::shared_ptr<SystemShutdown> shutdown_;
    int left_;
    QTimer timer_;
    QLabel* message_;
    QLabel* seconds_;
    QPushButton* cancel_;
};

} // namespace lumiset::ui
