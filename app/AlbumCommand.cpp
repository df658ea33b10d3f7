// lumiset album: builds an album headless (photo import with matching, a combination template, music,
// lyrics, automatic effects per the settings) and saves it as an album file.
#include "app/CommandOptions.h"
#include "app/Commands.h"
#include "app/JobProgress.h"
#include "app/TextOutput.h"

#include "application/AppServices.h"
#include "application/CommandTable.h"
#include "audio/MusicRows.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/SystemSettings.h"
#include "core/TemplateCatalogue.h"
#include "core/Words.h"
#include "media/MusicFile.h"
#include "photos/CombinationTemplates.h"
#include "photos/ImportJobs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lumiset::app {

namespace {

// Files as given; a folder gives its JPEG files sorted by name. Files that cannot be read stay in the
// list, so that the import names each one it refuses; a folder that cannot be listed or holds no JPEG
// file is an error of its own.
QStringList expandPhotoPaths(const QStringList& paths) {
    // Paths are collected in command-line order, and each folder's files take the folder's place
    // in that order.
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // A path that is not a directory, including one that does not exist, is kept as an
        // absolute path; the import decides later whether it can be used.
        if (!info.isDir()) {
            files.append(info.absoluteFilePath());
            continue;
        }
        const QString folder = QDir::toNativeSeparators(info.absoluteFilePath());
        // Listing a directory and opening its entries needs both read and search (execute)
        // permission; missing either one is reported with the folder in native separators.
        if (!info.isReadable() || !info.isExecutable())
            throw Error(QStringLiteral("无法读取照片文件夹: %1").arg(folder));
        // Hidden and system entries are included so that no JPEG file in the folder is skipped.
        // The sort ignores case, so "a.jpg" comes before "B.jpg".
        const QStringList found =
            QDir(path).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                                 QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // An empty folder throws even when other given paths did yield files.
        if (found.isEmpty())
            throw Error(QStringLiteral("照片文件夹中没有 JPEG 照片: %1").arg(folder));
        for (const QString& name : found)
            files.append(QDir(path).absoluteFilePath(name));
    }
    return files;
}

// When every file of a kind the user asked for was refused, the run achieved nothing of what was asked:
// it ends with an error and saves nothing.
void requireSomeAdded(qsizetype added, qsizetype given, const QString& what) {
    // Nothing given (given 0) never throws. With 3 files given, 0 added throws and 1 added passes,
    // so a partial import is still saved.
    if (given > 0 && added == 0)
        throw Error(QStringLiteral("给出的 %1 个%2文件都不能使用, 没有保存相册").arg(given).arg(what));
}

QStringList absolutePaths(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths)
        out.append(QFileInfo(p).absoluteFilePath());
    return out;
}

void printMessages(const QStringList& messages) {
    for (const QString& m : messages)
        printError(m);
}

const CombinationTemplate& combinationNumbered(const CombinationListing& listing, const QString& text) {
    bool ok = false;
    // The number is one-based for the user: with 2 templates, "1" and "2" are valid, while "0",
    // "3" and "x" throw. n - 1 gives the zero-based index.
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > listing.combinations.size())
        throw Error(QStringLiteral("no combination template %1 (there are %2)")
                        .arg(text)
                        .arg(listing.combinations.size()));
    return SelectCombination(listing, n - 1);
}

int countRowsWith(const Table& table, int column, const QString& value) {
    // Every row is read at `column`, so every row must hold at least column + 1 cells.
    return static_cast<int>(std::count_if(table.rows().begin(), table.rows().end(),
                                          [&](const QStringList& row) { return row[column] == value; }));
}

} // namespace

int runAlbumCommand(const QStringList& args) {
    // "yes" is the only flag; every other name takes values. A word after --yes becomes a
    // positional argument and is refused just below.
    const CommandOptions options(args, {"open", "photos", "combination", "music", "lyrics", "check", "save"},
                                 {"yes"});
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("unexpected argument %1").arg(options.positional().first()));
    // required() goes through value(), so it throws both when --save is missing and when it is
    // given more than once.
    const QString savePath = options.required("save");
    const bool yes = options.has("yes");

    const DataPaths paths = DataPaths::forRunningProgram();
    AppServices services(paths, TemplateCatalogue::build(paths));
    AlbumDocument& document = services.document;
    // Opening comes before --check, so the checks change the settings of the opened album.
    if (options.has("open"))
        document.open(options.value("open"));
    if (options.has("check"))
        document.modify(InfoOf(CommandId::Settings).caption(), [&](Album& album) {
            SystemSettings settings(album.settings);
            for (const QString& control : options.values("check"))
                settings.check(control);
        });

    // Every question is printed on stderr, and the answer comes from --yes alone: without it,
    // every question is answered no.
    const Confirm confirm = [yes](const QString& caption, const QString& question) {
        printError(
            QStringLiteral("%1: %2 %3")
                .arg(caption, question, yes ? QStringLiteral("(yes)") : QStringLiteral("(no: give --yes)")));
        return yes;
    };
    const PhotoImportJobs& jobs = services.importJobs;

    const QStringList photos = expandPhotoPaths(options.values("photos"));
    // An empty --photos folder has already thrown inside expandPhotoPaths, so this catches only
    // the case where --photos is absent.
    if (options.has("combination") && photos.isEmpty())
        throw Error(QStringLiteral("--combination needs --photos"));
    if (!photos.isEmpty()) {
        ImportAnswers answers;
        // Every question sets the same field, so when there are several, the answer to the last
        // one is used.
        for (const Question& question : jobs.questionsBefore(document.album()))
            answers.replacePictureEffects = confirm(question.caption, question.text);
        AlbumJob job;
        if (options.has("combination")) {
            const CombinationListing listing = ListCombinationTemplates(paths);
            printMessages(listing.problems);
            const CombinationTemplate& combination =
                combinationNumbered(listing, options.value("combination"));
            // The selection is sized by the template's landscape and portrait sums. add() returns
            // a message for each photo it refuses, and those are printed.
            CombinationPhotoSelection selection(combination.landscapeSum, combination.portraitSum);
            printMessages(selection.add(photos, ReadPhotoRow));
            // This throws before any job runs, so an album that cannot fill the template is not
            // saved.
            if (!selection.ready())
                throw Error(QStringLiteral("the photos do not give what combination %1 needs")
                                .arg(options.value("combination")));
            // selection, combination and answers are captured by value, so the job keeps its own
            // copies. Only jobs is captured by reference, and it lives in services for the whole
            // command.
            job = [&jobs, selection, combination, answers](const Album& a, Job& control) {
                return jobs.importForCombination(a, selection, combination, answers, control);
            };
        } else {
            job = [&jobs, photos, answers](const Album& a, Job& control) {
                return jobs.importPhotos(a, photos, answers, control);
            };
        }
        // The count before, subtracted from the count after apply, gives the rows added: 5 rows
        // before and 8 after means 3 added.
        const int before = document.album().photos.rowCount();
        // RunJobWithProgress throws when the job is stopped, fails or needs an answer, so apply is
        // then skipped and the document stays as it was.
        document.apply(InfoOf(CommandId::AddPhotos).caption(), RunJobWithProgress(document.album(), job));
        // photos.size() counts files after folder expansion, so a folder of 10 JPEG files counts
        // as 10 given.
        requireSomeAdded(document.album().photos.rowCount() - before, photos.size(), QStringLiteral("照片"));
    }

    if (options.has("music")) {
        const QStringList music = absolutePaths(options.values("music"));
        const int before = document.album().music.rowCount();
        // Refusals of single files come back as messages and are printed. Whether anything was
        // added at all is checked from the row counts afterwards.
        document.modify(InfoOf(CommandId::AddMusic).caption(), [&](Album& album) {
            printMessages(AddMusicFiles(album, music, MusicLengthMilliseconds).messages);
        });
        requireSomeAdded(document.album().music.rowCount() - before, music.size(), QStringLiteral("音乐"));
    }
    if (options.has("lyrics")) {
        const QStringList lyrics = absolutePaths(options.values("lyrics"));
        const int before = document.album().lyrics.rowCount();
        document.modify(InfoOf(CommandId::AddLyrics).caption(),
                        [&](Album& album) { printMessages(AddLyricFiles(album, lyrics).messages); });
        requireSomeAdded(document.album().lyrics.rowCount() - before, lyrics.size(), QStringLiteral("歌词"));
    }

    // Saving happens only after every step above; any Error thrown earlier leaves saveAs uncalled.
    document.saveAs(savePath);
    const Album& album = document.album();
    printLine(QStringLiteral("photos: %1").arg(album.photos.rowCount()));
    printLine(QStringLiteral("used templates: %1 (%2 complete)")
                  .arg(album.usedTemplates.rowCount())
                  .arg(countRowsWith(album.usedTemplates, UsedTemplateCol::Matching, Words::Complete)));
    printLine(QStringLiteral("photos left unplaced: %1")
                  .arg(countRowsWith(album.photos, PhotoCol::Status, QString())));
    printLine(QStringLiteral("text effects: %1, picture effects: %2")
                  .arg(album.textEffects.rowCount())
                  .arg(album.pictureEffects.rowCount()));
    printLine(
        QStringLiteral("music: %1, lyrics: %2").arg(album.music.rowCount()).arg(album.lyrics.rowCount()));
    printLine(
        QStringLiteral("saved: %1").arg(QDir::toNativeSeparators(QFileInfo(savePath).absoluteFilePath())));
    // Failures never return here; they leave as thrown Errors, and main turns them into its exit
    // code.
    return 0;
}

} // namespace lumiset::app
