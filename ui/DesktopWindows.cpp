/*
 * Builds the main window over the workspace and gives the settings, add-photos and photo-files
 * commands their openers, with ProductionLauncher installing its own.
 */
#include "ui/DesktopWindows.h"

#include "application/AppServices.h"
#include "ui/main_window/MainWindow.h"
#include "ui/photos/PhotoFilesWindow.h"
#include "ui/photos/PhotoWindow.h"
#include "ui/production/ProductionLauncher.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/startup/StartupAnimation.h"

#include <QCoreApplication>
#include <QPointer>

namespace lumiset::ui {

QWidget* MakeDesktopWindows(AppServices& workspace) {
    auto* main = new MainWindow(workspace);
    // Queued, so the quit runs from the event loop after the emitter has returned.
    QObject::connect(main, &MainWindow::quitConfirmed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    main->setWindowOpener(CommandId::Settings, [main, &workspace] { SettingsWindow::open(main, workspace); });
    ProductionLauncher::install(main, workspace);
    // The start-up animation plays over the main view until the photo window is first opened.
    QPointer<StartupAnimation> animation =
        StartupAnimation::cover(main->mainView(), workspace.paths, workspace.session);
    // The QPointer becomes null once the animation is deleted, so stop is called only while it
    // still exists.
    main->setWindowOpener(CommandId::AddPhotos, [main, &workspace, animation]() mutable {
        if (animation)
            animation->stop();
        // The callback opens the photo-files window over the photo window it is given.
        PhotoWindow::open(main, workspace, [&workspace](QWidget* photoWindow) {
            PhotoFilesWindow::open(photoWindow, workspace);
        });
    });
    main->setWindowOpener(CommandId::PhotoFiles,
                          [main, &workspace] { PhotoFilesWindow::open(main, workspace); });
    return main;
}

} // namespace lumiset::ui
