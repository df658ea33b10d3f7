/*
 * Checks the program's look after the theme is applied: the Chinese font family on the application
 * and on message-box widgets, a style sheet Qt parses without warnings, tooltip colours, title-bar
 * pictures that join without seams, a wrapping label that loses no text, and tree rows that keep
 * the themed height. Each test reads the result as Qt resolves it, through QFontInfo, grabbed
 * pixels or visual rects, rather than the values that were requested.
 */
#include "ui/kit/Theme.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/kit/WrappingLabel.h"

#include "core/Fonts.h"
#include "tests/ui/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

using namespace lumiset;
using namespace lumiset::ui;

TEST(Theme, ChineseTextIsInTheChineseFontEverywhere) {
    // QFontInfo reports the family Qt actually matched, so this fails if the requested family is
    // missing and Qt substitutes another.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), kChineseFontFamily);
    MessageBox box;
    for (const char* name : {"Label_xianshi_xiaoxi", "Label_xianshi_chuangkou_biaoti", "Button2"}) {
        auto* widget = box.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        // Polishing applies the style sheet, which can set a font, before the font is read.
        widget->ensurePolished();
        EXPECT_EQ(QFontInfo(widget->font()).family(), kChineseFontFamily) << name;
    }
    // Albums name "黑体", which Linux does not have.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("黑体"))).family(), kChineseFontFamily);
}

// Qt drops a whole style sheet it cannot parse, with only a warning: every styled widget must polish
// without one, and every colour name must be known.
TEST(Theme, StyleSheetIsWholeAndParses) {
    EXPECT_FALSE(Theme::styleSheet().contains(u'@'));

    // The handler must be a capture-less lambda to convert to QtMessageHandler, so the list it
    // fills is static; clearing it keeps warnings from an earlier run of this test in the same
    // process out of the result.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
                warnings.append(m);
        });
    qApp->setStyleSheet(Theme::styleSheet());
    QWidget window;
    // Each widget is a child of window and is deleted with it; polishing each type makes Qt parse
    // the sheet's rules for it.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             new QPushButton(&window), new QProgressBar(&window), new QSlider(Qt::Horizontal, &window),
             new QSlider(Qt::Vertical, &window), new QTreeView(&window), new QTableView(&window),
             new QLineEdit(&window), new QComboBox(&window), new QMenu(&window)})
        widget->ensurePolished();
    // Showing lays the window out and polishes anything not yet polished, catching warnings that
    // arise only then.
    window.show();
    // The previous handler goes back before the expectation, so a failure does not leave the
    // test's handler installed.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST(Theme, ToolTipsAreBlackOnYellow) {
    QPushButton anchor(QStringLiteral("确定"));
    anchor.show();
    QToolTip::showText(anchor.mapToGlobal(QPoint(5, 5)), QStringLiteral("鼠标双击预览模板效果。"), &anchor);
    QWidget* tip = nullptr;
    // Qt shows a tooltip in a top-level label named "qtooltip_label"; the last visible one found
    // is taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = w;
    ASSERT_NE(tip, nullptr);
    const QImage picture = tip->grab().toImage();
    // The pixel is sampled a few pixels in from the corner, so it reads the painted background.
    EXPECT_EQ(QColor(picture.pixel(3, 3)), colours::kToolTip);
    EXPECT_EQ(tip->palette().color(tip->foregroundRole()), QColor(Qt::black));
    // Hides the tip so it does not stay up over later tests.
    QToolTip::hideText();
}

TEST(Theme, TitleBarPiecesMatchAndTheCloseStatesDiffer) {
    const QPixmap left = Theme::picture(ThemePicture::TitleLeft);
    const QPixmap middle = Theme::picture(ThemePicture::TitleMiddle);
    const QPixmap right = Theme::picture(ThemePicture::TitleRight);
    for (const QPixmap& piece : {left, middle, right})
        EXPECT_EQ(piece.deviceIndependentSize().height(), Theme::kTitleBarHeight);
    EXPECT_EQ(Theme::picture(ThemePicture::BottomEdge).deviceIndependentSize().height(),
              Theme::kBottomEdgeHeight);
    // The middle stretches between the ends: its edge columns must match theirs, or seams show.
    const QImage l = left.toImage(), m = middle.toImage(), r = right.toImage();
    // Rows are walked over the middle image's height in device pixels, relying on the ends having
    // the same height, as checked above.
    for (int y = 0; y < m.height(); ++y) {
        EXPECT_EQ(l.pixel(l.width() - 1, y), m.pixel(0, y)) << y;
        EXPECT_EQ(r.pixel(0, y), m.pixel(m.width() - 1, y)) << y;
    }
    const QImage hovered = Theme::picture(ThemePicture::TitleRightHovered).toImage();
    const QImage pressed = Theme::picture(ThemePicture::TitleRightPressed).toImage();
    EXPECT_NE(r, hovered);
    EXPECT_NE(r, pressed);
    EXPECT_NE(hovered, pressed);
}

// --- the wrapping label never cuts text at its side

struct WrapCase {
    const char* name;
    QString text;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, EveryCharacterIsPaintedInsideTheLabel) {
    WrappingLabel label;
    QFont font = label.font();
    // A pixel size keeps the text the same size whatever the screen's resolution, so the 160-pixel
    // width wraps the same way on every machine.
    font.setPixelSize(14);
    label.setFont(font);
    label.setText(GetParam().text);
    const int width = 160;
    label.resize(width, label.heightForWidth(width));

    // Painted at its width and again much wider: the wide one's ink must all appear in the narrow one,
    // however it is wrapped; a cut line loses ink.
    auto ink = [](const QImage& image) {
        // Ink is summed darkness: a white pixel adds 0 and a black one 255, so a cut-off glyph
        // lowers the total.
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    auto paint = [&](int w) {
        // Sizing to the height for that width gives every wrapped line room, so nothing is clipped
        // at the bottom.
        label.resize(w, label.heightForWidth(w));
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Without DrawWindowBackground the white fill stays as the background and only the glyphs
        // add ink.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // the text alone
        return image;
    };
    const qint64 narrow = ink(paint(width));
    // At 4000 pixels wide each text fits on its lines without wrapping, apart from the line breaks
    // it contains.
    const qint64 wide = ink(paint(4000));
    EXPECT_GT(wide, 0);
    // The 5% tolerance allows for antialiasing that differs when glyphs land at other positions
    // after wrapping.
    EXPECT_NEAR(double(narrow), double(wide), double(wide) * 0.05);
    // The height at 160 pixels must exceed one line, so each case really wraps instead of passing
    // by fitting on a single line.
    EXPECT_GT(label.heightForWidth(width), label.fontMetrics().height());
}

// The name generator uses each case's name field as the test's suffix, e.g.
// Texts/Wrapping.EveryCharacterIsPaintedInsideTheLabel/Chinese.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(
        WrapCase{"Chinese", QStringLiteral("请检查文件所在的文件夹是否可以读取, 然后再打开相册文件。")},
        WrapCase{"OneLongWord", QStringLiteral("averyveryverylongfilenamewithoutanyspaces.rar")},
        WrapCase{"Path", QStringLiteral("/home/user/.cache/lumiset/korvel/wj_0_or_2/wjj_00_j_y")},
        WrapCase{"Lines", QStringLiteral("第一行\n第二行是一行比较长的文字\n第三行")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A list filled and given a current row before its window shows still gets the theme's row height.
TEST(Theme, ListsFilledBeforeShowingGetTheThemesRows) {
    QStandardItemModel model(0, 2);
    for (const char* name : {"甜蜜蜜", "小城故事"})
        model.appendRow(
            {new QStandardItem(QString::fromUtf8(name)), new QStandardItem(QStringLiteral("03:32"))});
    QWidget window;
    auto* list = new QTreeView;
    list->setModel(&model);
    (new QVBoxLayout(&window))->addWidget(list);
    // Setting the current row before the window shows is the situation under test.
    list->setCurrentIndex(model.index(1, 0));
    window.show();
    // Waits until the view has laid out row 1, then processes events still queued so any pending
    // relayout finishes first.
    ASSERT_TRUE(lumiset::test::WaitFor([&] { return list->visualRect(model.index(1, 0)).isValid(); }));
    QApplication::processEvents();

    const int themed = list->sizeHintForRow(0);
    EXPECT_GT(themed, list->fontMetrics().height() + 4); // the padding of the style sheet
    // Row 1, the current row, must be as tall as the themed hint for row 0.
    EXPECT_EQ(list->visualRect(model.index(1, 0)).height(), themed);
}
