/*
 * Checks a framed window's chrome and behaviour: a three-piece title bar and a bottom edge that
 * follow the window's size, with the body between them, a caption that elides when too long,
 * centring on show, close-button pictures driven by mouse events, close requests under three
 * close-action setups, and dragging by the title bar. Each test builds and shows its own window,
 * finds chrome labels by object name through chrome() and compares their pictures with the theme's
 * through shows(). The parameterised suites drive the same window through tables of steps,
 * triggers or grab points, with generated test names taken from each case.
 */
#include "ui/kit/FramedWindow.h"
#include "ui/kit/Theme.h"

#include "tests/ui/UiEvents.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Records a non-fatal failure naming the missing child but still returns the pointer, null
// included, so the caller sees the failure message before any use of it.
QLabel* chrome(const QWidget& window, const char* name) {
    auto* label = window.findChild<QLabel*>(QLatin1String(name));
    EXPECT_NE(label, nullptr) << name;
    return label;
}

// Compares as QImage because QPixmap has no value equality; the pixel contents must match the
// theme's picture exactly.
bool shows(const QLabel* label, ThemePicture picture) {
    return label->pixmap().toImage() == Theme::picture(picture).toImage();
}

} // namespace

// QRect::right() is left + width - 1, so a piece that starts at right() + 1 of the previous one
// leaves no gap; at 584 wide the right piece must end at x 583. The close label must lie exactly
// over the right piece, and the body must fill every row between the title pieces and the bottom
// edge. The 120 x 80 case checks the same layout on a very small window.
TEST(FramedWindow, TitleBarAndBottomEdgeFollowTheWindowSize) {
    for (const QSize size : {QSize(584, 171), QSize(1189, 695), QSize(120, 80)}) {
        // Tags every failure in this pass with the size, for example "584x171".
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        FramedWindow window;
        window.resize(size);
        window.show();

        const QRect left = chrome(window, "Image_zhujiemian_1")->geometry();
        const QRect middle = chrome(window, "Image_zhujiemian_2")->geometry();
        const QRect right = chrome(window, "Image_zhujiemian_3")->geometry();
        const QRect bottom = chrome(window, "Image_zuixiamian")->geometry();
        EXPECT_EQ(left.topLeft(), QPoint(0, 0));
        EXPECT_EQ(middle.left(), left.right() + 1);
        EXPECT_EQ(right.left(), middle.right() + 1);
        EXPECT_EQ(right.right(), size.width() - 1);
        EXPECT_EQ(middle.height(), left.height());
        EXPECT_EQ(bottom,
                  QRect(0, size.height() - Theme::kBottomEdgeHeight, size.width(), Theme::kBottomEdgeHeight));
        EXPECT_EQ(chrome(window, "Label_guanbi")->geometry(), right);
        const QRect body = window.body()->geometry();
        EXPECT_EQ(body.top(), left.bottom() + 1);
        EXPECT_EQ(body.bottom(), bottom.top() - 1);
    }
}

// A short caption is shown whole; a long one is cut to end in U+2026 (the horizontal ellipsis) so
// that it fits the label's width, must not reach past the start of the right title piece, and
// keeps the full text in the tooltip.
TEST(FramedWindow, TitleShowsTheCaptionAndEndsALongOneInAnEllipsis) {
    FramedWindow window;
    window.resize(300, 120);
    window.setWindowTitle(QStringLiteral("背景图片"));
    window.show();
    QLabel* title = chrome(window, "Label_xianshi_chuangkou_biaoti");
    EXPECT_EQ(title->text(), QStringLiteral("背景图片"));

    const QString longTitle =
        QStringLiteral("这是一个非常非常长的窗口标题, 长得放不进标题栏里面, 只好省略后面的部分");
    window.setWindowTitle(longTitle);
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026)));
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
    EXPECT_LE(title->geometry().right(), chrome(window, "Image_zhujiemian_3")->x());
    EXPECT_EQ(title->toolTip(), longTitle);
}

// The window is moved to the origin first, so a centred result can only come from show().
// QRect::center() uses integer division, which is why one pixel of difference is allowed.
TEST(FramedWindow, ShowsCentredOnTheScreen) {
    FramedWindow window;
    window.resize(400, 200);
    window.move(0, 0);
    window.show();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 1);
}

// --- the close button's pictures, step by step

struct ClosePicturesCase {
    const char* name;
    // Step words sent in order; each must be one of the words the test understands.
    std::vector<const char*> steps;
    // The picture the right title piece must show after the last step.
    ThemePicture shown;
    int closes; // how often the close action ran
};

class ClosePictures : public ::testing::TestWithParam<ClosePicturesCase> {};

// The picture is checked on the right title piece, not on the close label, because the close label
// lies over that piece. The outside point (-30, 60) is in the close label's coordinates, so it is
// left of the label and off it. The window must start with the plain picture before any step is
// sent.
TEST_P(ClosePictures, FollowTheMouseLikeAButton) {
    FramedWindow window;
    window.resize(400, 200);
    int closes = 0;
    window.setCloseAction([&] { ++closes; });
    window.show();
    QLabel* close = chrome(window, "Label_guanbi");
    QLabel* picture = chrome(window, "Image_zhujiemian_3");
    const QPoint inside = close->rect().center();
    const QPoint outside(-30, 60);
    ASSERT_TRUE(shows(picture, ThemePicture::TitleRight));

    // An unknown word stops the test at once, since FAIL() returns from the test body.
    for (const std::string step : GetParam().steps) {
        if (step == "enter")
            SendEnter(close);
        else if (step == "leave")
            SendLeave(close);
        else if (step == "press")
            SendMouse(close, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        else if (step == "move out")
            SendMouse(close, QEvent::MouseMove, outside, Qt::LeftButton);
        else if (step == "move in")
            SendMouse(close, QEvent::MouseMove, inside, Qt::LeftButton);
        else if (step == "release")
            SendMouse(close, QEvent::MouseButtonRelease, inside, Qt::NoButton);
        else if (step == "release outside")
            SendMouse(close, QEvent::MouseButtonRelease, outside, Qt::NoButton);
        else
            FAIL() << "unknown step " << step;
    }

    EXPECT_TRUE(shows(picture, GetParam().shown));
    EXPECT_EQ(closes, GetParam().closes);
}

// Pressing shows the pressed picture; releasing over the button runs the close action once and
// returns to the hovered picture. Dragging off drops to the plain picture and dragging back
// restores the pressed one, while a release off the button runs nothing. Two full clicks run the
// action twice, and the final leave restores the plain picture.
INSTANTIATE_TEST_SUITE_P(
    Steps, ClosePictures,
    ::testing::Values(
        ClosePicturesCase{"Hovered", {"enter"}, ThemePicture::TitleRightHovered, 0},
        ClosePicturesCase{"Left", {"enter", "leave"}, ThemePicture::TitleRight, 0},
        ClosePicturesCase{"Pressed", {"enter", "press"}, ThemePicture::TitleRightPressed, 0},
        ClosePicturesCase{"Released", {"enter", "press", "release"}, ThemePicture::TitleRightHovered, 1},
        ClosePicturesCase{"DraggedOff", {"enter", "press", "move out"}, ThemePicture::TitleRight, 0},
        ClosePicturesCase{
            "DraggedBack", {"enter", "press", "move out", "move in"}, ThemePicture::TitleRightPressed, 0},
        ClosePicturesCase{
            "ReleasedOff", {"enter", "press", "move out", "release outside"}, ThemePicture::TitleRight, 0},
        ClosePicturesCase{"TwoClicks",
                          {"enter", "press", "release", "press", "release", "leave"},
                          ThemePicture::TitleRight,
                          2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- what closing does, whichever way the user asks

enum class CloseKind { Default, Own, PictureOnly };
// Default keeps the window's own close behaviour, Own installs a counting action, and PictureOnly
// installs an empty function.
enum class Trigger { CloseButton, Escape, WindowSystem };

class CloseRequests : public ::testing::TestWithParam<std::tuple<CloseKind, Trigger>> {};

// Each trigger is tried under each kind: only the default kind closes the window, with
// QDialog::Rejected as its result; an own action runs exactly once and keeps the window open, and
// an empty action keeps it open without running anything.
TEST_P(CloseRequests, RunTheWindowsCloseAction) {
    const auto [kind, trigger] = GetParam();
    FramedWindow window;
    window.resize(400, 200);
    int ownActions = 0;
    if (kind == CloseKind::Own)
        window.setCloseAction([&] { ++ownActions; });
    else if (kind == CloseKind::PictureOnly)
        window.setCloseAction({});
    window.show();

    switch (trigger) {
    case Trigger::CloseButton:
        ClickWidget(chrome(window, "Label_guanbi"));
        break;
    case Trigger::Escape:
        PressKey(&window, Qt::Key_Escape);
        break;
    case Trigger::WindowSystem:
        SendSystemClose(&window);
        break;
    }

    EXPECT_EQ(window.isVisible(), kind != CloseKind::Default);
    EXPECT_EQ(ownActions, kind == CloseKind::Own ? 1 : 0);
    if (kind == CloseKind::Default) {
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
}

// Indexes the arrays by the enums' underlying values, so each array must stay in its enum's order;
// (Own, Escape) gives "OwnCloseActionByEscapeKey".
std::string CloseRequestName(const ::testing::TestParamInfo<std::tuple<CloseKind, Trigger>>& testInfo) {
    const char* const kinds[] = {"DefaultWindow", "OwnCloseAction", "PictureOnlyWindow"};
    const char* const triggers[] = {"CloseButton", "EscapeKey", "WindowSystem"};
    return std::string(kinds[static_cast<int>(std::get<0>(testInfo.param))]) + "By" +
           triggers[static_cast<int>(std::get<1>(testInfo.param))];
}

// Combine gives all 3 x 3 = 9 pairs of kind and trigger.
INSTANTIATE_TEST_SUITE_P(
    All, CloseRequests,
    ::testing::Combine(::testing::Values(CloseKind::Default, CloseKind::Own, CloseKind::PictureOnly),
                       ::testing::Values(Trigger::CloseButton, Trigger::Escape, Trigger::WindowSystem)),
    CloseRequestName);

// A close() called from code hides the window even when its close action is empty, unlike the
// user's requests above.
TEST(FramedWindow, CloseCalledByCodeClosesEvenAPictureOnlyWindow) {
    FramedWindow window;
    window.setCloseAction({});
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// --- dragging by the title bar. Offscreen there is no window manager to move the window, so this is
// the path of moving it by hand.

struct DragCase {
    const char* name;
    // A point inside a 500 x 220 window, mapped to screen coordinates before the events are sent.
    QPoint grab; // in window coordinates
    // Whether the window must end one step away from where it started.
    bool moves;
};

class Dragging : public ::testing::TestWithParam<DragCase> {};

// The events go to whatever child lies under the grab point, as they would for a real mouse, or to
// the window itself when no child is there. The expected end is the start plus one step of (40,
// 25), or the start unchanged where the grab point must not drag. The final move after the release
// must not shift the window further.
TEST_P(Dragging, TheTitleBarMovesTheWindowAndNothingElseDoes) {
    FramedWindow window;
    window.resize(500, 220);
    window.setWindowTitle(QStringLiteral("移动窗口"));
    window.show();
    const QPoint start = window.pos();
    // The widget the mouse would reach there (the title text lets the mouse through to the bar).
    QWidget* target = window.childAt(GetParam().grab);
    if (!target)
        target = &window;
    const QPoint at = window.mapToGlobal(GetParam().grab);
    const QPoint step(40, 25);

    SendMouseAtScreen(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // A halfway point, so the window has to follow the mouse across more than one move.
    SendMouseAtScreen(target, QEvent::MouseMove, at + step / 2, Qt::LeftButton);
    SendMouseAtScreen(target, QEvent::MouseMove, at + step, Qt::LeftButton);
    SendMouseAtScreen(target, QEvent::MouseButtonRelease, at + step, Qt::NoButton);
    SendMouseAtScreen(target, QEvent::MouseMove, at + 2 * step, Qt::NoButton); // after the release: no move

    EXPECT_EQ(window.pos(), GetParam().moves ? start + step : start);
}

// The first three points lie in the title bar, the text included, and must drag; the close button
// near the right edge and a point in the body must not.
INSTANTIATE_TEST_SUITE_P(Places, Dragging,
                         ::testing::Values(DragCase{"TitleBarMiddle", {250, 12}, true},
                                           DragCase{"TitleText", {40, 18}, true},
                                           DragCase{"TitleBarLeftEnd", {6, 30}, true},
                                           DragCase{"CloseButton", {480, 18}, false},
                                           DragCase{"Body", {250, 120}, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });
