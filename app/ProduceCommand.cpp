// lumiset produce: renders an album file into a video file.
#include "app/CommandOptions.h"
#include "app/Commands.h"
#include "app/JobProgress.h"
#include "app/TextOutput.h"

#include "application/ProductionLaunch.h"
#include "core/AlbumFile.h"
#include "core/Error.h"
#include "core/TemplateCatalogue.h"
#include "media/ProductionOptions.h"
#include "production/OutputRefusal.h"
#include "production/Production.h"

#include <QFileInfo>

namespace lumiset::app {

namespace {

// The value of option `name`, or `fallback` when it is not given; a word of another case is the same word.
template <typename Value>
Value choose(const CommandOptions& options, const QString& name, Value fallback,
             const QList<OptionChoice<Value>>& choices) {
    // An absent option returns the fallback without any check.
    if (!options.has(name))
        return fallback;
    // value() throws first when the option is given twice.
    const QString given = options.value(name);
    // The match ignores case, so "mp4", "Mp4" and "MP4" give the same choice.
    if (const auto value = ChoiceFromWord(choices, given, Qt::CaseInsensitive))
        return *value;
    // The error lists every accepted word, so the user sees the valid choices.
    throw Error(QStringLiteral("--%1 “%2” 无效，可选: %3")
                    .arg(name, given, ChoiceWords(choices).join(QStringLiteral(", "))));
}

// The file is written as the type says whatever its name; a name that tells players otherwise is the
// user's choice, but worth a word.
void warnOfUnusualEnding(AlbumType type, const QString& outputPath) {
    const QString ending = FileEnding(type);
    // Only a warning is printed: the file is still written in the format of `type` whatever its
    // name.
    if (!outputPath.endsWith(ending, Qt::CaseInsensitive))
        printError(QStringLiteral("注意: %1相册的文件通常以 %2 结尾，“%3”仍按 %1 格式写入。")
                       .arg(AlbumTypeWord(type), ending, QFileInfo(outputPath).fileName()));
}

} // namespace

int runProduceCommand(const QStringList& args) {
    // "log" appears in both lists; it is accepted as an option and takes no value.
    const CommandOptions options(args, {"type", "size", "tv", "quality", "sync", "out", "log"}, {"log"});
    // Exactly one positional argument, the album file, is allowed. None throws the given message,
    // and two or more name the first surplus one.
    options.requirePositional(1, QStringLiteral("请给出一个相册文件"));
    options.required("type");
    const AlbumType type = choose(options, QStringLiteral("type"), AlbumType::MOV, AlbumTypeChoices());

    // The defaults depend on the type. Each option below only overrides the field it names.
    ProductionRequest request = DefaultProductionRequest(type);
    request.tv = choose(options, QStringLiteral("tv"), request.tv, TvSystemChoices());
    request.quality = choose(options, QStringLiteral("quality"), request.quality, PictureQualityChoices());
    request.sync = choose(options, QStringLiteral("sync"), request.sync, SyncModeChoices());
    request.size = options.size(QStringLiteral("size"), request.size);
    request.outputPath = QFileInfo(options.required("out")).absoluteFilePath();
    request.albumFile = QFileInfo(options.positional().first()).absoluteFilePath();
    // The size is checked only after both the type and any --size are known, because the allowed
    // sizes are checked against the type.
    CheckOutputSize(type, request.size);

    const DataPaths paths = DataPaths::forRunningProgram();
    const TemplateCatalogue catalogue = TemplateCatalogue::build(paths);
    const Album album = OpenAlbum(options.positional().first(), catalogue);
    // Both refusals are checked before any production runs, so a refused album produces no output
    // file.
    if (const auto refusal = LaunchRefusal(album, request.sync))
        throw Error(*refusal);
    if (const auto refusal = OutputRefusal(album, request))
        throw Error(*refusal);
    warnOfUnusualEnding(type, request.outputPath);

    ProductionLog log;
    // The log is printed from a destructor so that it appears on a normal return and also during
    // unwinding when the job throws, which is when the log helps most.
    struct PrintLog {
        const ProductionLog& log;
        bool wanted;
        ~PrintLog() {
            if (wanted)
                for (const QString& line : log.lines())
                    printLine(line);
        }
    } printLog{log, options.has("log")};
    // The returned album is not needed here. Failure, stopping or an unanswered question reach
    // main as a thrown Error, so reaching the next line means the video was produced.
    RunJobWithProgress(album, ProductionJob(catalogue, paths, request, &log));
    return 0;
}

} // namespace lumiset::app
