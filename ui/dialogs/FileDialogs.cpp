#include "ui/dialogs/FileDialogs.h"

#include "ui/dialogs/ConfirmBox.h"
#include "ui/dialogs/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace lumiset::ui {

namespace FileKinds {
const FileKind Photos{QStringLiteral("photos"),
                      QStringLiteral("添加照片文件(JPG) (*.jpg *.jpeg *.JPG *.JPEG)"), true,
                      QStringLiteral("没有选中照片文件！")};
const FileKind Album{QStringLiteral("album"), QStringLiteral("Lumiset 相册 (*.lumiset)"), false,
                     QStringLiteral("没有选中相册文件！")};
const FileKind Videos{QStringLiteral("videos"), QString(), false, QString()};
} // namespace FileKinds

namespace {

const QSize kDialogSize(900, 560);
constexpr double kMostOfTheScreen = 0.9;

// The program's settings file in the user's configuration folder (Lumiset/lumiset.ini).
class ProgramSettings : public QSettings {
public:
    ProgramSettings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumiset"),
                    QStringLiteral("lumiset")) {}
};

QString folderSetting(const FileKind& kind) {
    return QStringLiteral("FileDialogs/%1").arg(kind.key);
}

QString firstTimeFolder(const FileKind& kind) {
    if (kind.startInPictures) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
            return pictures;
    }
    return QDir::homePath();
}

void rememberFolder(const FileKind& kind, const QString& folder) {
    ProgramSettings settings;
    settings.setValue(folderSetting(kind), QDir::cleanPath(folder));
}

// The size of the dialog and where its top left goes: centred over `parent`'s window (the screen's free
// area without one), kept on that screen.
QRect placement(QWidget* parent) {
    QWidget* window = parent ? parent->window() : nullptr;
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kDialogSize);
    QRect frame(QPoint(0, 0), kDialogSize.boundedTo(free.size() * kMostOfTheScreen));
    frame.moveCenter(window && window->isVisible() ? window->frameGeometry().center() : free.center());
    frame.moveLeft(qBound(free.left(), frame.left(), qMax(free.left(), free.right() - frame.width())));
    frame.moveTop(qBound(free.top(), frame.top(), qMax(free.top(), free.bottom() - frame.height())));
    return frame;
}

// The detail columns wide enough for what they hold (sizes, Chinese type names, dates with times); the
// name takes the rest. Qt's defaults are measured on short Latin samples and cut the others off.
void sizeColumns(QTreeView* view) {
    QHeaderView* header = view->header();
    if (header->count() < 4)
        return;
    const QFontMetrics metrics(view->font());
    const int padding =
        3 * metrics.averageCharWidth() + view->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
    auto widthFor = [&](int column, const QStringList& samples) {
        int width = metrics.horizontalAdvance(header->model()->headerData(column, Qt::Horizontal).toString());
        for (const QString& sample : samples)
            width = qMax(width, metrics.horizontalAdvance(sample));
        return width + padding;
    };
    const QDateTime late(QDate(2088, 12, 28), QTime(23, 58));
    const int size = widthFor(1, {QStringLiteral("1023.99 KiB"), QStringLiteral("999.9 MB")});
    const int type = widthFor(2, {QStringLiteral("JPEG 图像"), QStringLiteral("lumiset 文件"),
                                  QStringLiteral("Folder"), QStringLiteral("文件夹")});
    const int date = widthFor(3, {QLocale::system().toString(late, QLocale::ShortFormat),
                                  QLocale().toString(late, QLocale::ShortFormat)});
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setMinimumSectionSize(metrics.averageCharWidth() * 6);
    header->resizeSection(1, size);
    header->resizeSection(2, type);
    header->resizeSection(3, date);
}

// The places on the left ("计算机", the home folder) wide enough for their names; Qt's default cuts them.
void showPlacesWhole(QFileDialog& dialog) {
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !places || splitter->count() != 2)
        return;
    int width = 0;
    for (int row = 0; row < places->model()->rowCount(); ++row)
        width = qMax(width, places->sizeHintForIndex(places->model()->index(row, 0)).width());
    width = qBound(120, width + places->frameWidth() * 2 + 24, 240);
    const int total = qMax(splitter->width(), kDialogSize.width());
    splitter->setSizes({width, total - width});
}

// Qt's dialog, with two things a user of it runs into put right. Qt keeps the keyboard in the file name
// field, also after the user typed a folder there and pressed Enter, so Ctrl+A selects that field's
// text instead of the files; and "打开" with nothing chosen then does nothing at all, leaving the user
// to wonder. Here the list takes the keyboard whenever a folder shows with the name field empty, and
// "打开" with nothing chosen says so.
class ChoosingDialog : public QFileDialog {
public:
    ChoosingDialog(QWidget* parent, const QString& caption, QString nothingChosen)
        : QFileDialog(parent, caption), nothingChosen_(std::move(nothingChosen)) {
        // A folder entered by a click, back or up; one typed in is seen in accept().
        connect(this, &QFileDialog::directoryEntered, this, &ChoosingDialog::keyboardToList,
                Qt::QueuedConnection);
    }

    void keyboardToList() {
        if (fileMode() != ExistingFiles && fileMode() != ExistingFile)
            return;
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTreeView* view = list();
        if (!name || !view || !view->isVisible() || !name->text().isEmpty())
            return;
        // The name field's list of the folder's names, if it popped up: no longer needed. (Asking the
        // completer for its popup would make one.)
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // A folder typed in stays selected in the folder above; nothing is chosen in this one yet.
        if (!chosenHere() && view->selectionModel()->hasSelection())
            view->selectionModel()->clearSelection(); // the current row stays: Enter opens it
        view->setFocus(Qt::OtherFocusReason);
    }

    // With no file selected here and no name typed, Qt takes the folder shown (or one selected in the
    // folder above) as the choice and enters it again: nothing happens. Here the user is told.
    void accept() override {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if ((fileMode() == ExistingFiles || fileMode() == ExistingFile) && name &&
            name->text().trimmed().isEmpty() && !chosenHere()) {
            ShowMessage(this, nothingChosen_);
            return;
        }
        QFileDialog::accept();
        if (isVisible()) // Qt entered a folder typed in (or refused a name): not chosen yet
            QTimer::singleShot(0, this, &ChoosingDialog::keyboardToList);
    }

private:
    QTreeView* list() const { return findChild<QTreeView*>(QStringLiteral("treeView")); }

    // Whether a file of the folder shown is selected.
    bool chosenHere() const {
        QTreeView* view = list();
        if (!view)
            return false;
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        return std::any_of(rows.begin(), rows.end(),
                           [view](const QModelIndex& row) { return row.parent() == view->rootIndex(); });
    }

    QString nothingChosen_;
};

enum class Choice { Files, File, FileToSave, Folder };

QStringList runDialog(QWidget* parent, const QString& caption, const FileKind& kind, Choice choice,
                      const QString& suffix = {}) {
    ChoosingDialog dialog(parent, caption, kind.nothingChosen);
    // Qt's dialog, not the desktop's: it takes the program's theme and Chinese texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below in the program's own box
    dialog.setDirectory(StartFolder(kind));
    switch (choice) {
    case Choice::Files:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case Choice::File:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case Choice::FileToSave:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix.startsWith(u'.') ? suffix.mid(1) : suffix);
        break;
    case Choice::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!kind.filter.isEmpty() && choice != Choice::Folder)
        dialog.setNameFilter(kind.filter);
    dialog.setViewMode(QFileDialog::Detail);
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        sizeColumns(view);
    showPlacesWhole(dialog);
    // Once shown (Qt puts the keyboard in the name field as it shows).
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.keyboardToList(); });
    const QRect place = placement(parent);
    dialog.resize(place.size());
    dialog.move(place.topLeft()); // a window's position is its frame's

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return {};
        if (choice == Choice::FileToSave) {
            QString& path = chosen.first();
            if (!suffix.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
                path += suffix;
            if (QFileInfo::exists(path) &&
                !AskToConfirm(
                    &dialog, caption,
                    QStringLiteral("%1 已经存在。\n是否替换它?").arg(QDir::toNativeSeparators(path))))
                continue;
        }
        const QFileInfo first(chosen.first());
        rememberFolder(kind, choice == Choice::Folder ? first.absoluteFilePath() : first.absolutePath());
        return chosen;
    }
}

QString single(const QStringList& chosen) {
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString StartFolder(const FileKind& kind) {
    ProgramSettings settings;
    QString folder = settings.value(folderSetting(kind)).toString();
    // A remembered folder that has gone since (a card taken out): its nearest parent still there.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : firstTimeFolder(kind);
}

QStringList ChooseFiles(QWidget* parent, const QString& caption, const FileKind& kind) {
    return runDialog(parent, caption, kind, Choice::Files);
}

QString ChooseFile(QWidget* parent, const QString& caption, const FileKind& kind) {
    return single(runDialog(parent, caption, kind, Choice::File));
}

QString ChooseFileToSave(QWidget* parent, const QString& caption, const FileKind& kind,
                         const QString& suffix) {
    return single(runDialog(parent, caption, kind, Choice::FileToSave, suffix));
}

QString ChooseFolder(QWidget* parent, const QString& caption, const FileKind& kind) {
    return single(runDialog(parent, caption, kind, Choice::Folder));
}

QStringList ChoosePhotoFiles(QWidget* parent) {
    return ChooseFiles(parent, QStringLiteral("添加照片"), FileKinds::Photos);
}

QString ChooseAlbumFile(QWidget* parent, bool forSaving) {
    return forSaving ? ChooseFileToSave(parent, QStringLiteral("另存相册"), FileKinds::Album,
                                        QStringLiteral(".lumiset"))
                     : ChooseFile(parent, QStringLiteral("打开相册"), FileKinds::Album);
}

} // namespace lumiset::ui
