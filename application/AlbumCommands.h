// The commands that change the album in one step on the interface thread, each with its question (asked
// through the injected Confirm, so windows show their box, the command line answers from --yes and tests
// script the answer), its undo text (CommandTable) and its outcome: whether the album changed and the
// messages to show.
#pragma once

#include "core/Confirm.h"
#include "core/JobOutcome.h"

namespace lumiset {

class AlbumDocument;
class AppServices;

// "清空数据": everything the album holds goes as one step that "撤销" brings back; the settings stay.
// Says so when there is nothing to clear.
EditResult ClearAlbum(AlbumDocument& document, const Confirm& confirm);
// "删除照片": photo row `row` (-1: none selected), after its question.
EditResult DeleteOnePhoto(AppServices& services, int row, const Confirm& confirm);
// "全部删除": every photo with its templates and automatic text effects, after its question.
EditResult DeleteAllPhotos(AppServices& services, const Confirm& confirm);

} // namespace lumiset
