// Photos put straight into the album as an import leaves them, as one step: small landscape JPEGs (64 x
// 48, a colour each) named <stem>1, <stem>2, … after the rows already there, for tests of windows that
// show photos rather than import them.
#pragma once

#include "core/AlbumDocument.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"

#include <QColor>
#include <QImage>

namespace lumiset::test {

inline void AddPhotoRows(AlbumDocument& document, const TempTree& tree, int count,
                         const QString& stem = QStringLiteral("photo")) {
    Album next = document.album();
    for (int i = 0; i < count; ++i) {
        const int number = next.photos.rowCount() + 1;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((number * 37) % 360, 200, 220));
        const QString name = stem + QString::number(number);
        const QString path = tree.write(QStringLiteral("photos/%1.jpg").arg(name), EncodeJpeg(picture));
        next.photos.appendRow({QString::number(number),
                               name,
                               QStringLiteral("jpg"),
                               QStringLiteral("64"),
                               QStringLiteral("48"),
                               path,
                               {}});
    }
    next.refreshDerived();
    document.apply(QStringLiteral("导入照片"), next);
}

} // namespace lumiset::test
