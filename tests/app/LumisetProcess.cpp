/*
 * Helpers that run the built lumiset executable and collect its exit code and output, write test
 * photos as JPEG files, and find the music and lyric samples shipped with the program.
 */
#include "tests/app/LumisetProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <stdexcept>

namespace lumiset::test {

QString LumisetExecutable() {
    return QStringLiteral(LUMISET_EXECUTABLE);
}

ProcessResult RunLumiset(const QStringList& args, const QString& program) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120'000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString WritePhoto(const TempTree& tree, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // size / 2 makes the top-left quarter white, e.g. 600x400 of a 1200x800 photo, so photos are
    // not one flat colour.
    QPainter(&image).fillRect(QRect(QPoint(0, 0), size / 2), Qt::white);
    const QString path = tree.file(name);
    // The parent folders are created first, so names such as "photos/a.jpg" work in a fresh tree.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "JPG"))
        throw std::runtime_error("cannot write a test photo");
    return path;
}

QString SampleFile(const QString& name) {
    // The program folder comes from the LUMISET_PROGRAM_DIR environment variable, which must be
    // set for tests using samples.
    return QString::fromLocal8Bit(qgetenv("LUMISET_PROGRAM_DIR")) + QStringLiteral("/yinyuegeciwenjian/") +
           name;
}

} // namespace lumiset::test
