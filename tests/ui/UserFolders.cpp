/*
 * Points HOME, XDG_CONFIG_HOME and the user-scope QSettings paths for both formats at a test
 * folder and its .config, keeping the earlier variables so the destructor can restore them.
 */
#include "tests/ui/UserFolders.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace lumiset::test {

namespace {

const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME"};

void pointSettingsAt(const QString& folder) {
    for (const auto format : {QSettings::IniFormat, QSettings::NativeFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

} // namespace

UserFolders::UserFolders(const QString& home) {
    for (const char* name : kVariables)
        saved_.append({name, qgetenv(name)});
    const QString config = QDir(home).filePath(QStringLiteral(".config"));
    QDir().mkpath(config);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    pointSettingsAt(config);
}

UserFolders::~UserFolders() {
    // A null saved value means the variable was unset, so it is unset again rather than set to
    // empty.
    for (const auto& [name, value] : saved_)
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    pointSettingsAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace lumiset::test
