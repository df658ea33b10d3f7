// The commands: every command id's action, the function buttons' windows and what follows them, the menus,
// the album files and quitting.
#include "application/AlbumCommands.h"
#include "application/AppServices.h"
#include "core/AlbumTime.h"
#include "core/Error.h"
#include "core/TextHelpers.h"
#include "core/Words.h"
#include "core/WorkCleanup.h"
#include "ui/dialogs/AboutWindow.h"
#include "ui/dialogs/ConfirmBox.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/ProgressConfirmBox.h"
#include "ui/dialogs/SaveChangesBox.h"
#include "ui/kit/NotYetAvailable.h"
#include "ui/kit/StandardShortcuts.h"
#include "ui/main_window/MainWindow.h"
#include "ui/photos/PhotoCommands.h"
#include "ui/photos/PhotoTileList.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

namespace lumiset::ui {

namespace {

const QString kAlbumSuffix = QStringLiteral(".lumiset");

} // namespace

QAction* MainWindow::addCommand(CommandId id, std::function<void()> run) {
    const CommandInfo& info = InfoOf(id);
    auto* action = new QAction(info.caption(), this);
    action->setObjectName(info.caption());
    action->setData(QVariant::fromValue(static_cast<int>(id)));
    BindStandardShortcut(action, info.shortcut, this);
    // The command's needs are checked here, once for every button, menu item and alias that triggers it.
    connect(action, &QAction::triggered, this, [this, id, run = std::move(run)] {
        if (const auto refusal = RefusalOf(id, workspace_.document.album(), workspace_.session)) {
            ShowMessage(this, *refusal);
            return;
        }
        run();
    });
    commands_.insert(id, action);
    return action;
}

void MainWindow::buildCommands() {
    chooseFile_ = ChooseAlbumFile;
    // Album files and quitting.
    addCommand(CommandId::NewAlbum, [this] { newAlbum(); });
    addCommand(CommandId::OpenAlbum, [this] { openAlbum(); });
    addCommand(CommandId::SaveAlbum, [this] { saveAlbum(); });
    addCommand(CommandId::SaveAlbumAs, [this] { saveAlbumAs(); });
    addCommand(CommandId::ClearAlbum, [this] { clearAlbum(); });
    addCommand(CommandId::Quit, [this] { requestQuit(); });
    buildUndoCommands();

    for (const CommandInfo& info : CommandTable()) {
        if (!info.opensWindow)
            continue;
        QAction* action = addCommand(info.id, [this, id = info.id] { runOpener(id); });
        action->setEnabled(false);
        action->setToolTip(kNotYetAvailable);
    }

    // Pages.
    addCommand(CommandId::FirstPage,
               [this] { goToPage(page() == 0 ? -1 : 0, command(CommandId::FirstPage)); });
    addCommand(CommandId::PreviousPage, [this] { goToPage(page() - 1, command(CommandId::PreviousPage)); });
    addCommand(CommandId::NextPage, [this] { goToPage(page() + 1, command(CommandId::NextPage)); });
    addCommand(CommandId::LastPage, [this] {
        goToPage(page() == lastPage() ? lastPage() + 1 : lastPage(), command(CommandId::LastPage));
    });

    // The photo view.
    addCommand(CommandId::ViewPhoto, [this] {
        const int cell = workspace_.session.selection.hoveredCell;
        const int row = cell >= 0 ? rowOfCell(cell) : -1;
        if (row < 0)
            ShowMessage(this, QStringLiteral("没有选中照片文件！"));
        else
            selectPhoto(row);
    });
    // On the photo cells a double click previews; on the photo list of the large modes "预览效果" previews
    // the selected photo's templates, as a double click on the list does.
    addCommand(CommandId::PreviewEffects, [this] {
        if (isLargeMode())
            previewSelectedPhoto();
        else
            ShowMessage(this, QStringLiteral("双击照片预览效果！"));
    });
    addCommand(CommandId::ZoomIn, [this] { zoom(1); });
    addCommand(CommandId::ZoomOut, [this] { zoom(-1); });
    addCommand(CommandId::ZoomDefault, [this] { zoom(0); });
    addCommand(CommandId::DeletePhoto,
               [this] { DeleteOnePhoto(this, workspace_, workspace_.session.selectedPhotoRow()); });
    addCommand(CommandId::DeleteAllPhotos, [this] { DeleteAllPhotos(this, workspace_); });

    // Window modes.
    addCommand(CommandId::FullScreenWindow,
               [this] { applyWindowMode(QStringLiteral("quanping_chuangkou")); });
    addCommand(CommandId::EnlargedWindow, [this] { applyWindowMode(QStringLiteral("fangda_chuangkou")); });
    addCommand(CommandId::DefaultWindow, [this] { applyWindowMode(QStringLiteral("moren_chuangkou")); });

    addCommand(CommandId::About, [this] { openAbout(); });

    // Playback arrives with the player; until then the buttons say so.
    for (CommandId id : {CommandId::Play, CommandId::Stop}) {
        QAction* action = addCommand(id, [] {});
        action->setEnabled(false);
        action->setToolTip(kNotYetAvailable);
    }

    using C = CommandId;
    windowMenu_ = makeMenu({C::FullScreenWindow, C::EnlargedWindow, C::DefaultWindow});
    windowMenu_->setObjectName(QStringLiteral("PopupMenu_chuangkou"));
    functionMenu_ = makeMenu({C::NewAlbum,
                              C::OpenAlbum,
                              C::SaveAlbum,
                              C::SaveAlbumAs,
                              C::ClearAlbum,
                              {},
                              C::Undo,
                              C::Redo,
                              {},
                              C::AddPhotos,
                              C::AddMusic,
                              C::AddLyrics,
                              C::CropPhotos,
                              C::PictureQuality,
                              C::Sync,
                              C::ManageTemplates,
                              C::InsertVideo,
                              C::TextEffects,
                              C::Backgrounds,
                              {},
                              C::ProduceVcd,
                              C::ProduceSvcd,
                              C::ProduceDvd,
                              C::ProduceAvi,
                              C::ProduceMp4,
                              C::ProduceWmv,
                              C::ProduceMov,
                              {},
                              C::Quit});
    functionMenu_->setObjectName(QStringLiteral("PopupMenu_gongneng"));
    cellMenu_ = makeMenu(
        {C::ViewPhoto, C::PreviewEffects, {}, C::FirstPage, C::PreviousPage, C::NextPage, C::LastPage});
    cellMenu_->setObjectName(QStringLiteral("PopupMenu_zhaopian"));
    photoListMenu_ = makeMenu({C::PreviewEffects, C::DeletePhoto, C::DeleteAllPhotos});
    photoListMenu_->setObjectName(QStringLiteral("PopupMenu_zhaopian_liebiao"));
}

// 撤销 and 重做 follow the document's history: enabled only when there is a step, named after it.
void MainWindow::buildUndoCommands() {
    QUndoStack& history = workspace_.document.undoStack();
    QAction* undo = addCommand(CommandId::Undo, [this] { workspace_.document.undo(); });
    QAction* redo = addCommand(CommandId::Redo, [this] { workspace_.document.redo(); });
    auto follow = [undo, redo, &history] {
        const QString undoCaption = InfoOf(CommandId::Undo).caption();
        const QString redoCaption = InfoOf(CommandId::Redo).caption();
        undo->setEnabled(history.canUndo());
        undo->setText(history.canUndo() ? undoCaption + u' ' + history.undoText() : undoCaption);
        redo->setEnabled(history.canRedo());
        redo->setText(history.canRedo() ? redoCaption + u' ' + history.redoText() : redoCaption);
    };
    connect(&history, &QUndoStack::indexChanged, this, follow);
    connect(&history, &QUndoStack::cleanChanged, this, follow);
    follow();
}

void MainWindow::setWindowOpener(CommandId id, std::function<void()> open) {
    QAction* action = command(id);
    if (!action || !InfoOf(id).opensWindow)
        return;
    openers_.insert(id, std::move(open));
    const bool has = static_cast<bool>(openers_.value(id));
    action->setEnabled(has);
    action->setToolTip(has ? QString() : kNotYetAvailable);
}

void MainWindow::runOpener(CommandId id) {
    const std::function<void()> open = openers_.value(id);
    if (!open)
        return;
    open();
    refreshAfterWindow(InfoOf(id));
}

// The side lists follow the document by themselves; what is left is the clocks, the page and the list.
void MainWindow::refreshAfterWindow(const CommandInfo& info) {
    if (info.refreshes(AfterWindow::ElapsedClock))
        elapsedClock_->setText(RestingClockText());
    if (info.refreshes(AfterWindow::TotalClock))
        updateTotalClock();
    if (info.refreshes(AfterWindow::FirstPage) && photoCount() > 0) {
        workspace_.session.view.page = 0;
        drawPage();
        workspace_.session.selectPhotoRow(-1);
    }
}

void MainWindow::updateTotalClock() {
    totalClock_->setText(TotalClockText(workspace_.document.album(), workspace_.catalogue,
                                        workspace_.session.production.sync));
}

void MainWindow::openAbout() {
    AboutWindow::open(this);
}

void MainWindow::showPhotoListMenu(const QPoint& at) {
    photoListMenu_->popup(photoList_->viewport()->mapToGlobal(at));
}

void MainWindow::previewSelectedPhoto() {
    if (refuseWithoutPhotos())
        return;
    const int row = workspace_.session.selectedPhotoRow();
    if (row < 0)
        ShowMessage(this, QStringLiteral("没有选中照片文件！"));
    else
        openPreviewAndSelect(row);
}

void MainWindow::scheduleDeferredCommand() {
    QTimer::singleShot(1, this, [this] {
        if (workspace_.session.deferredCommand == QLatin1String("dakai_mobanguanli_anniu"))
            command(CommandId::ManageTemplates)->trigger();
    });
}

void MainWindow::setFileChooser(FileChooser chooser) {
    chooseFile_ = chooser ? std::move(chooser) : FileChooser(ChooseAlbumFile);
}

// Before the album is replaced or left: true when that may go ahead (saved, or the changes given up).
bool MainWindow::saveChangesFirst() {
    if (!workspace_.document.isModified())
        return true;
    switch (AskToSaveChanges(this, workspace_.document.displayName())) {
    case SaveAnswer::Save:
        return saveAlbum();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool MainWindow::saveAlbum() {
    if (workspace_.document.filePath().isEmpty())
        return saveAlbumAs();
    try {
        workspace_.document.save();
        return true;
    } catch (const Error& error) {
        ShowError(this, error);
        return false;
    }
}

bool MainWindow::saveAlbumAs() {
    QString path = chooseFile_(this, true);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(kAlbumSuffix, Qt::CaseInsensitive))
        path += kAlbumSuffix;
    try {
        workspace_.document.saveAs(path);
        return true;
    } catch (const Error& error) {
        ShowError(this, error);
        return false;
    }
}

void MainWindow::newAlbum() {
    if (!saveChangesFirst())
        return;
    workspace_.document.newAlbum();
    workspace_.session.view.page = 0;
    drawPage();
}

void MainWindow::openAlbum() {
    if (!saveChangesFirst())
        return;
    const QString path = chooseFile_(this, false);
    if (path.isEmpty())
        return;
    try {
        workspace_.document.open(path);
    } catch (const Error& error) {
        ShowError(this, error);
        return;
    }
    workspace_.session.view.page = 0;
    drawPage();
}

void MainWindow::clearAlbum() {
    const EditResult result = ClearAlbum(workspace_.document, ConfirmWithBox(this));
    for (const QString& message : result.messages)
        ShowMessage(this, message);
}

void MainWindow::requestQuit() {
    if (!saveChangesFirst())
        return;
    const DataPaths paths = workspace_.paths;
    if (!ConfirmAndRun(this, QStringLiteral("退出软件"), QStringLiteral("是否退出软件?"),
                       [paths](const Job& control) { ClearWorkFiles(paths, control); }))
        return;
    quitConfirmed_ = true;
    emit quitConfirmed();
}

// Alt+F4 and the window system's close ask like the close label; the program ends through quitConfirmed.
// Once the exit is confirmed, closing the window is part of ending the program and asks nothing more.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitConfirmed_) {
        event->accept();
        return;
    }
    event->ignore();
    requestQuit();
}

} // namespace lumiset::ui
