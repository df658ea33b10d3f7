// The system settings window.
#include "ui/screenshots/Shots.h"
#include "ui/settings/SettingsWindow.h"

namespace lumiset::shots {

// Built over a workspace without sample photos and saved at its opening size, showing the album's
// stored settings.
void settingsShots() {
    const std::unique_ptr<AppServices> workspace = makeWorkspace(false);
    ui::SettingsWindow window(*workspace);
    save(&window, QStringLiteral("settings.png"));
}

} // namespace lumiset::shots
