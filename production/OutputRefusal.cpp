#include "production/OutputRefusal.h"

#include "core/Columns.h"
#include "media/PartFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>

namespace lumiset {

namespace {

// A file as the system knows it: its device and number where it exists (so that links to it are the
// same file), its path with the folder's links resolved where it does not.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t number = 0;
    QString path;

    explicit FileIdentity(const QString& name) {
        const QFileInfo info(name);
        struct stat facts {};
        if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &facts) == 0) {
            exists = true;
            device = facts.st_dev;
            number = facts.st_ino;
        }
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        path = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                : QDir(folder).filePath(info.fileName());
    }
    bool operator==(const FileIdentity& other) const {
        if (exists || other.exists)
            return exists == other.exists && device == other.device && number == other.number;
        return path == other.path;
    }
};

struct AlbumInput {
    QString path;
    QString role; // what the file is to the album, as the refusal says it
};

// Every file production reads, by the tables that name them and the program itself.
QList<AlbumInput> AlbumInputs(const Album& album, const QString& albumFile) {
    QList<AlbumInput> inputs;
    const auto add = [&inputs](const Table& table, int column, const QString& role) {
        for (int row = 0; row < table.rowCount(); ++row)
            if (const QString path = table.cell(row, column); !path.isEmpty())
                inputs.append({path, role});
    };
    if (!albumFile.isEmpty())
        inputs.append({albumFile, QStringLiteral("相册文件本身")});
    add(album.photos, PhotoCol::Path, QStringLiteral("相册中的照片"));
    add(album.templateSlots, SlotCol::PhotoPath, QStringLiteral("相册中的照片"));
    add(album.backgrounds, BackgroundCol::Path, QStringLiteral("相册中的背景照片"));
    add(album.music, MusicCol::Path, QStringLiteral("相册中的音乐文件"));
    add(album.lyrics, LyricCol::Path, QStringLiteral("相册中的歌词文件"));
    add(album.lyricSettings, LyricSettingsCol::Path, QStringLiteral("相册中的歌词文件"));
    if (QCoreApplication::instance())
        inputs.append({QCoreApplication::applicationFilePath(), QStringLiteral("本程序")});
    return inputs;
}

} // namespace

std::optional<QString> OutputRefusal(const Album& album, const ProductionRequest& request) {
    const FileIdentity output(request.outputPath);
    QSet<QString> seen;
    for (const AlbumInput& input : AlbumInputs(album, request.albumFile)) {
        if (seen.contains(input.path))
            continue;
        seen.insert(input.path);
        const FileIdentity identity(input.path);
        if (!(identity == output))
            continue;
        const QString shown = QDir::toNativeSeparators(QFileInfo(request.outputPath).absoluteFilePath());
        const QString role =
            identity.path == output.path
                ? input.role
                : QStringLiteral("%1“%2”").arg(input.role, QDir::toNativeSeparators(input.path));
        return QStringLiteral("不能把相册保存为“%1”：这是%2，制作会毁掉它！请换一个相册名称。")
            .arg(shown, role);
    }
    return PartFile::TargetRefusal(request.outputPath);
}

} // namespace lumiset
