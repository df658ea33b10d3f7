#include "ui/photos/PhotoCommands.h"

#include "application/AlbumCommands.h"
#include "ui/dialogs/ConfirmBox.h"
#include "ui/dialogs/MessageBox.h"

namespace lumiset::ui {

namespace {

bool show(QWidget* parent, const EditResult& result) {
    for (const QString& message : result.messages)
        ShowMessage(parent, message);
    return result.changed;
}

} // namespace

bool DeleteOnePhoto(QWidget* parent, AppServices& services, int row) {
    return show(parent, lumiset::DeleteOnePhoto(services, row, ConfirmWithBox(parent)));
}

bool DeleteAllPhotos(QWidget* parent, AppServices& services) {
    return show(parent, lumiset::DeleteAllPhotos(services, ConfirmWithBox(parent)));
}

} // namespace lumiset::ui
