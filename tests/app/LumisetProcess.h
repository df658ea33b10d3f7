// The lumiset executable of this build run as a user runs it, and the files a user gives it.
#pragma once

#include "tests/support/TempTree.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

namespace lumiset::test {

struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The path of the lumiset executable of this build.
QString LumisetExecutable();

// Runs `program` (lumiset unless given) with `args` to its end, two minutes at most.
ProcessResult RunLumiset(const QStringList& args, const QString& program = LumisetExecutable());

// A JPEG photo of `size` in `colour` with a white quarter, at `name` in `tree`; returns its path.
QString WritePhoto(const TempTree& tree, const QString& name, QSize size, QColor colour);

// A music or lyric file shipped with the program.
QString SampleFile(const QString& name);

} // namespace lumiset::test
