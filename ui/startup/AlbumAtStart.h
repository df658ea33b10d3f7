// `lumiset FILE.lumiset`: the windows open with that album loaded, as "打开文件" would load it. A file
// that cannot be read leaves the album empty and shows the message "打开文件" gives once the main window
// is up.
#pragma once

#include "ui/startup/DesktopStartup.h"

namespace lumiset::ui {

// The desktop windows of MakeDesktopWindows over the album of `path`.
MainWindowFactory DesktopWindowsWithAlbum(const QString& path);

} // namespace lumiset::ui
