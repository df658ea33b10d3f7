/*
 * Carries out album edits that ask the user first and then replace the whole album in one undoable
 * step. Each edit works on a copy of the document's album. It calls apply only when the copy
 * changed, with the undo text from the command table. Both photo deletions share one helper that
 * builds a PhotoDeletion from the services and hands it the copy to edit.
 */
#include "application/AlbumCommands.h"

#include "application/AppServices.h"
#include "application/CommandTable.h"
#include "photos/PhotoDeletion.h"

namespace lumiset {

namespace {

template <typename Delete>
EditResult deletePhotos(AppServices& services, CommandId id, const Confirm& confirm, Delete&& remove) {
    const PhotoDeletion deletion(services.catalogue, services.random, confirm);
    Album next = services.document.album();
    // The deletion edits the copy. When it reports no change, because the user said no or there
    // was nothing to delete, the document is never touched.
    EditResult result = remove(deletion, next);
    if (result.changed)
        services.document.apply(InfoOf(id).undoText, std::move(next));
    return result;
}

} // namespace

EditResult ClearAlbum(AlbumDocument& document, const Confirm& confirm) {
    Album cleared = document.album();
    cleared.clearData();
    // Comparing the cleared copy with the current album finds an album with nothing to clear
    // before the question is asked, so the user is not asked in vain.
    if (cleared == document.album())
        return {false, {QStringLiteral("相册中没有可清空的数据！")}};
    if (!confirm(QStringLiteral("清空数据"),
                 QStringLiteral("是否清空相册的全部照片、模板、音乐、歌词和特效?")))
        return {};
    document.apply(InfoOf(CommandId::ClearAlbum).undoText, std::move(cleared));
    return {true, {}};
}

EditResult DeleteOnePhoto(AppServices& services, int row, const Confirm& confirm) {
    return deletePhotos(
        services, CommandId::DeletePhoto, confirm,
        [row](const PhotoDeletion& deletion, Album& album) { return deletion.deleteOne(album, row); });
}

EditResult DeleteAllPhotos(AppServices& services, const Confirm& confirm) {
    return deletePhotos(
        services, CommandId::DeleteAllPhotos, confirm,
        [](const PhotoDeletion& deletion, Album& album) { return deletion.deleteAll(album); });
}

} // namespace lumiset
