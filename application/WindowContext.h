// What an editing window may use: the document it changes, the session, the catalogue and the data
// folder. A window gets this and the one thing it edits, never the whole AppServices, so what it can
// touch is plain from its constructor.
#pragma once

#include "application/AppServices.h"

namespace lumiset {

struct WindowContext {
    // Cut from the services of the run (implicit: a window is opened with the services at hand).
    WindowContext(AppServices& services) // NOLINT(google-explicit-constructor)
        : document(services.document), session(services.session), catalogue(services.catalogue),
          paths(services.paths) {}

    AlbumDocument& document;
    Session& session;
    const TemplateCatalogue& catalogue;
    const DataPaths& paths;
};

} // namespace lumiset
