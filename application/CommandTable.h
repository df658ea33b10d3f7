// Every user command by a typed id, declared once as data: its captions (the first is what buttons and
// menus show, the others are its aliases), the standard key it takes, what it needs before it may run
// and what the main window refreshes after the window it opens. Buttons, menu items, aliases and
// subcommands find a command by its id; a caption never decides what runs.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumiset {

class Album;
class Session;

enum class CommandId {
    // Album files and quitting.
    NewAlbum,
    OpenAlbum,
    SaveAlbum,
    SaveAlbumAs,
    ClearAlbum,
    Quit,
    Undo,
    Redo,
    // The function buttons' windows.
    AddPhotos,
    AddMusic,
    AddLyrics,
    CropPhotos,
    PictureQuality,
    Sync,
    ManageTemplates,
    InsertVideo,
    TextEffects,
    Backgrounds,
    Settings,
    ProduceVcd,
    ProduceSvcd,
    ProduceDvd,
    ProduceAvi,
    ProduceMp4,
    ProduceWmv,
    ProduceMov,
    PictureEffects,
    PhotoFiles,
    // Photo pages and the main view.
    FirstPage,
    PreviousPage,
    NextPage,
    LastPage,
    ViewPhoto,
    PreviewEffects,
    ZoomIn,
    ZoomOut,
    ZoomDefault,
    DeletePhoto,
    DeleteAllPhotos,
    // Window modes, playback, the introduction.
    FullScreenWindow,
    EnlargedWindow,
    DefaultWindow,
    Play,
    Stop,
    About,
};

// The standard key a command takes, where a desktop user expects one.
enum class ShortcutSlot { None, New, Open, Save, SaveAs, Undo, Redo, Quit, Help, Delete };

// What must hold before a command runs; each refusal has its own message.
enum class Need {
    NotPlaying = 1,        // "正在播放相册,点停止按钮后,再操作！"
    Photos = 2,            // "没有添加照片文件！"
    UsedTemplates = 4,     // "没有添加模板文件！"
    PhotosForManaging = 8, // template management's own wording of "needs photos"
};

// What the main window brings up to date after the window a command opened has closed (the side lists
// follow the document by themselves).
enum class AfterWindow {
    TotalClock = 1,   // the total clock is recomputed
    ElapsedClock = 2, // the elapsed clock goes back to rest
    FirstPage = 4,    // back to the first photo page, no photo selected, when there are photos
};

struct CommandInfo {
    CommandId id;
    QStringList captions; // captions.first() is shown; the rest are aliases of the same command
    ShortcutSlot shortcut = ShortcutSlot::None;
    int needs = 0;       // Need flags
    int afterWindow = 0; // AfterWindow flags
    bool opensWindow = false;
    QString undoText; // the step's text when it changes the album, empty otherwise

    const QString& caption() const { return captions.first(); }
    bool has(Need need) const { return needs & static_cast<int>(need); }
    bool refreshes(AfterWindow what) const { return afterWindow & static_cast<int>(what); }
};

// Every command, in menu order.
const QList<CommandInfo>& CommandTable();
const CommandInfo& InfoOf(CommandId id);
// The command one of whose captions is `caption`, if any: for tests and the screenshots, which name
// commands as a user reads them.
std::optional<CommandId> CommandOfCaption(const QString& caption);

// The message refusing `id` now, or nothing when its needs hold.
std::optional<QString> RefusalOf(CommandId id, const Album& album, const Session& session);

} // namespace lumiset
