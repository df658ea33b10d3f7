// Making a video from the main window: gives the output settings commands ("画面质量", "同步效果") and the
// seven album types their windows, and runs the production launch (application/ProductionLaunch.h) with
// the program's windows as its steps: the album-type window, the folder picker, the confirmation box and
// the production window, then the shutdown window when the production asked for it. It holds the run's
// production choices. Tests find it as a child of the main window and replace the folder picker, the
// file manager and the shutdown.
#pragma once

#include "application/ProductionLaunch.h"
#include "ui/production/SystemShutdown.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace lumiset {
class AppServices;
}

namespace lumiset::ui {

class MainWindow;

class ProductionLauncher : public QObject {
    Q_OBJECT
public:
    // The folder picker: `title`, the folder offered first (may be empty); the chosen folder, or empty.
    using FolderChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& initial)>;
    using FolderOpener = std::function<void(const QString& folder)>;

    ProductionLauncher(MainWindow* main, AppServices& services);
    // Makes the launcher a child of `main` and sets the openers of its commands.
    static ProductionLauncher* install(MainWindow* main, AppServices& services);

    void launch(AlbumType type);

    ProductionChoices& choices() { return choices_; }
    void setFolderChooser(FolderChooser chooser);
    void setFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }
    void setShutdown(std::shared_ptr<SystemShutdown> shutdown) { shutdown_ = std::move(shutdown); }

private:
    void produce(const ProductionRequest& request, const QString& name);

    MainWindow* main_;
    AppServices& services_;
    ProductionChoices choices_;
    FolderChooser chooseFolder_;
    FolderOpener openFolder_;
    std::shared_ptr<SystemShutdown> shutdown_;
};

} // namespace lumiset::ui
