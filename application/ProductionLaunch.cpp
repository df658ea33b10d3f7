/*
 * Builds and runs a video production launch from the windows. AlbumNameProblem and OutputPathOf
 * check and place the output file, LaunchRequest fills a ProductionRequest from the window
 * answers, and ProductionJob wraps ProduceAlbum as a job. LaunchProduction takes a fixed order:
 * album refusal, type window, folder picker, request, output refusal, replace question, then
 * produce. Any refusal is passed to steps.tell and returns Refused, and an empty answer returns
 * Cancelled. The folder is remembered in choices.lastFolder as soon as it is picked.
 */
#include "application/ProductionLaunch.h"

#include "application/AppServices.h"
#include "production/OutputRefusal.h"

#include <QDir>
#include <QFileInfo>

namespace lumiset {

namespace {

// Characters no file name may hold on the discs and sticks a video is copied to (FAT, NTFS, ISO 9660
// with Joliet), "/" among them; control characters are refused besides.
const QString kForbiddenInNames = QStringLiteral("\\/:*?\"<>|");

} // namespace

QString FolderPickerTitle() {
    return QStringLiteral("选择相册保存路径,然后点[确定]按钮");
}

std::optional<QString> AlbumNameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("相册名称不能为空,请输入相册名称！");
    // Characters are checked before the dot names, so "a:b" gets the character message and "..x"
    // passes every check.
    for (const QChar c : name)
        if (kForbiddenInNames.contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral(
                "相册名称不能包含下列字符: \\ / : * ? \" < > | 以及控制字符,请重新输入相册名称！");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("相册名称不能是“%1”,请重新输入相册名称！").arg(name);
    return std::nullopt;
}

QString OutputPathOf(const QString& folder, const QString& name, AlbumType type) {
    // QDir::filePath joins with "/": folder "/home/v" and name "trip" give "/home/v/trip" followed
    // by the type's ending.
    return QDir(folder).filePath(name + FileEnding(type));
}

ProductionRequest LaunchRequest(AlbumType type, const AlbumTypeAnswer& answer,
                                const ProductionChoices& choices, SyncMode sync, const QString& folder,
                                const QString& albumFile) {
    // Fields not set below keep the type's defaults.
    ProductionRequest request = DefaultProductionRequest(type);
    request.tv = choices.tv;
    request.quality = choices.quality;
    request.sync = sync;
    request.size = answer.size;
    // Made absolute now, so a relative folder is resolved against the current directory at launch
    // rather than later.
    request.outputPath = QFileInfo(OutputPathOf(folder, answer.name, type)).absoluteFilePath();
    // An empty album file stays empty instead of being turned into a path by QFileInfo.
    request.albumFile = albumFile.isEmpty() ? QString() : QFileInfo(albumFile).absoluteFilePath();
    return request;
}

AlbumJob ProductionJob(const TemplateCatalogue& catalogue, const DataPaths& paths, ProductionRequest request,
                       ProductionLog* log) {
    // The catalogue is captured by reference and must outlive the job; paths and request are held
    // by the closure, and log is kept as a pointer.
    return [&catalogue, paths, request = std::move(request), log](const Album& album, Job& job) {
        return ProduceAlbum(album, catalogue, paths, request, job, log);
    };
}

LaunchEnd LaunchProduction(AppServices& services, ProductionChoices& choices, AlbumType type,
                           const LaunchSteps& steps) {
    const SyncMode sync = services.session.production.sync;
    if (const auto refusal = LaunchRefusal(services.document.album(), sync)) {
        steps.tell(*refusal);
        return LaunchEnd::Refused;
    }
    const std::optional<AlbumTypeAnswer> answer = steps.chooseType(type);
    if (!answer)
        return LaunchEnd::Cancelled;
    // A remembered folder that is no longer a directory is not offered, so the picker starts with
    // no folder.
    const QString initial = QFileInfo(choices.lastFolder).isDir() ? choices.lastFolder : QString();
    const QString folder = steps.chooseFolder(FolderPickerTitle(), initial);
    if (folder.isEmpty())
        return LaunchEnd::Cancelled;
    // This is stored before the output checks, so a refused or cancelled launch still offers this
    // folder next time.
    choices.lastFolder = folder;

    // The album may have changed while the windows were open (a window of its own cannot, but the
    // document is shared): the request is made from the album as it is now.
    const Album& album = services.document.album();
    const ProductionRequest request =
        LaunchRequest(type, *answer, choices, sync, folder, services.document.filePath());
    if (const auto refusal = OutputRefusal(album, request)) {
        steps.tell(*refusal);
        return LaunchEnd::Refused;
    }
    // The question is asked only when the file already exists; a "no" ends the launch as
    // cancelled.
    if (QFileInfo::exists(request.outputPath) &&
        !steps.confirm(QStringLiteral("替换文件"), QStringLiteral("文件“%1”已经存在,是否替换它？")
                                                       .arg(QDir::toNativeSeparators(request.outputPath))))
        return LaunchEnd::Cancelled;
    steps.produce(request);
    return LaunchEnd::Produced;
}

} // namespace lumiset
