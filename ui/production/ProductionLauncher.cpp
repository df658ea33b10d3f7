/*
 * Connects the main window's production commands to dialogs. install creates the launcher as the
 * main window's child and registers openers for the quality window, the sync window and one
 * command per album type. launch fills the LaunchSteps callbacks with this class's dialogs and
 * hands them to LaunchProduction together with choices_, which the quality window edits in place.
 * The album name chosen in the type step reaches produce through a local. produce runs the
 * production window and afterwards the shutdown window when one was asked for.
 */
#include "ui/production/ProductionLauncher.h"

#include "application/AppServices.h"
#include "ui/dialogs/ConfirmBox.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/main_window/MainWindow.h"
#include "ui/production/AlbumTypeWindow.h"
#include "ui/production/ProductionWindow.h"
#include "ui/production/QualityWindow.h"
#include "ui/production/ShutdownWindow.h"
#include "ui/production/SyncWindow.h"

#include <QFileInfo>

namespace lumiset::ui {

namespace {

// The program's folder chooser opens in the folder last chosen, kept across runs, which is the launch's
// own last folder whenever there is one.
QString ChooseOutputFolder(QWidget* parent, const QString& title, const QString& /*initial*/) {
    return ChooseFolder(parent, title, FileKinds::Videos);
}

// MOV, and any value the switch does not list, falls through to ProduceMov.
CommandId CommandOfType(AlbumType type) {
    switch (type) {
    case AlbumType::VCD:
        return CommandId::ProduceVcd;
    case AlbumType::SVCD:
        return CommandId::ProduceSvcd;
    case AlbumType::DVD:
        return CommandId::ProduceDvd;
    case AlbumType::AVI:
        return CommandId::ProduceAvi;
    case AlbumType::WMV:
        return CommandId::ProduceWmv;
    case AlbumType::MP4:
        return CommandId::ProduceMp4;
    case AlbumType::MOV:
        break;
    }
    return CommandId::ProduceMov;
}

} // namespace

ProductionLauncher::ProductionLauncher(MainWindow* main, AppServices& services)
    : QObject(main), main_(main), services_(services), chooseFolder_(ChooseOutputFolder),
      shutdown_(LogindShutdown()) {
    setObjectName(QStringLiteral("ProductionLauncher"));
}

ProductionLauncher* ProductionLauncher::install(MainWindow* main, AppServices& services) {
    auto* launcher = new ProductionLauncher(main, services);
    main->setWindowOpener(CommandId::PictureQuality,
                          [main, launcher] { QualityWindow::open(main, launcher->choices_); });
    // services is captured by reference and must outlive the main window's openers.
    main->setWindowOpener(CommandId::Sync, [main, &services] { SyncWindow::open(main, services.session); });
    for (const AlbumType type : kAlbumTypes)
        main->setWindowOpener(CommandOfType(type), [launcher, type] { launcher->launch(type); });
    return launcher;
}

void ProductionLauncher::setFolderChooser(FolderChooser chooser) {
    // An empty chooser restores the default picker instead of leaving chooseFolder_ empty.
    chooseFolder_ = chooser ? std::move(chooser) : FolderChooser(ChooseOutputFolder);
}

void ProductionLauncher::launch(AlbumType type) {
    // name, and the two lambdas that capture it by reference, live only for this call, so the
    // steps must not run after launch returns.
    QString name;
    LaunchSteps steps;
    steps.tell = [this](const QString& message) { ShowMessage(main_, message); };
    steps.chooseType = [this, &name](AlbumType chosen) {
        std::optional<AlbumTypeAnswer> answer = AlbumTypeWindow::ask(main_, chosen);
        if (answer)
            name = answer->name;
        return answer;
    };
    steps.chooseFolder = [this](const QString& title, const QString& initial) {
        return chooseFolder_(main_, title, initial);
    };
    steps.confirm = ConfirmWithBox(main_);
    steps.produce = [this, &name](const ProductionRequest& request) { produce(request, name); };
    LaunchProduction(services_, choices_, type, steps);
}

void ProductionLauncher::produce(const ProductionRequest& request, const QString& name) {
    bool shutDown = false;
    {
        ProductionWindow window(services_, request, name, main_);
        // With no opener set, the window keeps its own default opener.
        if (openFolder_)
            window.setFolderOpener(openFolder_);
        window.exec();
        shutDown = window.shutdownWanted();
    }
    if (shutDown)
        ShutdownWindow::open(main_, shutdown_);
}

} // namespace lumiset::ui
