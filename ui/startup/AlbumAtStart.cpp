#include "ui/startup/AlbumAtStart.h"

#include "core/Error.h"
#include "ui/DesktopWindows.h"
#include "ui/dialogs/MessageBox.h"

#include <QTimer>
#include <optional>

namespace lumiset::ui {

MainWindowFactory DesktopWindowsWithAlbum(const QString& path) {
    return [path](AppServices& workspace) -> QWidget* {
        std::optional<Error> problem;
        try {
            workspace.document.open(path);
        } catch (const Error& error) {
            problem = error;
        }
        // Made after the album is in, so the window starts with its photos and lists.
        QWidget* main = MakeDesktopWindows(workspace);
        if (problem)
            QTimer::singleShot(0, main, [main, error = *problem] { ShowError(main, error); });
        return main;
    };
}

} // namespace lumiset::ui
