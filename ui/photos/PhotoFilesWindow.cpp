/*
 * Builds the modal photo files window around a PhotoTileList and runs its commands against the
 * shared AppServices. Every command goes through the session's selected photo row. Clicks and the
 * popup menu select a row in the session, and preview and delete read it back. They refuse with a
 * message when the album is empty or nothing is selected. Buttons and menu items connect to the
 * same member functions, so both paths behave alike, and the preview entry is disabled in both
 * when no TemplatePreview was given.
 */
#include "ui/photos/PhotoFilesWindow.h"

#include "application/AppServices.h"
#include "photos/PhotoDeletion.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/kit/NotYetAvailable.h"
#include "ui/photos/PhotoCommands.h"
#include "ui/photos/PhotoTileList.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace lumiset::ui {

namespace {

// The button gets `name` as its object name and is returned so the caller can connect its click.
QPushButton* addButton(QBoxLayout* row, const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false); // Enter means nothing here: no button stands out as the default
    row->addWidget(button);
    return button;
}

} // namespace

PhotoFilesWindow::PhotoFilesWindow(AppServices& workspace, TemplatePreview previewTemplates, QWidget* parent)
    : FramedWindow(parent), workspace_(workspace), previewTemplates_(std::move(previewTemplates)),
      list_(new PhotoTileList(workspace)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("TForm42"));
    setWindowTitle(QStringLiteral("照片文件"));
    resize(kDefaultSize);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    // Both enlarge buttons size the window from the current screen at click time: divisor 10 keeps
    // 90% of each side, and 20 keeps 95%.
    connect(addButton(buttons, "Button3", QStringLiteral("放大窗口1")), &QPushButton::clicked, this,
            [this] { resizeAndCentre(screenLess(10)); });
    connect(addButton(buttons, "Button2", QStringLiteral("放大窗口2")), &QPushButton::clicked, this,
            [this] { resizeAndCentre(screenLess(20)); });
    connect(addButton(buttons, "Button1", QStringLiteral("默认窗口")), &QPushButton::clicked, this,
            [this] { resizeAndCentre(kDefaultSize); });
    buttons->addStretch(1);
    QPushButton* preview = addButton(buttons, "Button_yulanxiaoguo", QStringLiteral("预览效果"));
    connect(preview, &QPushButton::clicked, this, &PhotoFilesWindow::previewSelectedPhoto);
    connect(addButton(buttons, "Button_shanchu_dange", QStringLiteral("删除照片")), &QPushButton::clicked,
            this, &PhotoFilesWindow::deleteSelectedPhoto);
    connect(addButton(buttons, "Button_shanchu_quanbu", QStringLiteral("全部删除")), &QPushButton::clicked,
            this, &PhotoFilesWindow::deleteAllPhotos);
    connect(addButton(buttons, "Button6", QStringLiteral("放大照片")), &QPushButton::clicked, this,
            [this] { list_->setTileSize(PhotoTileList::kLargeTile); });
    connect(addButton(buttons, "Button5", QStringLiteral("缩小照片")), &QPushButton::clicked, this,
            [this] { list_->setTileSize(PhotoTileList::kSmallTile); });
    connect(addButton(buttons, "Button4", QStringLiteral("返回")), &QPushButton::clicked, this,
            &PhotoFilesWindow::accept);
    // Without a TemplatePreview the preview button stays in the row but disabled, with a tool tip
    // saying why.
    if (!previewTemplates_) {
        preview->setEnabled(false);
        preview->setToolTip(kNotYetAvailable);
    }

    // The list gets stretch 1, so it takes all the height the button row leaves.
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(24, 14, 25, 20);
    layout->setSpacing(20);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    list_->setFocus();

    QAction* previewItem =
        menu_->addAction(QStringLiteral("预览效果"), this, &PhotoFilesWindow::previewSelectedPhoto);
    previewItem->setObjectName(QStringLiteral("N1"));
    // The menu item copies the button's enabled state, so the menu has to be built after that
    // state is decided above.
    previewItem->setEnabled(preview->isEnabled());
    menu_->addAction(QStringLiteral("删除照片"), this, &PhotoFilesWindow::deleteSelectedPhoto)
        ->setObjectName(QStringLiteral("N2"));
    menu_->addAction(QStringLiteral("全部删除"), this, &PhotoFilesWindow::deleteAllPhotos)
        ->setObjectName(QStringLiteral("N3"));
    menu_->setObjectName(QStringLiteral("PopupMenu1"));

    connect(list_, &PhotoTileList::photoClicked, this, &PhotoFilesWindow::showPhoto);
    // The row is selected first because previewSelectedPhoto reads the photo from the session, not
    // from the click.
    connect(list_, &PhotoTileList::photoDoubleClicked, this, [this](int row) {
        showPhoto(row);
        previewSelectedPhoto();
    });
    // A right click on a tile selects it, so the menu acts on that photo. On empty space the menu
    // still opens and acts on the earlier selection. `at` is in viewport coordinates, hence the
    // viewport's mapToGlobal.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = list_->rowAt(at);
        if (row >= 0)
            showPhoto(row);
        menu_->popup(list_->viewport()->mapToGlobal(at));
    });
}

// An empty album gets the NoPhotos message instead of an empty window. Otherwise the window lives
// on the stack and is destroyed when exec returns.
void PhotoFilesWindow::open(QWidget* parent, AppServices& workspace, TemplatePreview previewTemplates) {
    if (workspace.document.album().photos.isEmpty()) {
        ShowMessage(parent, PhotoDeletionText::NoPhotos);
        return;
    }
    PhotoFilesWindow window(workspace, std::move(previewTemplates), parent);
    window.exec();
}

// The main window follows the session's selected photo and shows it by the display settings.
void PhotoFilesWindow::showPhoto(int row) {
    // Rows outside the photo table are ignored, so an index from a stale click cannot select a
    // missing photo.
    if (row >= 0 && row < workspace_.document.album().photos.rowCount())
        workspace_.session.selectPhotoRow(row);
}

// Returns true after showing a message when a command cannot run. The empty album is checked
// first, so an empty album never reports a missing selection.
bool PhotoFilesWindow::refuseWithoutSelection() {
    if (workspace_.document.album().photos.isEmpty()) {
        ShowMessage(this, PhotoDeletionText::NoPhotos);
        return true;
    }
    if (workspace_.session.selectedPhotoRow() < 0) {
        ShowMessage(this, PhotoDeletionText::NoSelection);
        return true;
    }
    return false;
}

// A double click reaches this even without a TemplatePreview, and then it returns without a
// message.
void PhotoFilesWindow::previewSelectedPhoto() {
    if (!previewTemplates_ || refuseWithoutSelection())
        return;
    previewTemplates_(this, workspace_.session.selectedPhotoRow());
}

// Without a selection this window says so before any question.
void PhotoFilesWindow::deleteSelectedPhoto() {
    // DeleteOnePhoto gets the session row, which has just been checked to be non-negative.
    if (!refuseWithoutSelection())
        DeleteOnePhoto(this, workspace_, workspace_.session.selectedPhotoRow());
}

// No selection check here: every photo is meant, whichever one is selected.
void PhotoFilesWindow::deleteAllPhotos() {
    DeleteAllPhotos(this, workspace_);
}

// Falls back to the primary screen before the window is placed on one, and to kDefaultSize without
// any screen. Example: 1920 x 1080 with divisor 10 gives 1920 − 192 = 1728 by 1080 − 108 = 972.
QSize PhotoFilesWindow::screenLess(int divisor) const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize whole = screen ? screen->geometry().size() : kDefaultSize;
    return {whole.width() - whole.width() / divisor, whole.height() - whole.height() / divisor};
}

void PhotoFilesWindow::resizeAndCentre(QSize size) {
    // Resizing comes first, so the centring uses the new size.
    resize(size);
    centreOnScreen();
}

} // namespace lumiset::ui
