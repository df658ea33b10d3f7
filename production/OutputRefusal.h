// Where a production may write its video: never over a file the album reads, nor over anything but a
// writable regular file.
#pragma once

#include "core/Album.h"
#include "production/Production.h"

#include <QString>
#include <optional>

namespace lumiset {

// Why the video may not be written at `request.outputPath`, as a message naming it: it is one of the
// album's own files (`request.albumFile`, a photo or background, a song, a lyric file) or the program,
// links to one included; or PartFile::TargetRefusal refuses it (too long a name, a folder, a link, a
// device or pipe, a read-only file). Nothing when it may; an existing writable file is then replaced.
// Production checks it before rendering anything; the production window before it offers to replace.
std::optional<QString> OutputRefusal(const Album& album, const ProductionRequest& request);

} // namespace lumiset
