/*
 * Builds the modal photo window: a table of the album's photo rows beside a PhotoDetailsPanel,
 * over a row of command buttons. Selection runs through the session both ways. Picking a table row
 * selects it in the session. Every session selection change or model reset calls showSelection,
 * which moves the table's current row and refills the details. Imports and matching run as jobs in
 * the progress window, and their outcome is applied to the document under the command's caption.
 * Deletions go to the shared photo commands.
 */
#include "ui/photos/PhotoWindow.h"

#include "application/AppServices.h"
#include "core/AlbumTableModel.h"
#include "core/Columns.h"
#include "ui/dialogs/ConfirmBox.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/kit/StandardShortcuts.h"
#include "ui/photos/PhotoCommands.h"
#include "ui/photos/PhotoDetailsPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace lumiset::ui {

namespace {

// Shown before the file dialog whenever the album offers template combinations.
const QString kCombinationsLater =
    QStringLiteral("模板组合效果的选项窗口还没有提供, 这次照片使用随机模板自动套版。");

// Buttons are at least 96 pixels wide unless a width is given.
QPushButton* addButton(QBoxLayout* row, const char* name, const QString& text, int width = 96) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(width);
    row->addWidget(button);
    return button;
}

} // namespace

// buildTable sets model_ on the table, so model_ must exist first. That holds because model_ is
// declared before table_, and the initializer list runs in declaration order.
PhotoWindow::PhotoWindow(AppServices& workspace, QWidget* parent)
    : FramedWindow(parent), workspace_(workspace),
      model_(new AlbumTableModel(workspace.document, TableId::Photos, this)), table_(buildTable()),
      details_(new PhotoDetailsPanel(workspace.thumbnails)) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("添加照片"));
    resize(860, heightForBody(500));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    connect(addButton(buttons, "Button5", QStringLiteral("添加照片")), &QPushButton::clicked, this,
            &PhotoWindow::addPhotos);
    connect(addButton(buttons, "Button6", QStringLiteral("删除照片")), &QPushButton::clicked, this,
            &PhotoWindow::deleteSelectedPhoto);
    // The Delete key deletes the selected photo here as in the main window.
    auto* deleteKey = new QAction(this);
    // The Delete key takes the shortcut of the main window's delete-photo command, and it works
    // within this window.
    BindStandardShortcut(deleteKey, InfoOf(CommandId::DeletePhoto).shortcut, this);
    connect(deleteKey, &QAction::triggered, this, &PhotoWindow::deleteSelectedPhoto);
    connect(addButton(buttons, "Button7", QStringLiteral("全部删除")), &QPushButton::clicked, this,
            &PhotoWindow::deleteAllPhotos);
    connect(addButton(buttons, "Button9", QStringLiteral("自动套版")), &QPushButton::clicked, this,
            &PhotoWindow::matchPendingPhotos);
    connect(addButton(buttons, "Button11", QStringLiteral("缩略图方式显示照片"), 150), &QPushButton::clicked,
            this, &PhotoWindow::showPhotoFiles);
    buttons->addStretch(1);
    connect(addButton(buttons, "Button8", QStringLiteral("返   回")), &QPushButton::clicked, this,
            &PhotoWindow::accept);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addWidget(table_, 1);
    // The details panel is fixed at 250 pixels; the table takes the rest of the width.
    details_->setFixedWidth(250);
    columns->addWidget(details_);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // A row change only tells the session. An invalid current index gives row -1, which clears the
    // session's choice. The session's selectionChanged then calls showSelection, which finds the
    // table already on that row.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { workspace_.session.selectPhotoRow(current.row()); });
    connect(&workspace_.session, &Session::selectionChanged, this, &PhotoWindow::showSelection);
    // A reset comes with every change of the photo table: the row's values may have changed with it.
    connect(model_, &QAbstractItemModel::modelReset, this, &PhotoWindow::showSelection);
    // The window opens on whatever photo the session already has selected.
    showSelection();
}

QTableView* PhotoWindow::buildTable() {
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("ListView_daoru_zhaopian"));
    table->setModel(model_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(24);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The path takes what the other columns leave, so every column stays in view.
    const int widths[PhotoCol::Count] = {44, 124, 46, 50, 50, 0, 44};
    for (int column = 0; column < PhotoCol::Count; ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(PhotoCol::Path, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideMiddle);
    return table;
}

// The callback receives the photo window as parent. The connection's context is the window itself,
// so it ends with the window when exec returns.
void PhotoWindow::open(QWidget* parent, AppServices& workspace,
                       std::function<void(QWidget*)> openPhotoFiles) {
    PhotoWindow window(workspace, parent);
    if (openPhotoFiles)
        connect(&window, &PhotoWindow::photoFilesRequested, &window,
                [&window, openPhotoFiles] { openPhotoFiles(&window); });
    window.exec();
}

bool PhotoWindow::hasPhotos() const {
    return !workspace_.document.album().photos.isEmpty();
}

void PhotoWindow::showSelection() {
    const int row = workspace_.session.selectedPhotoRow();
    const Table& photos = workspace_.document.album().photos;
    // With no valid row, the current index is cleared too, not just the selection. A later click
    // on the row that was current then still reports a row change.
    if (row < 0 || row >= photos.rowCount()) {
        table_->selectionModel()->clearSelection();
        table_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        details_->clear();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // The current row is moved only when it differs, so the currentRowChanged this emits does not
    // send the session a row it already has.
    if (table_->selectionModel()->currentIndex().row() != row)
        table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    table_->scrollTo(index);
    // The panel gets the row's cells in column order.
    details_->showPhoto(row, photos.row(row));
}

void PhotoWindow::addPhotos() {
    const Album& album = workspace_.document.album();
    // The combination options come with a window of their own; until then every import uses random
    // templates, and the user is told so rather than finding the setting ignored.
    if (PhotoImportJobs::offersCombinations(album))
        ShowMessage(this, kCombinationsLater);
    const QStringList files = chooseFiles_(this);
    // An empty list means the user cancelled, so nothing runs.
    if (files.isEmpty())
        return;
    ImportAnswers answers;
    // Every question's answer is stored in replacePictureEffects. With no questions the default
    // answers are used.
    for (const Question& question : workspace_.importJobs.questionsBefore(album))
        answers.replacePictureEffects = AskToConfirm(this, question.caption, question.text);

    const PhotoImportJobs& jobs = workspace_.importJobs;
    // The lambda copies files and answers and holds the jobs by reference. It works on the album
    // handed in as `start`, and the outcome is applied afterwards in one step under the caption.
    const JobOutcome outcome = RunInProgressWindow(this, ImportText::AddPhotosCaption, album,
                                                   [&jobs, files, answers](const Album& start, Job& job) {
                                                       return jobs.importPhotos(start, files, answers, job);
                                                   });
    workspace_.document.applyOutcome(ImportText::AddPhotosCaption, outcome);
    ShowOutcomeMessages(this, outcome);
}

void PhotoWindow::matchPendingPhotos() {
    // An empty album gets a message before any progress window opens.
    if (!hasPhotos()) {
        ShowMessage(this, ImportText::NoPhotos);
        return;
    }
    const PhotoImportJobs& jobs = workspace_.importJobs;
    const JobOutcome outcome = RunInProgressWindow(
        this, ImportText::MatchCaption, workspace_.document.album(),
        [&jobs](const Album& start, Job& job) { return jobs.matchPendingPhotos(start, job); });
    workspace_.document.applyOutcome(ImportText::MatchCaption, outcome);
    ShowOutcomeMessages(this, outcome);
}

void PhotoWindow::deleteSelectedPhoto() {
    // No selection check here: DeleteOnePhoto gets the session row as it is, which may be
    // negative.
    DeleteOnePhoto(this, workspace_, workspace_.session.selectedPhotoRow());
}

void PhotoWindow::deleteAllPhotos() {
    DeleteAllPhotos(this, workspace_);
}

// The window does not open the files window itself. It emits the signal, which open() connects
// only when given a callback.
void PhotoWindow::showPhotoFiles() {
    if (!hasPhotos()) {
        ShowMessage(this, ImportText::NoPhotos);
        return;
    }
    emit photoFilesRequested();
}

} // namespace lumiset::ui
