// A home folder of the test's own: while it lives, the home folder, the desktop's folder names (Pictures)
// and every settings file point below `home`, so a test that runs the real file dialogs neither reads nor
// writes the user's. Everything is pointed back when it goes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace lumiset::test {

class UserFolders {
public:
    explicit UserFolders(const QString& home);
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    QList<std::pair<const char*, QByteArray>> saved_;
};

} // namespace lumiset::test
