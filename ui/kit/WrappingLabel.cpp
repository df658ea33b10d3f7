/*
 * Measures and paints plain text with a QTextLayout at a given width, so heightForWidth, sizeHint
 * and paintEvent all break lines the same way through layOut. Newlines become line separators
 * before layout. sizeHint asks for the widest line, capped at kWidestHint. Painting shifts the
 * laid-out block down according to the vertical alignment flags.
 */
#include "ui/kit/WrappingLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

namespace lumiset::ui {

namespace {

constexpr int kWidestHint = 640; // the widest the label asks to be before it wraps

QString displayText(const QString& text) {
    QString shown = text;
    // CRLF goes first so that each \r\n becomes one break and no stray \r remains.
    shown.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    // QTextLayout breaks a line at a line separator inside one paragraph but not at a plain
    // newline.
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
}

} // namespace

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal WrappingLabel::layOut(QTextLayout& layout, qreal width) const {
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is floored at one pixel, so a label narrower than its margins still gets lines
        // instead of a zero or negative width.
        line.setLineWidth(qMax<qreal>(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int WrappingLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    QTextLayout layout(displayText(text()));
    const qreal height = layOut(layout, width - margins.left() - margins.right());
    // Rounded up so the last fraction of a pixel is not clipped: 41.2 pixels of text with 2-pixel
    // top and bottom margins gives 46.
    return int(std::ceil(height)) + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    int widest = 0;
    const QFontMetrics metrics(font());
    for (const QString& line : text().split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // For example, a widest line of 200 pixels asks for 201 plus the margins, while one of 900
    // pixels is capped at 640 and then wraps.
    const int width = qMin(widest + 1, kWidestHint) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// A few characters by one line: the real height comes from heightForWidth once the width is known
// (a scroll area would otherwise take the height of the narrowest width as the least it may give).
QSize WrappingLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.averageCharWidth() * 8 + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    QTextLayout layout(displayText(text()));
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    // Centre and bottom alignment only move the text down; when the text is taller than the area,
    // qMax keeps it at the top.
    if (alignment() & Qt::AlignVCenter)
        top += qMax<qreal>(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += qMax<qreal>(0, area.height() - height);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

} // namespace lumiset::ui
