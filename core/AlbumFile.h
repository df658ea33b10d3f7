// The album file: JSON holding every album table as rows of text cells, and the settings.
//
//   { "format": "lumiset-album", "version": 1,
//     "tables": { "<table name>": [["cell", …], …], … }, "settings": { "<control>": "<value>" },
//     "templateIds": { "ListView_moban_shiyong": ["<template id of row 0>", …] } }
//
// A table's template id column (core/TableSchema.h) is kept under "templateIds", one id per row, not among
// the row's cells: readers that do not know it ignore it. Files without it are read with empty ids.
#pragma once

#include "core/Album.h"
#include "core/AlbumReferences.h"
#include "core/TemplateCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumiset {

inline const QString kAlbumFormat = QStringLiteral("lumiset-album");
constexpr int kAlbumVersion = 1;

QByteArray AlbumToJson(const Album& album);
// Parses and validates; throws Error saying what is wrong. `catalogueSize` (when >= 0) also checks that
// template numbers exist.
Album AlbumFromJson(const QByteArray& json, int catalogueSize = -1);
// The same, and finds every used template in `catalogue` (UpdateTemplateReferences): the album comes
// back with its template numbers and ids up to date, or Error names the templates no longer there.
Album AlbumFromJson(const QByteArray& json, const TemplateCatalogue& catalogue);

// Writes atomically: a failed save never replaces a good file. Throws Error naming the file.
void SaveAlbum(const Album& album, const QString& path);
// Returns the album of the file; the caller's current album stays untouched when this throws.
Album OpenAlbum(const QString& path, int catalogueSize = -1);
Album OpenAlbum(const QString& path, const TemplateCatalogue& catalogue);

} // namespace lumiset
