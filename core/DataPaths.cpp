/*
 * Decides where the program's shipped data is read and where its work files are written. Both
 * roots are made absolute and cleaned once, at construction. forRunningProgram picks them in
 * order: an environment override, then an installed layout under ../share/lumiset with work files
 * in the user cache, then the executable's folder, which is used for work too when it is writable.
 * Every accessor joins one of the two roots with a fixed relative path. The two clear lists give
 * the work paths to remove.
 */
#include "core/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace lumiset {

namespace {

const QString kPreviewUsed = QStringLiteral("korvel/wj_y_l/wj_y_l/wj_y_l/wj_y_l");
const QString kEffectBase = QStringLiteral("/wj_x_g_c_l_1/wj_x_g_c_l_1/wj_x_g_c_l_0");

// Relative paths are resolved against the current folder at construction, and cleanPath removes
// "..". Example: "/opt/x/bin/../share/lumiset" becomes "/opt/x/share/lumiset".
QString clean(const QString& dir) {
    return QDir::cleanPath(QDir(dir).absolutePath());
}

bool isWritableFolder(const QString& dir) {
    // QTemporaryFile picks a unique name and, by default, deletes the file when `probe` goes out
    // of scope. Opening fails when the folder is missing or not writable.
    QTemporaryFile probe(dir + QStringLiteral("/.lumiset-write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

DataPaths::DataPaths(const QString& programDir, const QString& workRoot)
    : programDir_(clean(programDir)), workRoot_(clean(workRoot)) {}

QString DataPaths::userCacheRoot() {
    // XDG base directories ignore a relative path: it would depend on the current folder.
    QString cache = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    // Not cleaned here; the DataPaths constructor cleans it. Example: with XDG_CACHE_HOME unset
    // and home /home/u, this gives "/home/u/.cache/lumiset".
    return cache + QStringLiteral("/lumiset");
}

DataPaths DataPaths::forProgramDir(const QString& programDir) {
    // A writable program folder holds both shipped data and work files. Otherwise work files go to
    // the user cache.
    if (isWritableFolder(programDir))
        return DataPaths(programDir, programDir);
    return DataPaths(programDir, userCacheRoot());
}

DataPaths DataPaths::forExecutableDir(const QString& executableDir) {
    const QString installed = executableDir + QStringLiteral("/../share/lumiset");
    // The installed layout is chosen only when the executable's folder has no korvel folder and
    // the share folder does.
    if (!QFileInfo(executableDir + QStringLiteral("/korvel")).isDir() &&
        QFileInfo(installed + QStringLiteral("/korvel")).isDir())
        // Even where the install is writable (root, a prefix in the home folder): a package manager owns
        // it, and removing the program must not leave work files behind.
        return DataPaths(installed, userCacheRoot());
    return forProgramDir(executableDir);
}

DataPaths DataPaths::forRunningProgram() {
    const QString overridden = QFile::decodeName(qgetenv("LUMISET_PROGRAM_DIR"));
    // An override goes straight to forProgramDir and skips the installed-layout check.
    if (!overridden.isEmpty())
        return forProgramDir(overridden);
    return forExecutableDir(QCoreApplication::applicationDirPath());
}

QString DataPaths::shipped(const QString& relative) const {
    return programDir_ + u'/' + relative;
}
QString DataPaths::work(const QString& relative) const {
    return workRoot_ + u'/' + relative;
}

QString DataPaths::dataFolder() const {
    return shipped(QStringLiteral("korvel"));
}
QString DataPaths::templateParameterTree() const {
    return shipped(QStringLiteral("korvel/wj_0_or_2/wjj_01"));
}
QString DataPaths::templateAnimationTree() const {
    return shipped(QStringLiteral("korvel/wj_0_or_2/wjj_02"));
}
QString DataPaths::startupPackage() const {
    return shipped(QStringLiteral("korvel/wj_0_or_2_2/wj_0_or_2_2_d.rar"));
}
QString DataPaths::endingPackage() const {
    return shipped(QStringLiteral("korvel/wj_0_or_3_3/wj_0_or_3_3_d.rar"));
}
QString DataPaths::backgroundPreviewPackage() const {
    return shipped(QStringLiteral("korvel/wj_0_or_5_5/wj_0_or_5_5_d.rar"));
}
QString DataPaths::defaultBackgroundPackage() const {
    return shipped(QStringLiteral("korvel/wj_0_or_6_6/wj_0_or_6_6.rar"));
}
QString DataPaths::combinationFolder() const {
    return shipped(QStringLiteral("korvel/wj_0_or_9_9"));
}
// Example: number 3 gives combinationFolder() + "/wj_0_or_9_9_3.rar".
QString DataPaths::combinationPackage(int number) const {
    return combinationFolder() + QStringLiteral("/wj_0_or_9_9_%1.rar").arg(number);
}
QString DataPaths::pictureEffectLibrary() const {
    // Each effect library is its own shipped folder followed by kEffectBase. Picture effects sit
    // one level below it, and text effects two levels below, by category and then by effect.
    return shipped(QStringLiteral("korvel/wj_x_g_c_l_1") + kEffectBase);
}
QString DataPaths::pictureEffectFolder(int number) const {
    return pictureEffectLibrary() + QStringLiteral("/wj_x_g_c_l_%1").arg(number);
}
QString DataPaths::textEffectLibrary() const {
    return shipped(QStringLiteral("korvel/wj_x_g_c_l_2") + kEffectBase);
}
QString DataPaths::textEffectCategory(int category) const {
    return textEffectLibrary() + QStringLiteral("/wj_x_g_c_l_%1").arg(category);
}
QString DataPaths::textEffectFolder(int category, int effect) const {
    return textEffectCategory(category) + QStringLiteral("/wj_x_g_c_l_%1").arg(effect);
}
QString DataPaths::sampleFolder() const {
    return shipped(QStringLiteral("yinyuegeciwenjian"));
}
QString DataPaths::sampleMusic() const {
    return sampleFolder() + QStringLiteral("/甜蜜蜜.mp3");
}
QString DataPaths::sampleLyrics() const {
    return sampleFolder() + QStringLiteral("/甜蜜蜜.lrc");
}

QString DataPaths::workFolder() const {
    return work(QStringLiteral("korvel/wj_0_or_2/wjj_00_j_y"));
}
QString DataPaths::startupAnimation() const {
    return workFolder() + QStringLiteral("/wj_0_or_2_2_d.swf");
}
// Example: k = 2 gives workFolder() + "/wjj_00_j_y2.ini".
QString DataPaths::parameterFile(int k) const {
    return workFolder() + QStringLiteral("/wjj_00_j_y%1.ini").arg(k);
}
QString DataPaths::backgroundPreviewAnimation(int copy) const {
    return work(QStringLiteral("korvel/wj_0_or_5_5/wj_0_or_5_5_d_%1").arg(copy) + kAnimationExtension);
}
QString DataPaths::backgroundWorkPicture(const QString& extension) const {
    return work(QStringLiteral("korvel/wj_0_or_5_5/wj_y_l_b_j.") + extension);
}
QString DataPaths::defaultBackgroundPicture() const {
    return work(QStringLiteral("korvel/wj_0_or_6_6/wj_0_or_6_6.jpg"));
}
QString DataPaths::previewTree() const {
    return work(QStringLiteral("korvel/wj_y_l"));
}
QString DataPaths::usedTemplateFolder(int n) const {
    return work(kPreviewUsed + QStringLiteral("/wj_y_l_%1").arg(n));
}
// The folder and the movie inside it carry the same number.
QString DataPaths::usedTemplateMovie(int n) const {
    return usedTemplateFolder(n) + QStringLiteral("/wj_y_l_%1").arg(n) + kAnimationExtension;
}
QString DataPaths::endingFolder() const {
    return work(kPreviewUsed + QStringLiteral("/wj_y_l_z_h"));
}
QString DataPaths::endingMovie() const {
    return endingFolder() + QStringLiteral("/wj_y_l_z_h") + kAnimationExtension;
}
QString DataPaths::endingMovieCopy() const {
    return endingFolder() + QStringLiteral("/wj_y_l_z_h_2") + kAnimationExtension;
}
QString DataPaths::handOverFolder() const {
    return work(QStringLiteral("korvel/wj_y_l/wj_y_l/wj_y_l/pic"));
}
QString DataPaths::handOverPicture(const QString& extension) const {
    return handOverFolder() + QStringLiteral("/picture_0.") + extension;
}
QString DataPaths::singlePreviewFolder() const {
    return work(kPreviewUsed + QStringLiteral("/wj_y_l"));
}
QString DataPaths::singlePreviewMovie(bool copy) const {
    return singlePreviewFolder() +
           (copy ? QStringLiteral("/wj_y_l_d_g_2_2") : QStringLiteral("/wj_y_l_d_g_2")) + kAnimationExtension;
}
QString DataPaths::productionWorkPicture() const {
    return work(QStringLiteral("korvel/wj_y_l/wj_y_l/wj_y_l/wj_y_l.bmp"));
}
QString DataPaths::obsoleteFolder() const {
    return work(QStringLiteral("wj_to_wj"));
}

QStringList DataPaths::workFoldersToClear() const {
    // previewTree() contains kPreviewUsed and the hand-over folder. Clearing it therefore removes
    // the used-template, ending and single-preview movies, the hand-over picture and the
    // production picture as well.
    return {workFolder(), previewTree(), obsoleteFolder()};
}

QStringList DataPaths::workFilesToClear() const {
    // These files lie outside the folders above, so they are listed one by one: both background
    // preview copies, the background work picture in both extensions, and the default background
    // picture.
    return {backgroundPreviewAnimation(1), backgroundPreviewAnimation(2),
            backgroundWorkPicture(QStringLiteral("bmp")), backgroundWorkPicture(QStringLiteral("jpg")),
            defaultBackgroundPicture()};
}

} // namespace lumiset
