/*
 * Lets the user pick a SyncMode through a ChoiceGroup and writes the pick into the session's
 * production state when the window closes. The constructor seeds value_ from
 * session.production.sync. Every choice in the group goes through setValue. The button and the
 * frame's close action both end in keepAndClose, so each way out stores value_ and accepts. open
 * builds the window on the stack and runs exec, so it returns only after the window is closed.
 */
#include "ui/production/SyncWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiset::ui {

SyncWindow::SyncWindow(Session& session, QWidget* parent)
    : FramedWindow(parent), session_(session), value_(session.production.sync) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("同步效果"));
    resize(380, heightForBody(170));

    group_ = std::make_unique<ChoiceGroup<SyncMode>>(QStringLiteral("同步"), SyncModeChoices(), body(),
                                                     [this](SyncMode sync) { setValue(sync); });
    auto* close = new QPushButton(QStringLiteral("确  定"), body());
    close->setObjectName(QStringLiteral("Button1"));
    close->setDefault(true);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(22, 14, 22, 14);
    layout->addWidget(group_->box(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &SyncWindow::keepAndClose);
    // The frame's close button keeps the choice too, instead of discarding it.
    setCloseAction([this] { keepAndClose(); });
    // Called once group_ exists, so the group shows the session's current mode on opening.
    setValue(value_);
}

void SyncWindow::setValue(SyncMode sync) {
    value_ = sync;
    group_->show(sync);
}

void SyncWindow::keepAndClose() {
    // The only place the session changes; setValue alone touches only the window.
    session_.production.sync = value_;
    accept();
}

void SyncWindow::open(QWidget* parent, Session& session) {
    SyncWindow window(session, parent);
    window.exec();
}

} // namespace lumiset::ui
