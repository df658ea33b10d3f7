// Making a video from the windows: the choices the output settings windows hold for the run, the checks
// and questions of a launch in their order, and the production itself as the job the command line runs
// too. The launch asks through injected steps (the windows pass their own, tests script them), so its
// order and messages are the same wherever it runs.
#pragma once

#include "core/Confirm.h"
#include "media/ProductionOptions.h"
#include "production/Production.h"

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace lumiset {

class AppServices;

// What the quality window holds for the run (the sync mode is the session's); nothing of it is saved.
struct ProductionChoices {
    TvSystem tv = DefaultChoice(TvSystemChoices());
    PictureQuality quality = DefaultChoice(PictureQualityChoices());
    QString lastFolder; // the folder the last launch wrote into, offered again by the next one
};

// The album-type window's answer: the frame size and the album name.
struct AlbumTypeAnswer {
    QSize size;
    QString name;
};

// The title of the folder picker.
QString FolderPickerTitle();

// Why `name` cannot name the video, as the message to show; nothing when it can. Empty is refused with
// the window's own message; a name of blanks is accepted. A name must also make a file name on every
// disc the video may be copied to: no "/", "\\", ":", "*", "?", quotes, "<", ">", "|" or control
// character. (Too long a name is the output check's refusal, which knows the folder's file system.)
std::optional<QString> AlbumNameProblem(const QString& name);

// The video file of a launch: `folder` + `name` + the type's ending.
QString OutputPathOf(const QString& folder, const QString& name, AlbumType type);

// The request of one launch from the window choices and the album's file (never written over).
ProductionRequest LaunchRequest(AlbumType type, const AlbumTypeAnswer& answer,
                                const ProductionChoices& choices, SyncMode sync, const QString& folder,
                                const QString& albumFile);

// The production as a job, for the window's runner and `lumiset produce` alike.
AlbumJob ProductionJob(const TemplateCatalogue& catalogue, const DataPaths& paths, ProductionRequest request,
                       ProductionLog* log);

// What a launch asks the user, in order. Each step may end it: an empty answer is a cancel.
struct LaunchSteps {
    std::function<void(const QString& message)> tell;                         // the message box
    std::function<std::optional<AlbumTypeAnswer>(AlbumType type)> chooseType; // the album-type window
    std::function<QString(const QString& title, const QString& initial)> chooseFolder; // empty: cancelled
    Confirm confirm;                                               // replacing an existing file
    std::function<void(const ProductionRequest& request)> produce; // the production window
};

enum class LaunchEnd { Refused, Cancelled, Produced };

// The production launch for `type`: the album's checks (no photo, music sync without music, no used or
// finished template), the album-type window, the folder picker (offering the last folder), the checks
// of the output file (not one of the album's own files, a file that may be written) and the question
// before an existing file is replaced, then the production window. A refusal is told and ends it.
LaunchEnd LaunchProduction(AppServices& services, ProductionChoices& choices, AlbumType type,
                           const LaunchSteps& steps);

} // namespace lumiset
