/*
 * Tests the main window over a workspace built on an empty temporary data folder: paging through
 * nine-cell pages, selecting cells and fitting the shown photo, zooming, the messages that refuse
 * a command, window modes, the photo list, file commands and quitting, plus MainViewPictureSize on
 * its own. Commands are triggered by their caption through command(), while the windows they would
 * open are replaced through setWindowOpener and the file dialogs through setFileChooser. Modal
 * windows are answered by a ModalDriver wrapped in Answers, which records each modal's object name
 * and message before clicking the given button. State is read back from workspace.document (album,
 * undo, file path) and workspace.session (selection, view, playback).
 */
#include "ui/main_window/MainWindow.h"

#include "application/AppServices.h"
#include "core/Words.h"
#include "tests/support/TempTree.h"
#include "tests/support/TemplateFixture.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/PhotoRows.h"
#include "tests/ui/UiEvents.h"
#include "ui/kit/SelectionMark.h"
#include "ui/main_window/MainViewFit.h"
#include "ui/photos/PhotoTileList.h"

#include <QAction>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Message texts as the window shows them; the tests compare them character for character.
const QString kNoPhotos = QStringLiteral("没有添加照片文件！");
const QString kFirstPage = QStringLiteral("已经是第一页了！");
const QString kLastPage = QStringLiteral("已经是最后一页了！");
const QString kNoSelection = QStringLiteral("没有选中照片文件！");
const QString kPlaying = QStringLiteral("正在播放相册,点停止按钮后,再操作！");
const QString kLater = QStringLiteral("此功能将在后续版本中提供");

// Yields an empty string for a modal without a message label, so such a modal is still recorded.
QString MessageOf(QWidget* modal) {
    auto* label = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
    return label ? label->text() : QString();
}

// An ASSERT inside a void helper ends only the helper; the failure is still recorded against the
// running test.
void Click(QWidget* modal, const char* button) {
    auto* widget = modal->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(widget, nullptr) << button << " in " << modal->objectName().toStdString();
    ClickWidget(widget);
}

// Each modal window in turn is read and answered with its button `answers[i]`.
struct Answers {
    // Object name of each modal answered, in order.
    QStringList forms;
    // Message text of each modal answered, in order.
    QStringList messages;
    std::unique_ptr<ModalDriver> driver;
    // Builds one action per answer, in order. The actions capture this, so an Answers object must
    // stay where it was built while its driver can still act.
    explicit Answers(const QList<const char*>& answers) {
        QList<ModalDriver::Action> actions;
        for (const char* answer : answers)
            actions << [this, answer](QWidget* modal) {
                forms << modal->objectName();
                messages << MessageOf(modal);
                Click(modal, answer);
            };
        // The driver is built only after every action is in the list, so it holds the full
        // sequence.
        driver = std::make_unique<ModalDriver>(actions);
    }
};

// A workspace over an empty data folder and the main window over it, shown.
class MainWindowTest : public ::testing::Test {
protected:
    // Declared first because the workspace below takes its paths from it; members are initialised
    // in declaration order.
    TempTree tree;
    // Starts with an empty template catalogue; the one test that needs templates builds its own
    // workspace.
    AppServices workspace{DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue()};
    std::unique_ptr<MainWindow> window;

    // The window is built after the workspace it reads and shown, so visibility and geometry
    // checks mean something.
    void SetUp() override {
        window = std::make_unique<MainWindow>(workspace);
        window->show();
    }

    // `count` small landscape photos, named photo1, photo2, …, as one step.
    void addPhotos(int count) { AddPhotoRows(workspace.document, tree, count); }

    // Returns null when no child of that type and name exists.
    template <typename T = QWidget> T* child(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // Runs a command and returns the messages it showed (each answered with "确定").
    QStringList run(const QString& caption, int expectedMessages = 1) {
        // One "Button2" answer per expected message; with zero the driver has nothing to answer.
        Answers answers(QList<const char*>(expectedMessages, "Button2"));
        window->command(caption)->trigger();
        // Reports the caption when the number of modals answered differs from the count expected.
        EXPECT_EQ(answers.driver->acted(), expectedMessages) << caption.toStdString();
        return answers.messages;
    }
    bool pageDrawn() const {
        // True once the window reports it has finished drawing its page.
        return WaitFor([this] { return !window->isDrawingPage(); });
    }
};

struct PageCase {
    const char* name;
    int photos;
    // Every command but the last must finish without a message.
    QStringList commands; // all but the last run without a message
    // Zero-based index of the page the window ends on.
    int page;             // where it ends
    QString message;      // of the last command; empty for none
};

class PageCommands : public MainWindowTest, public ::testing::WithParamInterface<PageCase> {};

// Between commands the test waits for the page to be drawn, because a command rests while its page
// is being drawn. After the last command the same command must be enabled again once drawing ends.
TEST_P(PageCommands, MoveWithinThePhotosAndSayWhenAtTheLimit) {
    const PageCase& c = GetParam();
    addPhotos(c.photos);
    for (int i = 0; i + 1 < c.commands.size(); ++i) {
        EXPECT_TRUE(run(c.commands[i], 0).isEmpty());
        EXPECT_TRUE(pageDrawn()); // the command rests while its page is drawn
    }
    const QStringList messages = run(c.commands.last(), c.message.isEmpty() ? 0 : 1);
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(window->page(), c.page);
    EXPECT_TRUE(pageDrawn());
    EXPECT_TRUE(window->command(c.commands.last())->isEnabled()) << "enabled again once drawn";
}

// Pages hold nine photos: 9 photos make one page, 10 make two and 19 make three, so the last page
// of 19 is index 2. With no photos every page command reports kNoPhotos, and a move past either
// end reports the matching limit message.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, PageCommands,
    ::testing::Values(PageCase{"NoPhotosFirstPage", 0, {"第一页"}, 0, kNoPhotos},
                      PageCase{"NoPhotosNextPage", 0, {"下一页"}, 0, kNoPhotos},
                      PageCase{"NoPhotosLastPage", 0, {"末一页"}, 0, kNoPhotos},
                      PageCase{"OnePageFirstPage", 9, {"第一页"}, 0, kFirstPage},
                      PageCase{"OnePagePreviousPage", 9, {"上一页"}, 0, kFirstPage},
                      PageCase{"OnePageNextPage", 9, {"下一页"}, 0, kLastPage},
                      PageCase{"OnePageLastPage", 9, {"末一页"}, 0, kLastPage},
                      PageCase{"TwoPagesNextPage", 10, {"下一页"}, 1, {}},
                      PageCase{"TwoPagesLastPage", 10, {"末一页"}, 1, {}},
                      PageCase{"TwoPagesNextPageTwice", 10, {"下一页", "下一页"}, 1, kLastPage},
                      PageCase{"TwoPagesLastThenPreviousPage", 10, {"末一页", "上一页"}, 0, {}},
                      PageCase{"TwoPagesLastThenFirstPage", 10, {"末一页", "第一页"}, 0, {}},
                      PageCase{"TwoPagesNextThenLastPage", 10, {"下一页", "末一页"}, 1, kLastPage},
                      PageCase{"ThreePagesLastPage", 19, {"末一页"}, 2, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Ten photos leave only photo10 on page 1, in its first cell, with the ordinal "第10张" in its
// tooltip. Name labels use three-digit numbers, so cell 2 is "Label_mingcheng_002", and cells 2 to
// 9 must show neither picture nor name.
TEST_F(MainWindowTest, TheSecondPageOfTenPhotosShowsTheTenthInItsFirstCellAndNothingElse) {
    addPhotos(10);
    run(QStringLiteral("下一页"), 0);
    ASSERT_TRUE(pageDrawn());
    auto* first = child<QLabel>(QStringLiteral("Image1"));
    EXPECT_FALSE(first->pixmap().isNull());
    EXPECT_EQ(first->toolTip(), QStringLiteral("鼠标双击预览模板效果。    第10张, 照片名称: photo10"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label_mingcheng_001"))->text(), QStringLiteral("photo10"));
    for (int k = 2; k <= 9; ++k) {
        EXPECT_TRUE(child<QLabel>(QStringLiteral("Image%1").arg(k))->pixmap().isNull()) << k;
        EXPECT_TRUE(child<QLabel>(QStringLiteral("Label_mingcheng_%1").arg(k, 3, 10, QLatin1Char('0')))
                        ->text()
                        .isEmpty());
    }
}

// With 10 photos the window is on page 1; once the tenth is removed in one named step, only page 0
// is left and the window must move there.
TEST_F(MainWindowTest, DeletedPhotosLeaveAPageThatExists) {
    addPhotos(10);
    run(QStringLiteral("末一页"), 0);
    Album next = workspace.document.album();
    next.photos.removeRow(9);
    next.refreshDerived();
    workspace.document.apply(QStringLiteral("删除照片"), next);
    EXPECT_EQ(window->page(), 0);
}

// Clicking cell 2 selects row 1, since rows are zero-based.
TEST_F(MainWindowTest, ClickingACellSelectsItsPhotoAndShowsItFittedInTheView) {
    addPhotos(3);
    ASSERT_TRUE(pageDrawn());
    ClickWidget(child(QStringLiteral("Image2")));
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 1);
    auto* picture = child<QLabel>(QStringLiteral("Image_zhujiemian"));
    // 64 x 48 across the 794-pixel display; the full-screen setting does not limit the height.
    const QSize expected(794, 595);
    EXPECT_EQ(MainViewPictureSize(QSize(64, 48), QSize(794, 444), false), expected);
    EXPECT_TRUE(WaitFor([&] { return picture->size() == expected; }));
    // Centred in an 800 x 450 area: x = (800 - 794) / 2 = 3, and y = (450 - 595) / 2 = -72 with
    // integer division, so the picture reaches above the area.
    EXPECT_EQ(picture->pos(), QPoint((800 - 794) / 2, (450 - 595) / 2)) << "centred";
}

// Each zoom out narrows the display by 80 pixels and sets its height to width x 450 / 800: the
// first gives 714 x 401, the ninth 74 x 41. The tenth is refused with a message and restores 794 x
// 444; zooming in then adds 80, giving 874, and the default command returns to 794.
TEST_F(MainWindowTest, ZoomingOutNineTimesWorksTheTenthSaysSoAndRestoresTheDefault) {
    addPhotos(1);
    ASSERT_TRUE(pageDrawn());
    ClickWidget(child(QStringLiteral("Image1")));
    ASSERT_EQ(workspace.session.selectedPhotoRow(), 0);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_TRUE(run(QStringLiteral("缩小"), 0).isEmpty()) << i;
        EXPECT_EQ(workspace.session.view.displaySize.width(), 794 - 80 * i);
        EXPECT_EQ(workspace.session.view.displaySize.height(), (794 - 80 * i) * 450 / 800);
    }
    EXPECT_EQ(run(QStringLiteral("缩小")),
              QStringList{QStringLiteral("不能再缩小了,点[确定]按钮，照片大小恢复到默认大小！")});
    EXPECT_EQ(workspace.session.view.displaySize.width(), 794);
    EXPECT_EQ(workspace.session.view.displaySize.height(), 444);

    run(QStringLiteral("放大"), 0);
    EXPECT_EQ(workspace.session.view.displaySize.width(), 874);
    run(QStringLiteral("默认"), 0);
    EXPECT_EQ(workspace.session.view.displaySize.width(), 794);
}

// While the button is held the picture moves by the mouse's offset from the press, (130 - 100, 80
// - 100) = (30, -20); after the release further moves leave it where it is.
TEST_F(MainWindowTest, TheShownPhotoFollowsTheMouseWhileTheButtonIsHeld) {
    addPhotos(1);
    ASSERT_TRUE(pageDrawn());
    ClickWidget(child(QStringLiteral("Image1")));
    auto* picture = child<QLabel>(QStringLiteral("Image_zhujiemian"));
    ASSERT_TRUE(WaitFor([&] { return picture->width() == 794; }));
    const QPoint start = picture->pos();
    SendMouse(picture, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    SendMouse(picture, QEvent::MouseMove, QPoint(130, 80), Qt::LeftButton);
    EXPECT_EQ(picture->pos(), start + QPoint(30, -20));
    SendMouse(picture, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
    SendMouse(picture, QEvent::MouseMove, QPoint(150, 150), Qt::NoButton);
    EXPECT_EQ(picture->pos(), start + QPoint(30, -20)) << "released: it stays";
}

// The main window's bar moves the whole window by the same offset as the mouse, here (-40, 25).
TEST_F(MainWindowTest, TheTitleBarDragsTheWindow) {
    auto* bar = child(QStringLiteral("Image_zhong1"));
    const QPoint start = window->pos();
    const QPoint grab = bar->mapToGlobal(QPoint(50, 10));
    SendMouseAtScreen(bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    SendMouseAtScreen(bar, QEvent::MouseMove, grab + QPoint(-40, 25), Qt::LeftButton);
    SendMouseAtScreen(bar, QEvent::MouseButtonRelease, grab + QPoint(-40, 25), Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(-40, 25));
}

struct RefusalCase {
    const char* name;
    int photos;
    bool select;
    bool playing;
    const char* command;
    QString message;
};

class Refusals : public MainWindowTest, public ::testing::WithParamInterface<RefusalCase> {};

// The counting openers would show a command that went ahead anyway. A refused command must show
// exactly its one message, open nothing, stay on page 0 and leave the display width as it was.
// Playback is marked as playing straight on the session, without playing anything.
TEST_P(Refusals, SayWhyAndChangeNothing) {
    const RefusalCase& c = GetParam();
    addPhotos(c.photos);
    int opened = 0;
    window->setWindowOpener(CommandId::AddPhotos, [&] { ++opened; });
    window->setWindowOpener(CommandId::PhotoFiles, [&] { ++opened; });
    if (c.select)
        workspace.session.selectPhotoRow(0);
    if (c.playing)
        workspace.session.playback.playing = true;
    const int width = workspace.session.view.displaySize.width();
    EXPECT_EQ(run(QString::fromUtf8(c.command)), QStringList{c.message});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(window->page(), 0);
    EXPECT_EQ(workspace.session.view.displaySize.width(), width);
}

// With no photos the no-photos message wins over the no-selection one, as the zoom cases show.
// While playing, even a next page with 12 photos, which could otherwise move, is refused.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Refusals,
    ::testing::Values(RefusalCase{"ZoomInWithoutPhotos", 0, false, false, "放大", kNoPhotos},
                      RefusalCase{"ZoomOutWithoutPhotos", 0, false, false, "缩小", kNoPhotos},
                      RefusalCase{"ZoomInWithoutSelection", 3, false, false, "放大", kNoSelection},
                      RefusalCase{"ZoomDefaultWithoutSelection", 3, false, false, "默认", kNoSelection},
                      RefusalCase{"NextPageWhilePlaying", 12, true, true, "下一页", kPlaying},
                      RefusalCase{"ZoomInWhilePlaying", 3, true, true, "放大", kPlaying},
                      RefusalCase{"AddPhotosWhilePlaying", 3, true, true, "添加照片", kPlaying},
                      RefusalCase{"NewAlbumWhilePlaying", 3, true, true, "新建文件", kPlaying},
                      RefusalCase{"PreviewEffectsOnTheCells", 3, false, false, "预览效果",
                                  QStringLiteral("双击照片预览效果！")},
                      RefusalCase{"DeletePhotoWithoutPhotos", 0, false, false, "删除照片", kNoPhotos},
                      RefusalCase{"PhotoFilesWithoutPhotos", 0, false, false, "照片文件", kNoPhotos}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Template management refuses without photos with its own longer message and opens nothing.
TEST_F(MainWindowTest, TemplateManagementWithoutPhotosSaysWhatItNeeds) {
    int opened = 0;
    window->setWindowOpener(CommandId::ManageTemplates, [&] { ++opened; });
    EXPECT_EQ(run(QStringLiteral("模板管理")),
              QStringList{QStringLiteral("没有添加照片文件！使用模板管理功能,至少添加一张照片文件！")});
    EXPECT_EQ(opened, 0);
}

// With no opener set, the action and its button start disabled with kLater as their tooltip, and
// play is disabled too. After a photo is added and an opener set, the button is enabled, its
// tooltip is cleared and a click runs the opener once.
TEST_F(MainWindowTest, ACommandWithoutItsWindowIsDisabledAndSaysSoUntilItGetsOne) {
    QAction* action = window->command(QStringLiteral("插入视频"));
    auto* button = child<QPushButton>(QStringLiteral("Button_charu_shipin"));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), kLater);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), kLater);
    EXPECT_FALSE(window->command(QStringLiteral("播放"))->isEnabled());

    addPhotos(1);
    int opened = 0;
    window->setWindowOpener(CommandId::InsertVideo, [&] { ++opened; });
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().isEmpty());
    button->click();
    EXPECT_EQ(opened, 1);
}

// Row 10 on page 1 is selected before the add; once photos come in through the add window, the
// first page is shown and the selection is cleared to -1.
TEST_F(MainWindowTest, AddingPhotosThroughItsWindowShowsTheFirstPageWithoutASelection) {
    addPhotos(12);
    run(QStringLiteral("下一页"), 0);
    workspace.session.selectPhotoRow(10);
    window->setWindowOpener(CommandId::AddPhotos, [this] { addPhotos(1); });
    window->command(QStringLiteral("添加照片"))->trigger();
    EXPECT_EQ(window->page(), 0);
    EXPECT_EQ(workspace.session.selectedPhotoRow(), -1);
}

TEST(MainWindow, TheTotalClockCountsTheFramesOfCompleteTemplatesAndTheEnding) {
    TempTree tree;
    // Frame counts of the three templates t001, t002 and t003, in that order.
    const char* frames[] = {"1000", "500", "350"};
    for (int t = 0; t < 3; ++t) {
        TemplateSpec design;
        design.frames = QString::fromLatin1(frames[t]);
        // Three digits padded with zeros: t = 0 gives "t001".
        WriteTemplate(tree, QStringLiteral("t%1").arg(t + 1, 3, 10, QLatin1Char('0')), design);
    }
    // Unlike the fixture, the catalogue is built from the templates just written.
    const DataPaths paths(tree.path(), tree.file("work"));
    AppServices workspace(paths, TemplateCatalogue::build(paths));
    MainWindow window(workspace);
    auto* total = window.findChild<QLabel*>(QStringLiteral("Label_zongshijian"));
    Album next = workspace.document.album();
    auto addUsed = [&](int number, const QString& matching) {
        QStringList cells(UsedTemplateCol::Count);
        cells[UsedTemplateCol::TemplateNumber] = QString::number(number);
        cells[UsedTemplateCol::Matching] = matching;
        next.usedTemplates.appendRow(cells);
    };
    // Template numbers are zero-based here: 0 is t001 with 1000 frames and 2 is t003 with 350,
    // while 1 is not complete and is left out.
    addUsed(0, Words::Complete);
    addUsed(1, QStringLiteral("未完成"));
    addUsed(2, Words::Complete);
    addUsed(7, Words::Complete); // not in the catalogue: plays nothing
    // The four rows go in as one named step.
    workspace.document.apply(QStringLiteral("模板"), next);
    // 1000 + 350 + 150 frames at 25 a second: one minute.
    EXPECT_EQ(total->text(), QStringLiteral("00:01:00"));
    // Under music sync the music sets the length, which playback measures: the clock rests until then.
    workspace.session.production.sync = SyncMode::Music;
    // An empty opener is set so the sync command is enabled and can be triggered.
    window.setWindowOpener(CommandId::Sync, [] {});
    window.command(CommandId::Sync)->trigger();
    EXPECT_EQ(total->text(), QStringLiteral("00:00:00"));
}

struct ModeCase {
    const char* name;
    const char* from;
    const char* to;
};

class TitleBarDoubleClick : public MainWindowTest, public ::testing::WithParamInterface<ModeCase> {};

// The mode is applied before the double click on the title bar. Double clicking in the default
// mode goes to full screen; from any other mode, the enlarged one included, it returns to the
// default. The default window is 1189 x 695 with its cells shown; full screen covers the whole
// screen geometry and hides the cells.
TEST_P(TitleBarDoubleClick, SwitchesBetweenTheDefaultWindowAndFullScreen) {
    window->applyWindowMode(QString::fromLatin1(GetParam().from));
    SendMouse(child(QStringLiteral("Image_zhong1")), QEvent::MouseButtonDblClick, QPoint(20, 10),
              Qt::LeftButton);
    EXPECT_EQ(workspace.session.view.windowMode, QString::fromLatin1(GetParam().to));
    if (workspace.session.view.windowMode == QLatin1String("moren_chuangkou")) {
        EXPECT_EQ(window->size(), QSize(1189, 695));
        EXPECT_TRUE(child(QStringLiteral("Image1"))->isVisible());
    } else {
        EXPECT_EQ(window->geometry(), window->screen()->geometry());
        EXPECT_FALSE(child(QStringLiteral("Image1"))->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, TitleBarDoubleClick,
    ::testing::Values(ModeCase{"DefaultToFullScreen", "moren_chuangkou", "quanping_chuangkou"},
                      ModeCase{"FullScreenToDefault", "quanping_chuangkou", "moren_chuangkou"},
                      ModeCase{"EnlargedToDefault", "fangda_chuangkou", "moren_chuangkou"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The enlarge command shows the list in photoListArea with one row per photo, named by its file
// name ("photo2.jpg" in row 1). The window is the screen less a twentieth of its width and a tenth
// of its height, so 1920 x 1080 gives 1824 x 972. The test waits until every tile is drawn before
// clicking.
TEST_F(MainWindowTest, TheLargeModesShowThePhotoListInItsAreaWithATilePerPhoto) {
    addPhotos(3);
    auto* list = child<PhotoTileList>(QStringLiteral("ListView1"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    window->command(QStringLiteral("放大窗口"))->trigger();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->geometry(), window->photoListArea());
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("photo2.jpg"));
    EXPECT_TRUE(WaitFor([&] { return list->pendingTiles() == 0; }));
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->width(), screen.width() - screen.width() / 20);
    EXPECT_EQ(window->height(), screen.height() - screen.height() / 10);

    // A click on a tile shows its photo; a double click first opens the preview of its templates.
    QList<int> previewed;
    window->setTemplatePreviewOpener([&](int row) { previewed << row; });
    const QPoint tile = list->visualRect(list->model()->index(2, 0)).center();
    SendMouse(list->viewport(), QEvent::MouseButtonPress, tile, Qt::LeftButton);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, tile, Qt::NoButton);
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 2);
    // The double click must both open the preview for row 0 and select row 0.
    DoubleClickAt(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(previewed, QList<int>{0});
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 0);

    window->command(QStringLiteral("默认窗口"))->trigger();
    EXPECT_FALSE(list->isVisible());
}

// Which of the nine cells wear the selection mark, by their number (1-9).
QList<int> MarkedCells(const MainWindow& window) {
    QList<int> marked;
    for (int k = 1; k <= 9; ++k)
        if (HasSelectionMark(window.findChild<QWidget*>(QStringLiteral("Panel_zhaopian_%1").arg(k))))
            marked << k;
    return marked;
}

// Twelve photos fill page 0 and three cells of page 1. On page 1, row 10 sits in cell 2 (10 - 9 =
// 1, zero-based), so selecting it marks cell 2 there, and the mark goes away again on returning to
// page 0. Pressing cell 3 selects row 2 and marks it; pressing cell 5 moves the mark.
TEST_F(MainWindowTest, TheMarkFollowsTheSelectedPhotoAcrossCellsAndPages) {
    addPhotos(12);
    EXPECT_EQ(MarkedCells(*window), QList<int>{});
    SendMouse(child(QStringLiteral("Image3")), QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 2);
    EXPECT_EQ(MarkedCells(*window), QList<int>{3});
    SendMouse(child(QStringLiteral("Image5")), QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(MarkedCells(*window), QList<int>{5}) << "the mark moves; it is never on two cells";

    run(QStringLiteral("下一页"), 0); // the selected photo is not on this page
    EXPECT_EQ(MarkedCells(*window), QList<int>{});
    workspace.session.selectPhotoRow(10);
    EXPECT_EQ(MarkedCells(*window), QList<int>{2});
    run(QStringLiteral("第一页"), 0);
    EXPECT_EQ(MarkedCells(*window), QList<int>{});

    workspace.session.selectPhotoRow(0);
    EXPECT_EQ(MarkedCells(*window), QList<int>{1});
    // addPhotos adds all twelve in one step, so a single undo removes them all.
    workspace.document.undoStack().undo(); // the photos go, and the selection with them
    EXPECT_EQ(MarkedCells(*window), QList<int>{});
}

// The list's selection mirrors the session both ways: setting row 3 in the session selects tile 3,
// clicking tile 1 selects only row 1, and row -1 clears it.
TEST_F(MainWindowTest, ThePhotoListMarksTheSelectedTileOnly) {
    addPhotos(5);
    window->command(QStringLiteral("放大窗口"))->trigger();
    auto* list = child<PhotoTileList>(QStringLiteral("ListView1"));
    auto selectedRows = [list] {
        QList<int> rows;
        for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
            rows << index.row();
        return rows;
    };
    workspace.session.selectPhotoRow(3);
    EXPECT_EQ(selectedRows(), QList<int>{3});
    const QPoint tile = list->visualRect(list->model()->index(1, 0)).center();
    SendMouse(list->viewport(), QEvent::MouseButtonPress, tile, Qt::LeftButton);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, tile, Qt::NoButton);
    EXPECT_EQ(selectedRows(), QList<int>{1});
    workspace.session.selectPhotoRow(-1);
    EXPECT_EQ(selectedRows(), QList<int>{});
}

// The deletion question, form "TForm17", is answered "Button3"; up to two later messages get
// "Button2". Removing row 1 moves photo3 up to row 1.
TEST_F(MainWindowTest, DeletingFromThePhotoListDeletesTheSelectedPhoto) {
    addPhotos(3);
    workspace.session.selectPhotoRow(1);
    // The deletion asks first; whatever it asks is answered "确定", its messages read.
    Answers answers({"Button3", "Button2", "Button2"});
    window->command(QStringLiteral("删除照片"))->trigger();
    ASSERT_GE(answers.driver->acted(), 1);
    EXPECT_EQ(answers.forms.first(), QStringLiteral("TForm17"));
    ASSERT_EQ(workspace.document.album().photos.rowCount(), 2);
    EXPECT_EQ(workspace.document.album().photos.cell(1, PhotoCol::Name), QStringLiteral("photo3"));
}

// The preview action is the first entry of the photo list's popup menu. Without a selection it
// shows kNoSelection; with row 2 selected it passes 2 to the preview opener and keeps the
// selection.
TEST_F(MainWindowTest, PreviewFromThePhotoListOpensTheSelectedPhotosTemplatesThenSelectsIt) {
    addPhotos(3);
    QList<int> previewed;
    window->setTemplatePreviewOpener([&](int row) { previewed << row; });
    window->applyWindowMode(QStringLiteral("fangda_chuangkou")); // where the photo list shows
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("PopupMenu_zhaopian_liebiao"));
    ASSERT_NE(menu, nullptr);
    QAction* preview = menu->actions().first();
    {
        Answers answers({"Button2"});
        preview->trigger();
        EXPECT_EQ(answers.messages, QStringList{kNoSelection});
    }
    workspace.session.selectPhotoRow(2);
    preview->trigger();
    EXPECT_EQ(previewed, QList<int>{2});
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 2);
}

// The deferred command opens template management only while the session still holds
// "dakai_mobanguanli_anniu" at the time it runs. After clearing it, the 50 ms wait with an
// always-false check just lets pending events run, and the opener count must stay at 1.
TEST_F(MainWindowTest, TheDeferredCommandOpensTemplateManagementOnlyWhileItIsStillAsked) {
    addPhotos(1);
    int opened = 0;
    window->setWindowOpener(CommandId::ManageTemplates, [&] { ++opened; });
    workspace.session.deferredCommand = QStringLiteral("dakai_mobanguanli_anniu");
    window->scheduleDeferredCommand();
    EXPECT_TRUE(WaitFor([&] { return opened == 1; }));
    workspace.session.deferredCommand.clear();
    window->scheduleDeferredCommand();
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(opened, 1);
}

// The settings change is its own step before clearing. The clear asks once ("TForm17", answered
// "Button3"), removes the photos but keeps the settings, and one undo brings all 4 photos back.
TEST_F(MainWindowTest, ClearingTheAlbumIsOneStepThatUndoBringsBack) {
    addPhotos(4);
    workspace.document.modify(QStringLiteral("设置"),
                              [](Album& album) { album.settings[QStringLiteral("x")] = "true"; });
    Answers answers({"Button3"});
    window->command(QStringLiteral("清空数据"))->trigger();
    EXPECT_EQ(answers.forms, QStringList{QStringLiteral("TForm17")});
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 0);
    EXPECT_EQ(workspace.document.album().settings.value(QStringLiteral("x")), QStringLiteral("true"));
    workspace.document.undo();
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 4);
}

// The title is "Lumiset - 未命名相册" plus " *" while there are unsaved changes. Saving to a chosen
// path without a suffix writes "mine.lumiset", drops the marker and names the album after the
// file.
TEST_F(MainWindowTest, TheTitleNamesTheAlbumAndMarksUnsavedChanges) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumiset - 未命名相册"));
    addPhotos(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumiset - 未命名相册 *"));
    const QString path = tree.file("mine.lumiset");
    window->setFileChooser(
        [&](QWidget*, bool forSaving) { return forSaving ? tree.file("mine") : QString(); });
    window->command(QStringLiteral("保存文件"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(path)) << "the suffix is added";
    EXPECT_FALSE(window->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Lumiset - mine")));
}

// Opening a damaged file leaves the album's 2 photos, its empty file path and its modified state
// unchanged. The second modal must carry a message saying why.
TEST_F(MainWindowTest, ADamagedAlbumFileLeavesTheAlbumAsItWasAndSaysWhy) {
    addPhotos(2);
    const QString damaged = tree.write("damaged.lumiset", "this is not an album");
    window->setFileChooser([&](QWidget*, bool) { return damaged; });
    // "不保存" to the unsaved question, then the error is read.
    Answers answers({"Button4", "Button2"});
    window->command(QStringLiteral("打开文件"))->trigger();
    ASSERT_EQ(answers.forms.size(), 2);
    EXPECT_FALSE(answers.messages[1].isEmpty());
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 2);
    EXPECT_TRUE(workspace.document.filePath().isEmpty());
    EXPECT_TRUE(workspace.document.isModified());
}

// The album with 3 photos is saved as "three.lumiset" and then changed again, so the new command
// asks "SaveChangesBox" first. After it the album is empty and unmodified, so opening asks nothing
// and reads the 3 photos back on page 0.
TEST_F(MainWindowTest, OpeningAnAlbumReplacesItAndNewEmptiesIt) {
    addPhotos(3);
    window->setFileChooser([&](QWidget*, bool) { return tree.file("three.lumiset"); });
    window->command(QStringLiteral("另存文件"))->trigger();
    {
        Answers answers({"Button4"}); // new album: the changes are not kept
        addPhotos(1);
        window->command(QStringLiteral("新建文件"))->trigger();
        EXPECT_EQ(answers.forms, QStringList{QStringLiteral("SaveChangesBox")});
    }
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 0);
    window->command(QStringLiteral("打开文件"))->trigger();
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 3);
    EXPECT_EQ(window->page(), 0);
}

enum class QuitBy { Menu, CloseLabel, SystemClose };

struct QuitCase {
    const char* name;
    // How the quit is asked for.
    QuitBy by;
    bool modified;
    QList<const char*> answers; // the unsaved question first when modified, then the exit question
    // Object names of the modals expected, in order.
    QStringList forms;
    // Whether quitConfirmed must be emitted and the working files removed.
    bool quits;
};

class Quitting : public MainWindowTest, public ::testing::WithParamInterface<QuitCase> {};

// A file in the work folder must be removed exactly when the quit is confirmed, and the window
// stays visible in every case. When the album is modified and the save question is answered
// "Button3", the chosen file must exist afterwards.
TEST_P(Quitting, AsksAboutChangesThenConfirmsAndCleansUpOrDoesNothing) {
    const QuitCase& c = GetParam();
    if (c.modified)
        addPhotos(1);
    const QString leftOver = tree.write("work/korvel/wj_0_or_6_6/wj_0_or_6_6.jpg", "x");
    window->setFileChooser([&](QWidget*, bool) { return tree.file("kept.lumiset"); });
    QSignalSpy quit(window.get(), &MainWindow::quitConfirmed);
    Answers answers(c.answers);
    switch (c.by) {
    case QuitBy::Menu:
        window->command(QStringLiteral("退出文件"))->trigger();
        break;
    case QuitBy::CloseLabel:
        ClickWidget(child(QStringLiteral("Label_guanbi")));
        break;
    case QuitBy::SystemClose:
        SendSystemClose(window.get());
        break;
    }
    EXPECT_EQ(answers.forms, c.forms);
    EXPECT_EQ(quit.count(), c.quits ? 1 : 0);
    EXPECT_EQ(QFileInfo::exists(leftOver), !c.quits);
    EXPECT_TRUE(window->isVisible());
    // QByteArray compares with a C string by content.
    if (c.modified && c.answers.first() == QByteArrayLiteral("Button3")) {
        EXPECT_TRUE(QFileInfo::exists(tree.file("kept.lumiset")));
    }
    // After a confirmed quit, closing the window must succeed without asking anything again.
    if (c.quits) { // the program ends by closing the window: nothing more is asked
        Answers none({});
        EXPECT_TRUE(window->close());
        EXPECT_TRUE(none.forms.isEmpty());
    }
}

// Object names of the save-changes question and the exit question.
const QString kSave = QStringLiteral("SaveChangesBox");
const QString kExit = QStringLiteral("TForm16");

// "Button3" confirms and "Button4" declines either question. "Button5" on the save question
// cancels, and the exit question is then never shown. Declining the exit after saving still leaves
// nothing quit.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Quitting,
    ::testing::Values(
        QuitCase{"MenuConfirmed", QuitBy::Menu, false, {"Button3"}, {kExit}, true},
        QuitCase{"MenuDeclined", QuitBy::Menu, false, {"Button4"}, {kExit}, false},
        QuitCase{"CloseLabelConfirmed", QuitBy::CloseLabel, false, {"Button3"}, {kExit}, true},
        QuitCase{"SystemCloseDeclined", QuitBy::SystemClose, false, {"Button4"}, {kExit}, false},
        QuitCase{"SystemCloseChangedCancelled", QuitBy::SystemClose, true, {"Button5"}, {kSave}, false},
        QuitCase{
            "MenuChangedNotSavedConfirmed", QuitBy::Menu, true, {"Button4", "Button3"}, {kSave, kExit}, true},
        QuitCase{"CloseLabelChangedSavedConfirmed",
                 QuitBy::CloseLabel,
                 true,
                 {"Button3", "Button3"},
                 {kSave, kExit},
                 true},
        QuitCase{
            "MenuChangedSavedDeclined", QuitBy::Menu, true, {"Button3", "Button4"}, {kSave, kExit}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct FitCase {
    const char* name;
    // Photo size in pixels and display size the photo is fitted into.
    QSize photo, display;
    // Whether the photo must fit within both width and height.
    bool moderate;
    QSize expected;
};

class MainViewFit : public ::testing::TestWithParam<FitCase> {};

// Expected sizes: when moderate, 4000 x 3000 in 794 x 444 is limited by the height, 444 x 4 / 3 =
// 592, and 1600 x 900 gives 444 x 16 / 9 = 789.33, so 789. When not moderate, landscape and square
// photos take the full width even past the display's height (794 x 595, 794 x 794), while portrait
// ones take the height: 444 x 3000 / 4000 = 333. 100 x 4000 in 74 x 41 gives 41 x 100 / 4000 =
// 1.025, so 1. 1000 x 100 moderate gives 74 x 100 / 1000 = 7.4, so 7. A 0 x 0 photo gives an
// invalid QSize.
TEST_P(MainViewFit, FollowsTheDisplaySettings) {
    const FitCase& c = GetParam();
    EXPECT_EQ(MainViewPictureSize(c.photo, c.display, c.moderate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainViewFit,
    ::testing::Values(FitCase{"LandscapeAcrossTheWidth", {4000, 3000}, {794, 444}, false, {794, 595}},
                      FitCase{"LandscapeModerate", {4000, 3000}, {794, 444}, true, {592, 444}},
                      FitCase{"WidescreenModerate", {1600, 900}, {794, 444}, true, {789, 444}},
                      FitCase{"SquareAcrossTheWidth", {3000, 3000}, {794, 444}, false, {794, 794}},
                      FitCase{"PortraitToTheHeight", {3000, 4000}, {794, 444}, false, {333, 444}},
                      FitCase{"VeryTallKeepsOnePixel", {100, 4000}, {74, 41}, false, {1, 41}},
                      FitCase{"VeryWideModerate", {1000, 100}, {74, 41}, true, {74, 7}},
                      FitCase{"UnreadablePhotoHasNoSize", {0, 0}, {794, 444}, false, QSize()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
