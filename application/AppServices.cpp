/*
 * Builds the shared services, wiring the import jobs so that the automatic text and picture
 * effects run hidden after an import.
 */
#include "application/AppServices.h"

namespace lumiset {

// Members start in declaration order, so random and effects exist before the effect runners that
// take them, and both runners exist before the import jobs whose lambdas call them through this.
// The document gets the member catalogue, not the moved-from parameter.
AppServices::AppServices(DataPaths dataPaths, TemplateCatalogue loaded)
    : paths(std::move(dataPaths)), catalogue(std::move(loaded)), document(&catalogue), session(document),
      effects(paths), textEffects(catalogue, effects, random), pictureEffects(catalogue, effects, random),
      importJobs(catalogue, paths, random,
                 AfterImportEffects{
                     [this](Album& album, const Job& job) { return textEffects.runHidden(album, &job); },
                     [this](Album& album, const Job& job) { return pictureEffects.runHidden(album, &job); }}),
      thumbnails() {}

} // namespace lumiset
