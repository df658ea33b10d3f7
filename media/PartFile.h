// A file written under a temporary name beside its final one, which it takes only when complete: a
// stopped or failed write never leaves a partial file under the final name.
//
// The temporary file is locked for as long as its writer lives. A run that was killed leaves its file
// unlocked, and the next PartFile made in that folder removes it; files of live runs stay.
#pragma once

#include <QString>
#include <optional>

namespace lumiset {

class PartFile {
public:
    // Why a finished file may not take the name `finalPath`, as a message naming it: the name is longer
    // than the folder's file system takes, or a file of that name exists and is a folder, a symbolic
    // link, a device, pipe or socket, or a read-only file. Nothing when the name is free or a writable
    // regular file has it (that file is replaced).
    static std::optional<QString> TargetRefusal(const QString& finalPath);

    // Removes the temporary files of dead runs in `finalPath`'s folder, then creates
    // ".<name>.part-xxxxxx" there, empty and locked; the name is shortened to fit the file system.
    // Throws Error naming the folder when no file can be created there.
    explicit PartFile(const QString& finalPath);
    // Removes the file unless it has taken its final name.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& path() const { return path_; }

    // Gives the complete file its final name in one step, replacing a writable regular file of that
    // name. Throws Error naming the final file when it cannot: the folder was moved or removed, the
    // name was taken by something TargetRefusal refuses, or the rename failed. The file is removed then.
    void moveTo(const QString& finalPath);

    // Whether `fileName` has the form of our temporary files.
    static bool IsPartFileName(const QString& fileName);

private:
    QString folder_; // the folder the file was created in, as named then
    QString name_;   // the file's name in it
    QString path_;
    int folderHandle_ = -1; // follows the folder wherever it is moved
    int handle_ = -1;       // holds the lock
};

} // namespace lumiset
