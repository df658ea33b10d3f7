/*
 * Keeps the selected photo row valid as the album changes: when a Photos change leaves fewer rows
 * than recorded, a selection is dropped through selectPhotoRow(-1).
 */
#include "core/Session.h"

namespace lumiset {

Session::Session(AlbumDocument& document, QObject* parent)
    : QObject(parent), photoRows_(document.album().photos.rowCount()) {
    connect(&document, &AlbumDocument::tablesChanged, this, [this, &document](TableSet tables) {
        if (!tables.contains(TableId::Photos))
            return;
        const int rows = document.album().photos.rowCount();
        const bool rowsWent = rows < photoRows_;
        photoRows_ = rows;
        if (rowsWent && selectedPhotoRow() >= 0)
            selectPhotoRow(-1);
    });
}

void Session::selectPhotoRow(int row) {
    // Any negative row maps to -1, so -5 and -1 both mean no selection and emit nothing when none
    // is selected.
    const int next = row >= 0 ? row : -1;
    if (next == selectedRow_)
        return;
    selectedRow_ = next;
    emit selectionChanged();
}

} // namespace lumiset
