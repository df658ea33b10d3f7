// A program built against the libraries below the windows, in a configuration without Qt Widgets: it
// proves that none of them needs a widget. It makes the services of a run, changes the album through a
// command and the document, asks the album's time and paints a movie frame from memory.
#include "application/AlbumCommands.h"
#include "application/AppServices.h"
#include "application/CommandTable.h"
#include "core/AlbumTime.h"
#include "player/AnimationPlayer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QTemporaryDir folder;
    lumiset::AppServices services(lumiset::DataPaths(folder.path(), folder.path()),
                                  lumiset::TemplateCatalogue());
    lumiset::AlbumDocument& document = services.document;
    document.modify(QStringLiteral("add"), [](lumiset::Album& album) {
        album.photos.appendRow({"1", "IMG_1", ".jpg", "4000", "3000", "/photos/IMG_1.jpg", ""});
    });
    const bool refused = lumiset::RefusalOf(lumiset::CommandId::Play, document.album(), services.session) ==
                         QStringLiteral("没有添加模板文件！");
    const lumiset::EditResult cleared =
        lumiset::ClearAlbum(document, [](const QString&, const QString&) { return true; });
    document.undo();
    document.redo();
    document.undo();
    const QString clock =
        lumiset::TotalClockText(document.album(), services.catalogue, lumiset::SyncMode::Template);

    // A red 1920 x 1080 solid for one frame.
    const QByteArray movie = R"({"v":"5.7.0","fr":25,"ip":0,"op":1,"w":1920,"h":1080,"assets":[],
        "layers":[{"ty":1,"ind":1,"ip":0,"op":1,"st":0,"sw":1920,"sh":1080,"sc":"#ff0000",
                   "ks":{"o":{"a":0,"k":100},"p":{"a":0,"k":[960,540]},"a":{"a":0,"k":[960,540]},
                         "s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0}}}]})";
    lumiset::AnimationPlayer player;
    player.setMovieData(movie, QString(), QStringLiteral("solid"));
    const QImage frame = player.grabFrame(QSize(64, 36));
    const bool ok = refused && cleared.changed && document.album().pendingLandscape.rowCount() == 1 &&
                    clock == QStringLiteral("00:00:00") && frame.pixelColor(32, 18) == Qt::red;
    std::puts(ok ? "libraries without widgets: ok" : "libraries without widgets: WRONG");
    return ok ? 0 : 1;
}
