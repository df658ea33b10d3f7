// Every file and folder the program asks the user for is chosen here, in Qt's own dialog: themed and in
// Chinese like the rest of the program (the desktop's native dialog is neither), sized so that its
// columns show whole, centred over the window that asks, and opening in the folder the user last chose a
// file of the same kind from, remembered in the program's settings across runs. The first time, photos
// start in the Pictures folder and everything else in the home folder. Where existing files are chosen,
// the keyboard is in the list whenever a folder shows (Ctrl+A selects every file), and "打开" with
// nothing chosen says so instead of doing nothing.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lumiset::ui {

// A kind of file the program asks for.
struct FileKind {
    QString key;    // names the folder remembered for this kind in the settings
    QString filter; // the name filter shown, e.g. "Lumiset 相册 (*.lumiset)"; empty for folders
    bool startInPictures = false; // the first time: the Pictures folder instead of the home folder
    QString nothingChosen;        // said when "打开" is pressed with no file chosen
};

namespace FileKinds {
extern const FileKind Photos; // JPEG photos
extern const FileKind Album;  // album files (.lumiset)
extern const FileKind Videos; // the folder a video is made in
} // namespace FileKinds

// Existing files, any number at once; an empty list when the user cancels.
QStringList ChooseFiles(QWidget* parent, const QString& caption, const FileKind& kind);
// One existing file; empty when the user cancels.
QString ChooseFile(QWidget* parent, const QString& caption, const FileKind& kind);
// A file to write: `suffix` (".lumiset") is added to a name without it, and replacing an existing file
// is asked in the program's confirmation box. Empty when the user cancels.
QString ChooseFileToSave(QWidget* parent, const QString& caption, const FileKind& kind,
                         const QString& suffix);
// An existing folder; empty when the user cancels.
QString ChooseFolder(QWidget* parent, const QString& caption, const FileKind& kind);

// The program's own questions.
QStringList ChoosePhotoFiles(QWidget* parent);            // "添加照片"
QString ChooseAlbumFile(QWidget* parent, bool forSaving); // "打开相册", or "另存相册" when saving

// Where the dialog for `kind` opens: the folder last chosen from while it still exists (else its nearest
// existing parent), otherwise the first-time folder.
QString StartFolder(const FileKind& kind);

} // namespace lumiset::ui
