// The main window in its three modes with the sample photos, and its two title-bar menus open.
#include "ui/DesktopWindows.h"
#include "ui/main_window/MainWindow.h"
#include "ui/photos/PhotoTileList.h"
#include "ui/screenshots/Shots.h"
#include "ui/startup/StartupAnimation.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextStream>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::shots;

namespace {

bool pageShown(const MainWindow& window) {
    return !window.isDrawingPage();
}

// The window with `menu` open under its label, as one picture.
void saveWithMenu(MainWindow& window, const char* label, const char* menu, const QString& name) {
    auto* opener = window.findChild<QWidget*>(QLatin1String(label));
    auto* popup = window.findChild<QMenu*>(QLatin1String(menu));
    if (!opener || !popup) {
        QTextStream(stderr) << "no " << label << " or " << menu << Qt::endl;
        ++failures;
        return;
    }
    popup->popup(opener->mapToGlobal(QPoint(0, opener->height())));
    settle([&] { return popup->isVisible(); }, 500);
    settle();
    // A menu may reach past the window's edge, as it does on the screen: the picture grows to hold it, the
    // rest of the screen left transparent.
    const QRect whole = window.geometry().united(popup->geometry());
    QPixmap picture(whole.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(window.geometry().topLeft() - whole.topLeft(), window.grab());
    painter.drawPixmap(popup->geometry().topLeft() - whole.topLeft(), popup->grab());
    painter.end();
    popup->hide();
    const QString path = outDir + u'/' + name;
    if (!picture.save(path)) {
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
        ++failures;
    }
}

bool tilesShown(const MainWindow& window) {
    auto* list = window.findChild<PhotoTileList*>(QStringLiteral("ListView1"));
    return list && list->pendingTiles() == 0;
}

} // namespace

namespace lumiset::shots {

void mainWindowShots() {
    std::unique_ptr<AppServices> workspace = makeWorkspace(true);
    // The program's own composition, so every command that has a window shows enabled; the start-up movie
    // gives the view to the photos at once.
    const std::unique_ptr<MainWindow> owned(static_cast<MainWindow*>(MakeDesktopWindows(*workspace)));
    MainWindow& window = *owned;
    if (auto* animation = window.findChild<StartupAnimation*>())
        animation->stop();
    window.show();
    settle([&] { return pageShown(window); }, 3000);
    saveWithMenu(window, "Label_chuangkou_suofang", "PopupMenu_chuangkou",
                 QStringLiteral("main-window-menu.png"));
    saveWithMenu(window, "Label_gongneng_caidan", "PopupMenu_gongneng",
                 QStringLiteral("main-function-menu.png"));

    workspace->session.selectPhotoRow(2);
    auto* picture = window.findChild<QLabel*>(QStringLiteral("Image_zhujiemian"));
    settle([&] { return picture && picture->width() != 800; }, 3000);
    save(&window, QStringLiteral("main-default.png"));

    window.applyWindowMode(QStringLiteral("fangda_chuangkou"));
    settle([&] { return tilesShown(window); }, 3000);
    save(&window, QStringLiteral("main-enlarged.png"));
    window.applyWindowMode(QStringLiteral("quanping_chuangkou"));
    settle([&] { return tilesShown(window); }, 3000);
    save(&window, QStringLiteral("main-full-screen.png"));
    window.applyWindowMode(QStringLiteral("moren_chuangkou"));
    window.hide();
}

} // namespace lumiset::shots
