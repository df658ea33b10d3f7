/*
 * Lays out a message box's body: a centred, word-wrapping label in a scroll area above a row of
 * buttons held between two stretches. Subclasses add buttons with addButton and set the text with
 * setMessage. Each text change and each programmatic show measures the wrapped text again. The
 * window keeps at least its given size and grows to fit, capped at a share of the primary screen's
 * height, past which the scroll area scrolls.
 */
#include "ui/dialogs/MessageFrame.h"

#include "ui/kit/Theme.h"
#include "ui/kit/WrappingLabel.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace lumiset::ui {

namespace {

constexpr int kSideMargin = 24;
constexpr int kTopMargin = 18;
constexpr int kBottomMargin = 14;
constexpr int kButtonSpacing = 18;
// Cap on the window's height as a share of the available screen height: a 1040-pixel free area
// allows 884 pixels.
constexpr double kMostOfTheScreen = 0.85;

} // namespace

MessageFrame::MessageFrame(QWidget* parent, QSize size, int bottomSpace)
    : FramedWindow(parent), size_(size), layout_(new QVBoxLayout(body())), scroll_(new QScrollArea(body())),
      message_(new WrappingLabel), buttons_(new QHBoxLayout) {
    message_->setObjectName(QStringLiteral("Label_xianshi_xiaoxi"));
    message_->setAlignment(Qt::AlignCenter);
    QFont font = message_->font();
    font.setPixelSize(Theme::kMessagePixelSize);
    message_->setFont(font);
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    message_->setPalette(palette);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(message_);
    scroll_->viewport()->setAutoFillBackground(false);
    message_->setAutoFillBackground(false);

    // The extra bottom space is added to the normal margin, so the buttons sit above it rather
    // than over it.
    layout_->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kBottomMargin + bottomSpace);
    layout_->setSpacing(kTopMargin);
    layout_->addWidget(scroll_, 1);
    buttons_->setSpacing(kButtonSpacing);
    buttons_->addStretch(1);
    // The two stretches centre the buttons between them.
    buttons_->addStretch(1);
    layout_->addLayout(buttons_);
    resize(size_);
}

QPushButton* MessageFrame::addButton(const char* objectName, const QString& text) {
    auto* button = new QPushButton(text, body());
    button->setObjectName(QLatin1String(objectName));
    button->setMinimumWidth(88);
    // Inserted before the last stretch, so buttons appear left to right in the order they are
    // added.
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

void MessageFrame::setMessage(const QString& text) {
    message_->setText(text);
    fitHeight();
}

QString MessageFrame::message() const {
    return message_->text();
}

void MessageFrame::showEvent(QShowEvent* event) {
    // The style sheet may change fonts when the window is first polished: measure again before showing.
    fitHeight();
    FramedWindow::showEvent(event);
}

void MessageFrame::fitHeight() {
    // Polishing first applies the style sheet, so the font measured below is the one that will be
    // shown.
    ensurePolished();
    const QMargins margins = layout_->contentsMargins();
    // The 2 is the one-pixel strip the frame leaves at each side of the body: with a width of 400
    // and side margins of 24, the label wraps at 350.
    const int textWidth = size_.width() - 2 - margins.left() - margins.right();
    const int rest = margins.top() + margins.bottom() + layout_->spacing() + buttons_->sizeHint().height();
    const int wanted = heightForBody(rest + message_->heightForWidth(textWidth));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, no cap applies.
    const int limit = screen ? int(screen->availableGeometry().height() * kMostOfTheScreen) : wanted;
    // Never smaller than the given height: a one-line message keeps size_.height(), while one
    // wanting 1200 pixels under an 884-pixel cap gets 884 and scrolls.
    resize(size_.width(), qMax(size_.height(), qMin(wanted, limit)));
}

} // namespace lumiset::ui
