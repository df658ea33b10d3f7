/*
 * Draws a frameless dialog's own chrome: pictures for the title bar's left, middle and right parts
 * and the bottom edge, a title label, a transparent close label over the right part, and a body
 * for subclasses to fill. layOutChrome places all of these from the window's size. It runs again
 * on each resize, title or font change and programmatic show, which also centres the window. The
 * close label, a bare Escape and window-system close requests all run one replaceable close
 * action, which rejects by default. Dragging the left and middle pictures moves the window.
 */
#include "ui/kit/FramedWindow.h"

#include "ui/kit/Theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace lumiset::ui {

namespace {

// The title starts 4 pixels past the left picture.
constexpr int kTitleIndent = Theme::kTitleLeftWidth + 4;

QLabel* chromePicture(QWidget* window, const char* name, ThemePicture picture) {
    auto* label = new QLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(Theme::picture(picture));
    // Scaled so that the middle and bottom pictures stretch to whatever width they are given.
    label->setScaledContents(true);
    return label;
}

} // namespace

FramedWindow::FramedWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      left_(chromePicture(this, "Image_zhujiemian_1", ThemePicture::TitleLeft)),
      middle_(chromePicture(this, "Image_zhujiemian_2", ThemePicture::TitleMiddle)),
      right_(chromePicture(this, "Image_zhujiemian_3", ThemePicture::TitleRight)),
      bottom_(chromePicture(this, "Image_zuixiamian", ThemePicture::BottomEdge)), title_(new QLabel(this)),
      close_(new QLabel(this)), body_(new QWidget(this)), closeAction_([this] { reject(); }) {
    title_->setObjectName(QStringLiteral("Label_xianshi_chuangkou_biaoti"));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents); // the title bar under it drags
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(Theme::kMessagePixelSize);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, colours::kTitleText);
    title_->setPalette(titlePalette);

    close_->setObjectName(QStringLiteral("Label_guanbi"));
    close_->setToolTip(QStringLiteral("关闭"));
    // The close label's events go to the close button; the left and middle pictures' events drive
    // dragging. The right picture lies under the close label and needs no filter.
    close_->installEventFilter(this);
    left_->installEventFilter(this);
    middle_->installEventFilter(this);

    body_->setObjectName(QStringLiteral("FramedWindowBody"));
    // The default size is a 480-pixel-wide window with a 160-pixel body; subclasses resize
    // afterwards.
    resize(480, heightForBody(160));
}

void FramedWindow::setCloseAction(std::function<void()> action) {
    closeAction_ = std::move(action);
}

void FramedWindow::runCloseAction() {
    if (!closeAction_)
        return;
    // A copy runs, so the action may assign a new close action without destroying the function
    // object it is running in.
    const auto action = closeAction_; // the action may replace itself
    action();
}

int FramedWindow::heightForBody(int bodyHeight) {
    // Window height for a given body height: title bar, then body, then bottom edge.
    return Theme::kTitleBarHeight + bodyHeight + Theme::kBottomEdgeHeight;
}

void FramedWindow::layOutChrome() {
    const int w = width();
    const int h = height();
    const int titleHeight = Theme::kTitleBarHeight;
    left_->setGeometry(0, 0, Theme::kTitleLeftWidth, titleHeight);
    right_->setGeometry(w - Theme::kTitleRightWidth, 0, Theme::kTitleRightWidth, titleHeight);
    middle_->setGeometry(Theme::kTitleLeftWidth, 0,
                         qMax(0, w - Theme::kTitleLeftWidth - Theme::kTitleRightWidth), titleHeight);
    bottom_->setGeometry(0, h - Theme::kBottomEdgeHeight, w, Theme::kBottomEdgeHeight);
    // The close label covers the right picture exactly, so the picture's three looks show under
    // the area that takes the mouse.
    close_->setGeometry(right_->geometry());
    // The title ends 8 pixels before the right picture and gets no negative width in a narrow
    // window.
    title_->setGeometry(kTitleIndent, 0, qMax(0, right_->x() - kTitleIndent - 8), titleHeight - 2);
    // A title too long for the bar ends in "…"; the whole of it is the tool tip then.
    const QString elided = title_->fontMetrics().elidedText(windowTitle(), Qt::ElideRight, title_->width());
    title_->setText(elided);
    title_->setToolTip(elided == windowTitle() ? QString() : windowTitle());
    // Inset one pixel at each side so the navy side lines drawn in paintEvent stay visible.
    body_->setGeometry(1, titleHeight, qMax(0, w - 2), qMax(0, h - titleHeight - Theme::kBottomEdgeHeight));
    // Raised so the close label and the title stay above the pictures they overlap.
    close_->raise();
    title_->raise();
}

void FramedWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOutChrome();
}

void FramedWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
        layOutChrome();
}

void FramedWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows from the window system keep the window where it was; only shows from code
    // lay out and recentre.
    if (!event->spontaneous()) {
        layOutChrome();
        centreOnScreen();
    }
}

void FramedWindow::centreOnScreen() {
    // Centres on the screen of the parent's window, not over the parent itself, and on the primary
    // screen when there is no parent.
    QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool FramedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == close_)
        return closeButton_.handle(event, close_, right_, [this] { runCloseAction(); });
    if (watched == left_ || watched == middle_)
        return dragEvent(event);
    return QDialog::eventFilter(watched, event);
}

bool FramedWindow::dragEvent(QEvent* event) {
    return drag_.handle(this, event);
}

void FramedWindow::keyPressEvent(QKeyEvent* event) {
    // Only Escape without modifiers runs the close action.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        runCloseAction();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A close request of the window system (Alt+F4, a task bar) is the close button's; close() called by
// code closes as for any dialog.
void FramedWindow::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        QDialog::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open; the close action decides whether it closes.
    event->ignore();
    runCloseAction();
}

void FramedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int top = Theme::kTitleBarHeight;
    // The side lines run from just below the title bar to just above the bottom edge.
    const int bottom = height() - Theme::kBottomEdgeHeight - 1;
    painter.setPen(colours::kNavy);
    painter.drawLine(0, top, 0, bottom);
    painter.drawLine(width() - 1, top, width() - 1, bottom);
}

} // namespace lumiset::ui
