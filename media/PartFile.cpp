#include "media/PartFile.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumiset {
namespace {

constexpr int kSuffixDigits = 6;
constexpr long kUsualNameLimit = 255;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString partName(const QString& stem, quint32 number) {
    return QStringLiteral(".%1.part-%2").arg(stem).arg(number & 0xffffff, kSuffixDigits, 16, QChar(u'0'));
}

// The longest name the file system of `folder` takes, in bytes.
long nameLimit(int folderHandle) {
    const long limit = ::fpathconf(folderHandle, _PC_NAME_MAX);
    return limit > 0 ? limit : kUsualNameLimit;
}

long nameLimit(const QString& folder) {
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : kUsualNameLimit;
}

// `name` cut at the end, a whole character at a time, until the temporary name made from it fits.
QString fittingStem(QString stem, long limit) {
    while (!stem.isEmpty() && QFile::encodeName(partName(stem, 0)).size() > limit) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in the folder is still the file open as `handle`.
bool namesFile(int folderHandle, const QByteArray& name, int handle) {
    struct stat named {};
    struct stat open {};
    return ::fstatat(folderHandle, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(handle, &open) == 0 && sameFile(named, open);
}

// Removes the temporary files in the folder that no live run holds: a run holds its file locked until
// it ends, however it ends, so an unlocked one belongs to a run that was killed. Only regular files of
// our own name pattern and owner are looked at; nothing is opened in a way that could block.
void removeDeadRunsFiles(int folderHandle) {
    const int listHandle = ::dup(folderHandle);
    if (listHandle < 0)
        return;
    DIR* listing = ::fdopendir(listHandle);
    if (!listing) {
        ::close(listHandle);
        return;
    }
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        struct stat named {};
        if (!PartFile::IsPartFileName(QFile::decodeName(name)) ||
            ::fstatat(folderHandle, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode)) // a device is never opened
            continue;
        const int handle = ::openat(folderHandle, name.constData(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (handle < 0)
            continue;
        struct stat facts {};
        if (::fstat(handle, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == ::geteuid() &&
            ::flock(handle, LOCK_EX | LOCK_NB) == 0 && namesFile(folderHandle, name, handle))
            ::unlinkat(folderHandle, name.constData(), 0);
        ::close(handle); // and with it the lock
    }
    ::closedir(listing);
}

[[noreturn]] void cannotCreate(const QString& folder, int code) {
    throw Error(QStringLiteral("无法在文件夹“%1”中创建相册文件（%2），请选择其他保存位置。")
                    .arg(native(folder), qt_error_string(code)));
}

} // namespace

bool PartFile::IsPartFileName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.part-[0-9a-f]{%1}$").arg(kSuffixDigits));
    return pattern.match(fileName).hasMatch();
}

std::optional<QString> PartFile::TargetRefusal(const QString& finalPath) {
    const QFileInfo target(finalPath);
    const QString path = native(target.absoluteFilePath());
    const QByteArray name = QFile::encodeName(target.fileName());
    const long limit = nameLimit(target.absolutePath());
    if (name.size() > limit)
        return QStringLiteral(
                   "相册名称“%1”太长：%2 字节，这里的文件系统最多允许 %3 字节，请换一个较短的名称。")
            .arg(target.fileName())
            .arg(name.size())
            .arg(limit);
    const QByteArray encoded = QFile::encodeName(target.absoluteFilePath());
    struct stat facts {};
    if (::lstat(encoded.constData(), &facts) != 0)
        return std::nullopt; // the name is free
    if (S_ISLNK(facts.st_mode))
        return QStringLiteral("“%1”是一个符号链接，相册不会写进它指向的文件，请换一个相册名称。").arg(path);
    if (S_ISDIR(facts.st_mode))
        return QStringLiteral("“%1”是一个文件夹，请换一个相册名称。").arg(path);
    if (!S_ISREG(facts.st_mode))
        return QStringLiteral("“%1”不是普通文件（设备、管道或套接字），不能替换，请换一个相册名称。")
            .arg(path);
    // The permission bits as well: the administrator may write anything, yet a file made read-only
    // was meant to stay.
    if ((facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(encoded.constData(), W_OK) != 0)
        return QStringLiteral("“%1”是只读文件，不能替换，请换一个相册名称。").arg(path);
    return std::nullopt;
}

PartFile::PartFile(const QString& finalPath) {
    const QFileInfo target(finalPath);
    folder_ = target.absolutePath();
    const QByteArray folder = QFile::encodeName(folder_);
    folderHandle_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle_ < 0 && errno == EACCES) // a folder one may write in but not list
        folderHandle_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle_ < 0)
        cannotCreate(folder_, errno);
    removeDeadRunsFiles(folderHandle_);
    const QString stem = fittingStem(target.fileName(), nameLimit(folderHandle_));
    if (stem.isEmpty()) {
        ::close(folderHandle_);
        cannotCreate(folder_, ENAMETOOLONG);
    }
    for (int attempt = 0; attempt < 100 && handle_ < 0; ++attempt) {
        const QString name = partName(stem, QRandomGenerator::global()->generate());
        const QByteArray encoded = QFile::encodeName(name);
        const int handle =
            ::openat(folderHandle_, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0) {
            if (errno == EEXIST)
                continue;
            const int code = errno;
            ::close(folderHandle_);
            cannotCreate(folder_, code);
        }
        // Another run clearing dead runs' files may have taken the new file for one before it was
        // locked: it waits for that run, and then looks whether the file is still there.
        if (::flock(handle, LOCK_EX) != 0 || !namesFile(folderHandle_, encoded, handle)) {
            ::close(handle);
            continue;
        }
        handle_ = handle;
        name_ = name;
    }
    if (handle_ < 0) {
        ::close(folderHandle_);
        throw Error(
            QStringLiteral("无法在文件夹“%1”中创建相册文件，请选择其他保存位置。").arg(native(folder_)));
    }
    path_ = QDir(folder_).filePath(name_);
}

PartFile::~PartFile() {
    if (handle_ >= 0) {
        const QByteArray name = QFile::encodeName(name_);
        if (namesFile(folderHandle_, name, handle_))
            ::unlinkat(folderHandle_, name.constData(), 0);
        ::close(handle_);
    }
    ::close(folderHandle_);
}

void PartFile::moveTo(const QString& finalPath) {
    const QFileInfo target(finalPath);
    const QString shown = native(target.absoluteFilePath());
    struct stat now {};
    struct stat created {};
    if (::stat(QFile::encodeName(target.absolutePath()).constData(), &now) != 0 ||
        ::fstat(folderHandle_, &created) != 0 || !sameFile(now, created))
        throw Error(QStringLiteral("保存相册的文件夹“%1”在制作过程中被移动或删除，相册文件“%2”没有保存。")
                        .arg(native(target.absolutePath()), shown));
    if (const auto refusal = TargetRefusal(finalPath))
        throw Error(*refusal);
    if (::renameat(folderHandle_, QFile::encodeName(name_).constData(), folderHandle_,
                   QFile::encodeName(target.fileName()).constData()) != 0)
        throw Error(QStringLiteral("无法保存相册文件“%1”（%2）。").arg(shown, qt_error_string(errno)));
    ::close(handle_);
    handle_ = -1;
}

} // namespace lumiset
