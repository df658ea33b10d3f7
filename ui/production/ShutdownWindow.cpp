/*
 * Counts down, then shuts the computer down through the SystemShutdown object. The first show
 * checks whether shutdown is possible and starts a one-second timer; each tick lowers left_ and
 * asks for the shutdown at zero. Cancelling, by the button or the frame's close button, stops the
 * timer and rejects. When shutdown is impossible or fails, the message explains why and the cancel
 * button is relabelled as a close button that still rejects.
 */
#include "ui/production/ShutdownWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiset::ui {

ShutdownWindow::ShutdownWindow(std::shared_ptr<SystemShutdown> shutdown, QWidget* parent, int seconds)
    : FramedWindow(parent), shutdown_(std::move(shutdown)), left_(seconds) {
    setObjectName(QStringLiteral("TForm_guanji"));
    setWindowTitle(QStringLiteral("自动关机"));
    resize(704, 231);

    message_ = new QLabel(QStringLiteral("请保存好电脑的相关软件、文件、资料，电脑30秒后自动关机。"), body());
    message_->setObjectName(QStringLiteral("Label_xianshi_xiaoxi"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    seconds_ = new QLabel(QString::number(seconds), body());
    seconds_->setObjectName(QStringLiteral("Label_miao"));
    seconds_->setAlignment(Qt::AlignCenter);
    QFont large = seconds_->font();
    // pointSizeF is -1 for a font sized in pixels, so such a font gets its pixel size tripled
    // instead.
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 3);
    else
        large.setPixelSize(large.pixelSize() * 3);
    large.setBold(true);
    seconds_->setFont(large);
    cancel_ = new QPushButton(QStringLiteral("取消关机"), body());
    cancel_->setObjectName(QStringLiteral("Button1"));
    cancel_->setDefault(true);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(22, 10, 22, 12);
    layout->addWidget(message_);
    layout->addWidget(seconds_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);

    timer_.setObjectName(QStringLiteral("Timer_guanji"));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ShutdownWindow::tick);
    connect(cancel_, &QPushButton::clicked, this, &ShutdownWindow::cancel);
    setCloseAction([this] { cancel(); });
}

void ShutdownWindow::showEvent(QShowEvent* event) {
    FramedWindow::showEvent(event);
    // A running timer means the window was already shown, so a re-show neither restarts the count
    // nor checks again.
    if (timer_.isActive())
        return;
    if (const auto reason = shutdown_->unavailable()) {
        message_->setText(QStringLiteral("本机无法自动关机。%1").arg(*reason));
        seconds_->hide();
        cancel_->setText(QStringLiteral("关  闭"));
        return;
    }
    timer_.start();
}

void ShutdownWindow::tick() {
    // The count is clamped at 0 so it cannot go below zero; starting from 30 seconds, the
    // thirtieth tick reaches 0.
    left_ = std::max(left_ - 1, 0);
    seconds_->setText(QString::number(left_));
    if (left_ > 0)
        return;
    timer_.stop();
    // A returned problem keeps the window open and shows its text; no problem accepts.
    if (const auto problem = shutdown_->shutDown()) {
        message_->setText(*problem);
        seconds_->hide();
        cancel_->setText(QStringLiteral("关  闭"));
        return;
    }
    accept();
}

void ShutdownWindow::cancel() {
    // The timer stops before reject, so no tick can request a shutdown after cancelling.
    timer_.stop();
    reject();
}

void ShutdownWindow::open(QWidget* parent, std::shared_ptr<SystemShutdown> shutdown) {
    ShutdownWindow window(std::move(shutdown), parent);
    window.exec();
}

} // namespace lumiset::ui
