/*
 * Drives PhotoFilesWindow against an AppServices workspace built over a temporary tree. Each test
 * adds JPEG photos to the album as one document step, opens the window, and checks its tile list,
 * buttons, menu actions and messages. Tiles are rendered in the background, so tests call WaitFor
 * until pendingTiles reaches zero before they read a tile. A User that lives for one command
 * answers the messages and questions. The window's preview callback records the rows it is asked
 * to preview in previewed.
 */
#include "ui/photos/PhotoFilesWindow.h"

#include "application/AppServices.h"
#include "core/Columns.h"
#include "photos/PhotoDeletion.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/UiEvents.h"
#include "ui/photos/PhotoTileList.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Each message or question of one command, read and answered: questions with "确定" or "取消".
struct User {
    // Each message's label text, or the window's object name when it has no such label, in the
    // order the windows were shown.
    QStringList seen;
    ModalDriver driver;
    // Up to four showings are answered. A TForm17 window counts as a question and gets Button3
    // when consent is true, Button4 otherwise; every other window gets Button2. The lambda
    // captures this, so the User must stay where it is while its driver lives.
    explicit User(bool consent = true)
        : driver(QList<ModalDriver::Action>(4, [this, consent](QWidget* modal) {
              auto* text = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
              seen << (text ? text->text() : modal->objectName());
              const bool question = modal->objectName() == QStringLiteral("TForm17");
              const char* button = question ? (consent ? "Button3" : "Button4") : "Button2";
              // Every window these tests meet is expected to have the chosen button under that
              // object name.
              modal->findChild<QPushButton*>(QLatin1String(button))->click();
          })) {}
};

class PhotoFilesWindowTest : public ::testing::Test {
protected:
    TempTree tree;
    // Both data paths lie under the temporary tree, and the catalogue is default-constructed.
    AppServices workspace{DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue()};
    // Rows passed to the window's preview callback, in call order.
    QList<int> previewed;

    // Photos of the given sizes (four coloured quadrants each), as one step.
    void addPhotos(const QList<QSize>& sizes) {
        // Edits a copy of the album and applies it once, so all the photos form a single document
        // step named after the import.
        Album next = workspace.document.album();
        for (const QSize size : sizes) {
            // Numbers continue after the rows already there. With two rows present, the next photo
            // is number 3, written as photos/p3.jpg and named p3.
            const int number = next.photos.rowCount() + 1;
            const QString path =
                tree.write(QStringLiteral("photos/p%1.jpg").arg(number), EncodeJpeg(QuadrantScene(size)));
            // Cells in order: number, name, extension with its dot, width, height, file path and
            // an empty last cell.
            next.photos.appendRow({QString::number(number),
                                   QStringLiteral("p%1").arg(number),
                                   QStringLiteral(".jpg"),
                                   QString::number(size.width()),
                                   QString::number(size.height()),
                                   path,
                                   {}});
        }
        next.refreshDerived();
        workspace.document.apply(QStringLiteral("导入照片"), next);
    }
    std::unique_ptr<PhotoFilesWindow> openWindow() {
        // The callback only records the row it was given.
        auto window =
            std::make_unique<PhotoFilesWindow>(workspace, [this](QWidget*, int row) { previewed << row; });
        window->show();
        return window;
    }
    // Returns null if the window has no PhotoTileList named ListView1.
    static PhotoTileList* listOf(QWidget* window) {
        return window->findChild<PhotoTileList*>(QStringLiteral("ListView1"));
    }
    static QImage tileOf(PhotoTileList* list, int row) {
        // A tile is the pixmap held in the decoration role of the row's item, read back as an
        // image.
        return list->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    }
    static void click(QWidget* window, const char* button) {
        window->findChild<QPushButton*>(QLatin1String(button))->click();
    }
};

} // namespace

TEST_F(PhotoFilesWindowTest, EachTileIsThePhotoInAWhiteFrameCentredInTheBox) {
    addPhotos({{400, 300}, {300, 400}});
    auto window = openWindow();
    PhotoTileList* list = listOf(window.get());
    ASSERT_NE(list, nullptr);
    // Tiles render in the background, so the probes wait until none is pending.
    ASSERT_TRUE(WaitFor([&] { return list->pendingTiles() == 0; }));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("p1.jpg"));
    // A tile's tooltip is the photo's file path from the album.
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              workspace.document.album().photos.cell(1, PhotoCol::Path));

    // 125 x 80: the landscape photo is 96 x 72 at (14, 4), its frame 102 x 78 at (11, 1); the portrait
    // photo 54 x 72 at (35, 4). Red top-left, yellow bottom-right; white between picture and frame edge.
    struct Probe {
        int row;
        QPoint at;
        QColor colour;
    };
    // The probes at x 5 and x 20 lie outside the frames and must be transparent. (12, 40) lies
    // between the landscape frame's edge at x 11 and its photo at x 14, so it must be white.
    const Probe probes[] = {{0, {18, 8}, Qt::red},         {0, {105, 72}, Qt::yellow},
                            {0, {12, 40}, Qt::white},      {0, {5, 40}, Qt::transparent},
                            {1, {38, 8}, Qt::red},         {1, {86, 72}, Qt::yellow},
                            {1, {20, 40}, Qt::transparent}};
    for (const Probe& probe : probes) {
        const QImage tile = tileOf(list, probe.row);
        ASSERT_EQ(tile.size(), PhotoTileList::kSmallTile);
        const QColor seen = tile.pixelColor(probe.at);
        // Each channel, alpha included, may differ by less than 40, which allows for JPEG encoding
        // and scaling.
        const bool near =
            qAbs(seen.red() - probe.colour.red()) < 40 && qAbs(seen.green() - probe.colour.green()) < 40 &&
            qAbs(seen.blue() - probe.colour.blue()) < 40 && qAbs(seen.alpha() - probe.colour.alpha()) < 40;
        EXPECT_TRUE(near) << "row " << probe.row << " at " << probe.at.x() << "," << probe.at.y() << ": "
                          << seen.name(QColor::HexArgb).toStdString();
    }

    // Switching tile size renders every tile again, so the test waits before checking.
    click(window.get(), "Button6"); // 放大照片
    ASSERT_TRUE(WaitFor([&] { return list->pendingTiles() == 0; }));
    EXPECT_EQ(tileOf(list, 0).size(), PhotoTileList::kLargeTile);
    // The grid cell is the large tile plus 20 pixels across and 40 down.
    EXPECT_EQ(list->gridSize(), PhotoTileList::kLargeTile + QSize(20, 40));
    click(window.get(), "Button5"); // 缩小照片
    ASSERT_TRUE(WaitFor([&] { return list->pendingTiles() == 0; }));
    EXPECT_EQ(tileOf(list, 0).size(), PhotoTileList::kSmallTile);
}

TEST_F(PhotoFilesWindowTest, ALongListRendersTheTilesInViewFirstAndTheRestAsTheyScrollIn) {
    QList<QSize> sizes(300, QSize(40, 30));
    addPhotos(sizes);
    auto window = openWindow();
    PhotoTileList* list = listOf(window.get());
    ASSERT_TRUE(WaitFor([&] { return list->pendingTiles() == 0; }));
    // After the first rendering finishes, row 299 of 300 is expected to be out of view and still
    // show the placeholder, while row 0 shows its photo.
    const QImage placeholder = tileOf(list, 299);
    EXPECT_NE(tileOf(list, 0), placeholder);
    // Scrolling to the end must bring row 299 into rendering; the wait ends only once its tile
    // differs from the placeholder.
    list->scrollToBottom();
    ASSERT_TRUE(WaitFor([&] { return list->pendingTiles() == 0 && tileOf(list, 299) != placeholder; }));
}

// With no photos, open shows a single message and no window.
TEST_F(PhotoFilesWindowTest, OpeningWithoutPhotosSaysSoInsteadOfAWindow) {
    User user;
    PhotoFilesWindow::open(nullptr, workspace);
    EXPECT_EQ(user.seen, QStringList{PhotoDeletionText::NoPhotos});
}

TEST_F(PhotoFilesWindowTest, ATileShowsItsPhotoAndADoubleClickPreviewsItsTemplates) {
    addPhotos({{40, 30}, {40, 30}, {40, 30}});
    auto window = openWindow();
    PhotoTileList* list = listOf(window.get());
    {
        User user;
        click(window.get(), "Button_yulanxiaoguo");
        EXPECT_EQ(user.seen, QStringList{PhotoDeletionText::NoSelection});
    }
    // A press and release on the second tile selects it in the session without previewing it.
    const QPoint tile = list->visualRect(list->model()->index(1, 0)).center();
    SendMouse(list->viewport(), QEvent::MouseButtonPress, tile, Qt::LeftButton);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, tile, Qt::NoButton);
    EXPECT_EQ(workspace.session.selectedPhotoRow(), 1);
    EXPECT_TRUE(previewed.isEmpty());
    // A double click previews its row. The preview button then previews the current row, which the
    // double click moved to 2.
    DoubleClickAt(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(previewed, QList<int>{2});
    click(window.get(), "Button_yulanxiaoguo");
    EXPECT_EQ(previewed, QList<int>({2, 2}));
    // The list follows a selection made elsewhere.
    workspace.session.selectPhotoRow(0);
    EXPECT_EQ(list->currentIndex().row(), 0);
}

TEST_F(PhotoFilesWindowTest, DeletionsAskAndTheListFollowsTheAlbum) {
    addPhotos({{40, 30}, {40, 30}, {40, 30}});
    auto window = openWindow();
    PhotoTileList* list = listOf(window.get());
    {
        User user;
        click(window.get(), "Button_shanchu_dange");
        EXPECT_EQ(user.seen, QStringList{PhotoDeletionText::NoSelection});
    }
    workspace.session.selectPhotoRow(1);
    {
        User user;
        // Deleting the selected row shows a question and then a confirmation, so two texts are
        // seen. p2 goes and p3 moves up to row 1.
        window->findChild<QAction*>(QStringLiteral("N2"))->trigger();
        ASSERT_EQ(user.seen.size(), 2) << user.seen.join(u'|').toStdString();
    }
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("p3.jpg"));
    {
        // Declining the question to delete all photos leaves both rows.
        User user(false);
        click(window.get(), "Button_shanchu_quanbu");
        EXPECT_EQ(user.seen, QStringList{"是否确定要删除全部照片文件?"});
    }
    EXPECT_EQ(list->model()->rowCount(), 2);
    {
        User user;
        // With consent, N3 removes every row.
        window->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    }
    EXPECT_EQ(list->model()->rowCount(), 0);
    // This User is not scoped, so its driver lives until the test ends.
    User user;
    click(window.get(), "Button_shanchu_quanbu");
    EXPECT_EQ(user.seen, QStringList{PhotoDeletionText::NoPhotos});
}

TEST_F(PhotoFilesWindowTest, WindowSizeButtonsResizeAndCentre) {
    addPhotos({{40, 30}});
    auto window = openWindow();
    const QRect screen = window->screen()->geometry();
    // Button3 gives nine tenths of the screen and Button2 nineteen twentieths. On 1920 x 1080
    // these are 1728 x 972 and 1824 x 1026.
    click(window.get(), "Button3");
    EXPECT_EQ(window->size(),
              QSize(screen.width() - screen.width() / 10, screen.height() - screen.height() / 10));
    click(window.get(), "Button2");
    EXPECT_EQ(window->size(),
              QSize(screen.width() - screen.width() / 20, screen.height() - screen.height() / 20));
    click(window.get(), "Button1");
    EXPECT_EQ(window->size(), PhotoFilesWindow::kDefaultSize);
    // After Button1, the window is centred on the available screen area to within one pixel.
    EXPECT_LE(qAbs(window->geometry().center().x() - window->screen()->availableGeometry().center().x()), 1);
}

TEST_F(PhotoFilesWindowTest, WithoutATemplatePreviewThePreviewIsNotOffered) {
    addPhotos({{40, 30}});
    // Built with an empty preview callback.
    PhotoFilesWindow window(workspace, {});
    auto* preview = window.findChild<QPushButton*>(QStringLiteral("Button_yulanxiaoguo"));
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_EQ(preview->toolTip(), QStringLiteral("此功能将在后续版本中提供"));
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("N1"))->isEnabled());
}
