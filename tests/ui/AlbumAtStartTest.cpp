// `lumiset FILE.lumiset`: the windows start with that album, or with an empty one and the message
// "打开文件" gives.
#include "ui/startup/AlbumAtStart.h"

#include "application/AppServices.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

TEST(AlbumAtStart, TheWindowsStartWithTheAlbumOrWithAnEmptyOneAndTheMessage) {
    TempTree tree;
    const QString path = tree.file(QStringLiteral("旅行.lumiset"));
    {
        AppServices maker(DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue());
        const QString photo = tree.write(QStringLiteral("a.jpg"), EncodeJpeg(QuadrantScene({40, 30})));
        maker.document.modify(QStringLiteral("照片"), [&](Album& album) {
            album.photos.appendRow({"1", "a", ".jpg", "40", "30", photo, {}});
        });
        maker.document.saveAs(path);
    }
    AppServices workspace(DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue());
    // The result of DesktopWindowsWithAlbum is called with the services; the window it returns is
    // deleted by the unique_ptr.
    std::unique_ptr<QWidget> window(DesktopWindowsWithAlbum(path)(workspace));
    EXPECT_EQ(workspace.document.filePath(), path);
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 1);
    // A freshly opened album is not marked modified.
    EXPECT_FALSE(workspace.document.isModified());

    AppServices other(DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue());
    // A file that is not an album, so opening it fails.
    const QString broken = tree.write(QStringLiteral("坏.lumiset"), QByteArray("not an album"));
    QString told;
    ModalDriver driver([&](QWidget* box) {
        told = box->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text();
        box->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    std::unique_ptr<QWidget> second(DesktopWindowsWithAlbum(broken)(other));
    // Here the message is waited for after show(), up to WaitFor's limit, instead of being
    // expected at once.
    second->show();
    EXPECT_TRUE(WaitFor([&] { return driver.acted() == 1; }));
    EXPECT_FALSE(told.isEmpty());
    // The failed open leaves an empty album with no file path.
    EXPECT_EQ(other.document.album().photos.rowCount(), 0);
    EXPECT_TRUE(other.document.filePath().isEmpty());
}
