/*
 * Checks the message box that ShowMessage and ShowError open, using a ModalDriver. The driver is
 * created before each call because the call only returns once the box is dismissed. Its action
 * reads what the box shows through look and then dismisses it. One parameterised suite repeats
 * this check for four ways of dismissing the box. Another suite builds a MessageBox directly with
 * long texts and checks that it wraps, grows or scrolls rather than cutting the text off.
 */
#include "ui/dialogs/MessageBox.h"

#include "core/Error.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/UiEvents.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// What a test reads from a shown modal window: its object name, its title, the text of its message
// label and its size.
struct Seen {
    QString form, caption, message;
    QSize size;
};

// Reads the window while it is still open. If no label has that object name, an empty text is
// recorded, so the test shows a failed comparison rather than a null dereference.
Seen look(QWidget* modal) {
    auto* label = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
    return {modal->objectName(), modal->windowTitle(), label ? label->text() : QString(), modal->size()};
}

// How a user dismisses a message box.
void dismiss(QWidget* modal, const std::string& how) {
    // Each way either clicks the child widget of that object name or sends the key to the window
    // itself. An unknown way records a failure and leaves the window open, and the driver closes
    // it once its time limit runs out.
    if (how == "Button2")
        ClickWidget(modal->findChild<QPushButton*>(QStringLiteral("Button2")));
    else if (how == "Label_guanbi")
        ClickWidget(modal->findChild<QWidget*>(QStringLiteral("Label_guanbi")));
    else if (how == "Escape")
        PressKey(modal, Qt::Key_Escape);
    else if (how == "Return")
        PressKey(modal, Qt::Key_Return);
    else
        ADD_FAILURE() << "unknown way " << how;
}

} // namespace

// The parameter is the name of a way to dismiss the box, as dismiss understands it.
class MessageBoxClosing : public ::testing::TestWithParam<std::string> {};

TEST_P(MessageBoxClosing, ShowsTheMessageAndReturnsOnceDismissed) {
    Seen seen;
    // The action runs while the box is the active modal widget, inside the nested event loop that
    // ShowMessage waits in.
    ModalDriver driver([&](QWidget* modal) {
        seen = look(modal);
        dismiss(modal, GetParam());
    });
    ShowMessage(nullptr, QStringLiteral("没有找到背景图片文件！"));

    // The single action ran, so the box was shown as a modal window and reached the driver.
    EXPECT_EQ(driver.acted(), 1);
    EXPECT_EQ(seen.form, QStringLiteral("TForm14"));
    EXPECT_EQ(seen.caption, QStringLiteral("提示"));
    EXPECT_EQ(seen.message, QStringLiteral("没有找到背景图片文件！"));
    EXPECT_EQ(seen.size, QSize(584, 171));
}

// The third argument builds the test names: the two widget names become OkButton and CloseLabel,
// and each key name gets Key appended, so Escape becomes EscapeKey.
INSTANTIATE_TEST_SUITE_P(Ways, MessageBoxClosing,
                         ::testing::Values("Button2", "Label_guanbi", "Escape", "Return"),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) {
                             return testInfo.param == "Button2"        ? std::string("OkButton")
                                    : testInfo.param == "Label_guanbi" ? std::string("CloseLabel")
                                                                       : testInfo.param + "Key";
                         });

// The two actions are used in order of showing: the box from the first ShowError call is read into
// plain, the box from the second into captioned.
TEST(MessageBox, AnErrorShowsUnderItsOwnCaption) {
    Seen plain, captioned;
    ModalDriver driver({[&](QWidget* modal) {
                            plain = look(modal);
                            dismiss(modal, "Button2");
                        },
                        [&](QWidget* modal) {
                            captioned = look(modal);
                            dismiss(modal, "Button2");
                        }});
    // An Error built with a message alone gets the same caption as ShowMessage. The second
    // argument of the next Error is expected as the window title.
    ShowError(nullptr, Error(QStringLiteral("不是 Lumiset 相册文件")));
    ShowError(nullptr, Error(QStringLiteral("没有选中组合模板！"), QStringLiteral("组合模板")));

    EXPECT_EQ(plain.caption, QStringLiteral("提示"));
    EXPECT_EQ(plain.message, QStringLiteral("不是 Lumiset 相册文件"));
    EXPECT_EQ(captioned.caption, QStringLiteral("组合模板"));
    EXPECT_EQ(captioned.message, QStringLiteral("没有选中组合模板！"));
}

// --- long messages wrap and the window grows; nothing is cut off

struct LongMessageCase {
    const char* name;
    QString text;
    bool grows;   // more lines than the window's usual height holds
    bool scrolls; // too long for the screen: the message scrolls in a window of most of its height
};

class LongMessages : public ::testing::TestWithParam<LongMessageCase> {};

TEST_P(LongMessages, WrapInsideTheWindowInsteadOfBeingCut) {
    // Built and shown directly, without ShowMessage, so nothing is modal and no driver is needed.
    MessageBox box;
    box.setMessage(GetParam().text);
    box.show();
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
    auto* scroll = box.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);

    EXPECT_EQ(box.width(), 584);
    // The height stays at 171 unless the case expects the window to grow.
    EXPECT_EQ(box.height() > 171, GetParam().grows);
    // The label is as high as its wrapped text needs at the width it has.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // Its text fits that width: at least as many lines as the text is wide.
    const int lineHeight = label->fontMetrics().height();
    // Lower bound on the wrapped lines. Each paragraph needs its pixel width divided by the label
    // width, rounded up, and at least one line. For example, a 1000-pixel paragraph in a 400-pixel
    // label counts as 3 lines.
    int lines = 0;
    for (const QString& paragraph : GetParam().text.split(u'\n'))
        lines += qMax(1, (label->fontMetrics().horizontalAdvance(paragraph) + label->width() - 1) /
                             label->width());
    // The wrapped height may fall up to a tenth short of lines times line height. Three lines of
    // 20 pixels need at least 54.
    EXPECT_GE(label->heightForWidth(label->width()), lines * lineHeight * 9 / 10);
    // The buttons stay inside the window, below the text.
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("Button2"));
    EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
    // The button's top edge must lie below the last pixel row of the scroll area, so the text
    // never overlaps the buttons.
    EXPECT_GT(ok->mapTo(&box, QPoint(0, 0)).y(),
              scroll->mapTo(&box, QPoint(0, 0)).y() + scroll->height() - 1);

    // A vertical scroll range above zero means the text did not fit the window. Only
    // MoreThanAScreen expects this, and then the window must still fit the screen's available
    // height.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, GetParam().scrolls);
    if (GetParam().scrolls) {
        EXPECT_LE(box.height(), box.screen()->availableGeometry().height());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongMessages,
    ::testing::Values(
        LongMessageCase{
            "Sentences",
            QStringLiteral("照片文件读取失败, 请检查照片文件是否存在, 以及照片所在的文件夹是否可以读取。") +
                QStringLiteral("相册中的其他照片没有改变, 可以继续添加模板和音乐, 然后再重新导入这张照片。"),
            false, false},
        LongMessageCase{
            "PathWithoutSpaces",
            QStringLiteral("无法删除文件: /home/user/.cache/lumiset/korvel/wj_0_or_2/wjj_00_j_y/"
                           "averyveryverylongfilenamewithoutanyspacesatallthatgoesonandonandonandonforever"
                           "andeverandeverandever.rar"),
            false, false},
        LongMessageCase{"Lines", QStringLiteral("相册文件已损坏:\n第一行\n第二行\n第三行\n第四行"), true,
                        false},
        LongMessageCase{"MoreThanAScreen", QStringLiteral("这是很长的一行错误信息。\n").repeated(80), true,
                        true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
