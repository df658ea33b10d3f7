/*
 * Holds the state and helpers shared by every picture function. outDir is set by main and failures
 * counts pictures that could not be written. settle pumps events until a condition holds or time
 * runs out, and save shows a window, settles and grabs it into outDir. makeWorkspace builds the
 * AppServices each family uses and can import the sample photos through the import job, as a user
 * would.
 */
#include "ui/screenshots/Shots.h"

#include "core/JobRunner.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QTextStream>
#include <QWidget>

namespace lumiset::shots {

QString outDir;
int failures = 0;

// Lets the window system and queued signals catch up, until `done` holds (at most `ms` milliseconds).
bool settle(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    // Events are processed for at most 10 ms per pass and done is checked after each pass. With no
    // done, the loop runs until the deadline and the call returns true. With a done that never
    // holds, it is checked once more after the deadline and false is returned.
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && done())
            return true;
    }
    return !done || done();
}

void save(QWidget* window, const QString& name) {
    window->show();
    settle();
    const QString path = outDir + u'/' + name;
    // A failed write is counted rather than stopping the run, so the other pictures are still
    // taken and main exits with 1.
    if (!window->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
        ++failures;
    }
}

void hoverCloseButton(QWidget* window) {
    auto* close = window->findChild<QWidget*>(QStringLiteral("Label_guanbi"));
    const QPointF centre = QRectF(close->rect()).center();
    // The event carries the centre of the label in its own, the window's and global coordinates,
    // so the label acts as hovered without the pointer moving.
    QEnterEvent enter(centre, close->mapTo(window, centre), close->mapToGlobal(centre));
    QApplication::sendEvent(close, &enter);
}

std::unique_ptr<AppServices> makeWorkspace(bool withPhotos) {
    const DataPaths paths = DataPaths::forRunningProgram();
    auto workspace = std::make_unique<AppServices>(paths, TemplateCatalogue::build(paths));
    if (withPhotos) {
        QStringList photos;
        // scripts/screenshots.sh puts the photos where a picture may show their path.
        const QString staged = qEnvironmentVariable("LUMISET_SHOT_PHOTOS");
        // An empty variable falls back to samples/photos beside the program. Only *.jpg files are
        // taken, sorted by name, so a row chosen by selectPhotoRow is the same photo each run.
        const QDir folder(staged.isEmpty() ? paths.programDir() + QStringLiteral("/samples/photos") : staged);
        for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            photos << folder.filePath(name);
        Job control;
        const Album& album = workspace->document.album();
        // The import runs through RunJobHere with a Job that nothing stops, and its outcome is
        // applied to the document as one step named "添加照片".
        workspace->document.applyOutcome(QStringLiteral("添加照片"),
                                         RunJobHere(
                                             album,
                                             [&](const Album& a, Job& job) {
                                                 return workspace->importJobs.importPhotos(
                                                     a, photos, ImportAnswers(), job);
                                             },
                                             control));
    }
    return workspace;
}

} // namespace lumiset::shots
