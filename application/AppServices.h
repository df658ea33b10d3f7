// What one run of the program shares: the data folder, the template catalogue loaded at start, the album
// document and the session, and the operations built on them. Made once, after the catalogue has loaded,
// by the desktop start-up, by `lumiset album` and by tests over a small data folder, and passed on by
// reference (never a global). Windows get a WindowContext cut from it, not the whole of it.
#pragma once
#include "core/AlbumDocument.h"
#include "core/DataPaths.h"
#include "core/Random.h"
#include "core/Session.h"
#include "core/TemplateCatalogue.h"
#include "effects/AutomaticPictureEffects.h"
#include "effects/AutomaticTextEffects.h"
#include "effects/EffectLibrary.h"
#include "photos/ImportJobs.h"
#include "photos/ThumbnailLoader.h"

namespace lumiset {

class AppServices {
public:
    AppServices(DataPaths paths, TemplateCatalogue catalogue);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    const DataPaths paths;
    const TemplateCatalogue catalogue;
    AlbumDocument document;
    Session session;
    // Shared by the jobs; they run one at a time, so the engine is never used by two threads at once.
    SystemRandom random;
    const EffectLibrary effects;
    const AutomaticTextEffects textEffects;
    const AutomaticPictureEffects pictureEffects;
    const PhotoImportJobs importJobs;
    const ThumbnailLoader thumbnails;
};

} // namespace lumiset
