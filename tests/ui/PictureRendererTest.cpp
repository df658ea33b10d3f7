/*
 * Checks that PictureRenderer draws each request of a batch into a picture of the panel size and
 * emits it through rendered at that request's index. It also checks that a file whose content
 * changed is drawn again, and that starting a new batch drops the one before. Each picture is a
 * one-colour JPEG written into a temporary tree, so a picture's colour tells which file it came
 * from. Draw connects to rendered, starts a batch, pumps events until pending reaches zero and
 * then disconnects.
 */
#include "ui/kit/PictureRenderer.h"

#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Panel size given to every request; the first test checks that pictures come back at exactly this
// size.
const QSize kPanel(40, 30);

// Encodes a solid picture, 80 by 60 unless a size is given, so that after JPEG compression the
// centre pixel still shows which colour was written.
QByteArray Plain(QColor colour, QSize size = QSize(80, 60)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return EncodeJpeg(picture);
}

// The pictures of one batch by index, once all have arrived.
QMap<int, QImage> Draw(PictureRenderer& renderer, const QList<PictureRequest>& requests) {
    // The map keeps the last picture seen for each index. The lambda captures it by reference, so
    // the connection must be removed before the map goes out of scope, or a later emission would
    // write into a dead local.
    QMap<int, QImage> pictures;
    auto connection = QObject::connect(
        &renderer, &PictureRenderer::rendered,
        [&](int index, const QImage& picture, const QString&) { pictures[index] = picture; });
    renderer.render(requests);
    // EXPECT rather than ASSERT because the helper returns a value; on a timeout the map holds
    // whatever arrived so far.
    EXPECT_TRUE(WaitFor([&] { return renderer.pending() == 0; }));
    QObject::disconnect(connection);
    return pictures;
}

// Only the centre pixel is judged, with loose thresholds that survive JPEG drift: solid red
// passes, and solid blue fails the red test.
bool Reddish(const QImage& picture) {
    const QColor centre = picture.pixelColor(picture.rect().center());
    return centre.red() > 200 && centre.blue() < 60;
}

} // namespace

TEST(PictureRenderer, DeliversEveryPictureOfTheBatchAtItsIndex) {
    TempTree tree;
    const ThumbnailLoader loader;
    PictureRenderer renderer(loader);
    const QRect area(0, 0, 40, 30);
    const QMap<int, QImage> pictures =
        Draw(renderer, {{tree.write("red.jpg", Plain(Qt::red)), kPanel, area},
                        {tree.write("blue.jpg", Plain(Qt::blue)), kPanel, area}});
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_TRUE(Reddish(pictures[0]));
    EXPECT_FALSE(Reddish(pictures[1]));
    EXPECT_EQ(pictures[1].size(), kPanel);
}

TEST(PictureRenderer, AFileChangedSinceItWasDrawnIsDrawnAgain) {
    TempTree tree;
    const ThumbnailLoader loader;
    PictureRenderer renderer(loader);
    const QString path = tree.write("photo.jpg", Plain(Qt::red));
    const QList<PictureRequest> request{{path, kPanel, QRect(0, 0, 40, 30)}};
    EXPECT_TRUE(Reddish(Draw(renderer, request).value(0)));
    // The second draw of the unchanged file must still be red.
    EXPECT_TRUE(Reddish(Draw(renderer, request).value(0))) << "kept";
    // The blue rewrite also changes the picture to 90 by 60, so the new file differs in size as
    // well as content.
    tree.write("photo.jpg", Plain(Qt::blue, QSize(90, 60)));
    EXPECT_FALSE(Reddish(Draw(renderer, request).value(0)));
}

TEST(PictureRenderer, ANewBatchDropsThePicturesOfTheOneBefore) {
    TempTree tree;
    const ThumbnailLoader loader;
    PictureRenderer renderer(loader);
    QList<PictureRequest> old;
    for (int i = 0; i < 8; ++i)
        old.append(
            {tree.write(QStringLiteral("old%1.jpg").arg(i), Plain(Qt::red)), kPanel, QRect(0, 0, 40, 30)});
    // Eight requests are started without waiting, so the single blue batch that follows replaces
    // them while they may still be in flight.
    renderer.render(old);
    const QMap<int, QImage> pictures =
        Draw(renderer, {{tree.write("new.jpg", Plain(Qt::blue)), kPanel, QRect(0, 0, 40, 30)}});
    // The spy is attached after the new batch has finished. Sleeping 100 ms and then processing
    // events gives any leftover emission from the old batch time to arrive.
    QSignalSpy late(&renderer, &PictureRenderer::rendered);
    QThread::msleep(100);
    QCoreApplication::processEvents();
    // Only index 0 may be present, and it must be blue, so no old red picture reached the map.
    EXPECT_EQ(pictures.keys(), QList<int>{0});
    EXPECT_FALSE(Reddish(pictures.value(0)));
    EXPECT_EQ(late.count(), 0);
}
