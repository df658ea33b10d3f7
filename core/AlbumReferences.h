// Keeping the references between album tables right, driven by the table descriptions: removing rows
// shifts every reference into the table, and the consistency check finds every broken one.
#pragma once

#include "core/Album.h"
#include "core/TemplateCatalogue.h"

#include <QList>
#include <QStringList>

namespace lumiset {

// Removes `rows` of `table` (any order) and keeps the album consistent: rows that follow the table go
// with the same indices, references to a removed row are emptied or take their row with them (as the
// table description says), later references shift down, and 1-based position columns are renumbered.
// Throws Error for a row that does not exist, or for a table whose rows follow another's (nothing is
// removed then).
void RemoveRows(Album& album, TableId table, QList<int> rows);

// Every broken reference between the album's tables (empty when consistent). `catalogueSize` (when >= 0)
// also checks that template numbers exist.
QStringList AlbumProblems(const Album& album, int catalogueSize = -1);

// The catalogue row of used-template row `usedRow`'s template. It is found by the template id the row
// keeps, confirmed by the template's name; a template whose package was renamed or moved is found by its
// name when exactly one template has it. A row made before ids were kept is found by its number (hand-made
// rows may carry any name; UpdateTemplateReferences confirms the names of opened files). Throws Error
// naming the template when it is no longer in the catalogue.
int FindUsedTemplate(const Album& album, const TemplateCatalogue& catalogue, int usedRow);

// Finds every used template as FindUsedTemplate does, except that a row without an id must also carry its
// template's name at its number (an older album whose templates have shifted since), and brings the rows
// up to date: the template number of each used template and of its slots, its id, and its name where the
// row had none. Throws Error naming every template no longer in the catalogue; the album is unchanged
// then.
void UpdateTemplateReferences(Album& album, const TemplateCatalogue& catalogue);

} // namespace lumiset
