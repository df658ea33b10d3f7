/*
 * Paints the title-bar and bottom-edge pieces of the window chrome with QPainter into pixmaps for
 * a given device pixel ratio. PaintThemePicture looks up a piece's size in device-independent
 * pixels, makes a transparent pixmap that many times the ratio, and hands it to the ground, mark
 * and close-button painters. Every title piece is painted on the same ground, so the left end,
 * stretched middle and right end join without a seam.
 */
#include "ui/kit/ThemePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lumiset::ui {

namespace {

// The accent takes the bottom 2 of the 36 title rows, so the mark and the close button are centred
// in the 34 rows above it.
constexpr int kAccentHeight = 2; // the rose line under the title bar

// The title bar's ground: a dark-blue gradient with a faint highlight on top and the rose line below.
void paintTitleGround(QPainter& p, int width) {
    const int h = Theme::kTitleBarHeight;
    // The gradient runs over rows 0 to 33 only; the 1-pixel highlight is filled after it so it
    // lies on top of row 0.
    QLinearGradient ground(0, 0, 0, h - kAccentHeight);
    ground.setColorAt(0, colours::kNavyLight);
    ground.setColorAt(1, colours::kNavyDark);
    p.fillRect(QRect(0, 0, width, h - kAccentHeight), ground);
    p.fillRect(QRect(0, 0, width, 1), colours::kNavyLight.lighter(125));
    QLinearGradient accent(0, h - kAccentHeight, 0, h);
    accent.setColorAt(0, colours::kRoseLight);
    accent.setColorAt(1, colours::kRose);
    p.fillRect(QRect(0, h - kAccentHeight, width, kAccentHeight), accent);
}

// A small rose diamond: the program's mark at the start of every title bar.
void paintMark(QPainter& p) {
    // With the theme's sizes the centre is (24 / 2 + 1, 34 / 2) = (13, 17).
    const QPointF centre(Theme::kTitleLeftWidth / 2.0 + 1, (Theme::kTitleBarHeight - kAccentHeight) / 2.0);
    QPainterPath diamond;
    const qreal r = 5.5;
    diamond.moveTo(centre + QPointF(0, -r));
    diamond.lineTo(centre + QPointF(r, 0));
    diamond.lineTo(centre + QPointF(0, r));
    diamond.lineTo(centre + QPointF(-r, 0));
    diamond.closeSubpath();
    QLinearGradient fill(centre + QPointF(0, -r), centre + QPointF(0, r));
    fill.setColorAt(0, colours::kRoseLight);
    fill.setColorAt(1, colours::kRoseDark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(diamond);
    p.setBrush(colours::kTitleText);
    p.drawEllipse(centre, 1.6, 1.6);
}

// Each state is drawn into its own TitleRight picture, so hover and press only swap pixmaps.
enum class CloseState { Normal, Hovered, Pressed };

void paintCloseButton(QPainter& p, CloseState state) {
    const QRectF face(0, 0, Theme::kTitleRightWidth, Theme::kTitleBarHeight - kAccentHeight);
    QColor cross = colours::kTitleText.darker(115);
    // In the normal state no face is filled, so the title ground shows through and only the cross
    // is drawn, slightly darker than the title text.
    if (state != CloseState::Normal) {
        QLinearGradient fill(0, 0, 0, face.height());
        fill.setColorAt(0, state == CloseState::Hovered ? colours::kRoseLight : colours::kRoseDark);
        fill.setColorAt(1, state == CloseState::Hovered ? colours::kRose : colours::kRoseDark.darker(115));
        p.fillRect(face, fill);
        cross = Qt::white;
    }
    const qreal arm = 5;
    // The face is 46 by 34, centre (23, 17); pressed moves the cross to (23.5, 18) so the button
    // looks pushed in.
    const QPointF centre = face.center() + (state == CloseState::Pressed ? QPointF(0.5, 1) : QPointF(0, 0));
    p.setPen(QPen(cross, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void paintBottomEdge(QPainter& p, int width) {
    const int h = Theme::kBottomEdgeHeight;
    QLinearGradient ground(0, 0, 0, h);
    ground.setColorAt(0, colours::kNavy);
    ground.setColorAt(1, colours::kNavyDark);
    p.fillRect(QRect(0, 0, width, h), ground);
    p.fillRect(QRect(0, 0, width, 1), colours::kNavyLight);
}

QSize pictureSize(ThemePicture which) {
    switch (which) {
    case ThemePicture::TitleLeft:
        return {Theme::kTitleLeftWidth, Theme::kTitleBarHeight};
    case ThemePicture::TitleMiddle:
        // All painting here varies only with height, so every column of an 8-pixel piece is the
        // same and stretching it sideways changes nothing.
        return {8, Theme::kTitleBarHeight};
    case ThemePicture::TitleRight:
    case ThemePicture::TitleRightHovered:
    case ThemePicture::TitleRightPressed:
        return {Theme::kTitleRightWidth, Theme::kTitleBarHeight};
    case ThemePicture::BottomEdge:
        return {8, Theme::kBottomEdgeHeight};
    }
    // Reached only for a value outside the enum, which gets an empty size.
    return {};
}

} // namespace

QPixmap PaintThemePicture(ThemePicture which, qreal pixelRatio) {
    const QSize size = pictureSize(which);
    // QSize times qreal rounds each side, e.g. 46 by 36 at ratio 1.5 gives 69 by 54 device pixels;
    // setting the ratio lets the painters keep using device-independent coordinates.
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // Any pixel the painters do not cover stays transparent rather than holding uninitialised
    // data.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ThemePicture::TitleLeft:
        paintTitleGround(p, size.width());
        paintMark(p);
        break;
    case ThemePicture::TitleMiddle:
        paintTitleGround(p, size.width());
        break;
    case ThemePicture::TitleRight:
        paintTitleGround(p, size.width());
        paintCloseButton(p, CloseState::Normal);
        break;
    case ThemePicture::TitleRightHovered:
        paintTitleGround(p, size.width());
        paintCloseButton(p, CloseState::Hovered);
        break;
    case ThemePicture::TitleRightPressed:
        paintTitleGround(p, size.width());
        paintCloseButton(p, CloseState::Pressed);
        break;
    case ThemePicture::BottomEdge:
        paintBottomEdge(p, size.width());
        break;
    }
    return pixmap;
}

} // namespace lumiset::ui
