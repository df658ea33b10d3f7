// What only the running program needs, shared by its windows, one typed part per concern: the selection,
// the page and zoom of the main window, playback and production. None of it belongs to the album, so
// jobs never copy it and files never store it.
#pragma once

#include "core/AlbumDocument.h"
#include "core/AlbumTime.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace lumiset {

// Which photo is chosen (through Session::selectPhotoRow) and which cell the mouse was last over.
struct SelectionState {
    int hoveredCell = -1; // 0-based photo cell of the main window, -1 for none
};

// What the main window shows.
struct ViewState {
    int page = 0;            // photo page, 0-based
    QSize displaySize{9, 9}; // size the selected photo is shown at in the main view
    QString windowMode = QStringLiteral("moren_chuangkou"); // "fangda_chuangkou", "quanping_chuangkou"
};

struct PlaybackState {
    bool playing = false;                 // most commands that change the album refuse then
    bool startupAnimationShowing = false; // the start-up movie covers the main view
};

struct ProductionState {
    SyncMode sync = SyncMode::Template; // chosen in the synchronisation window
};

// The session of one run, shared by the windows (passed to them, never a global). It follows the
// document: when photo rows go (a deletion, an undone import, another album), a selected photo row
// would name another photo, so the selection is dropped.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(AlbumDocument& document, QObject* parent = nullptr);

    SelectionState selection;
    ViewState view;
    PlaybackState playback;
    ProductionState production;
    // A command another window asks the main window to run once it has closed, by the word the windows
    // pass for it ("dakai_mobanguanli_anniu": template management); empty for none.
    QString deferredCommand;

    bool isPlaying() const { return playback.playing; }
    // The selected photo row, or -1.
    int selectedPhotoRow() const { return selectedRow_; }
    void selectPhotoRow(int row);

signals:
    void selectionChanged();

private:
    int selectedRow_ = -1;
    int photoRows_ = 0;
};

} // namespace lumiset
