/*
 * Holds the one table of interface commands. Each entry gives an id, its captions, a shortcut
 * slot, what the album and session must allow, which clocks or page refresh after it, a flag set
 * only for entries made by opener, and its undo text. The table is built once on first use. InfoOf
 * finds an entry through an index from id to position, CommandOfCaption searches the captions, and
 * RefusalOf turns an entry's needs into the message shown when the command may not run now.
 */
#include "application/CommandTable.h"

#include "core/Album.h"
#include "core/Session.h"

#include <QHash>

namespace lumiset {

namespace {

// kGuarded asks only that nothing is playing; kWithPhotos also asks for at least one photo.
constexpr int kGuarded = static_cast<int>(Need::NotPlaying);
constexpr int kWithPhotos = kGuarded | static_cast<int>(Need::Photos);

// An opener entry has no shortcut and no undo text and sets the flag to true. By default it is
// blocked while playing and refreshes nothing afterwards.
CommandInfo opener(CommandId id, const QString& caption, int needs = kGuarded, int after = 0) {
    return {id, {caption}, ShortcutSlot::None, needs, after, true, {}};
}

// Both clock bits together, for commands that change the total and the elapsed time.
constexpr int kClocks =
    static_cast<int>(AfterWindow::TotalClock) | static_cast<int>(AfterWindow::ElapsedClock);

QList<CommandInfo> MakeTable() {
    using C = CommandId;
    using S = ShortcutSlot;
    // fromUtf8 keeps the Chinese captions intact whatever the source's narrow encoding.
    auto q = [](const char* text) { return QString::fromUtf8(text); };
    // Quit has two captions, so either one finds it. Quit, the window sizes, Stop, About and
    // PictureEffects have needs 0, so they work while the album plays. Play asks for photos and
    // used templates but not for NotPlaying.
    return {
        {C::NewAlbum, {q("新建文件")}, S::New, kGuarded, 0, false, {}},
        {C::OpenAlbum, {q("打开文件")}, S::Open, kGuarded, 0, false, {}},
        {C::SaveAlbum, {q("保存文件")}, S::Save, kGuarded, 0, false, {}},
        {C::SaveAlbumAs, {q("另存文件")}, S::SaveAs, kGuarded, 0, false, {}},
        {C::ClearAlbum, {q("清空数据")}, S::None, kGuarded, 0, false, q("清空数据")},
        {C::Quit, {q("退出文件"), q("退出软件")}, S::Quit, 0, 0, false, {}},
        {C::Undo, {q("撤销")}, S::Undo, kGuarded, 0, false, {}},
        {C::Redo, {q("重做")}, S::Redo, kGuarded, 0, false, {}},

        opener(C::AddPhotos, q("添加照片"), kGuarded, kClocks | static_cast<int>(AfterWindow::FirstPage)),
        opener(C::AddMusic, q("添加音乐"), kGuarded, static_cast<int>(AfterWindow::TotalClock)),
        opener(C::AddLyrics, q("添加歌词")),
        opener(C::CropPhotos, q("照片剪裁")),
        opener(C::PictureQuality, q("画面质量")),
        opener(C::Sync, q("同步效果"), kGuarded, kClocks),
        opener(C::ManageTemplates, q("模板管理"), kGuarded | static_cast<int>(Need::PhotosForManaging),
               static_cast<int>(AfterWindow::TotalClock)),
        opener(C::InsertVideo, q("插入视频")),
        opener(C::TextEffects, q("文字特效")),
        opener(C::Backgrounds, q("背景图片")),
        opener(C::Settings, q("系统设置")),
        opener(C::ProduceVcd, q("VCD")),
        opener(C::ProduceSvcd, q("SVCD")),
        opener(C::ProduceDvd, q("DVD")),
        opener(C::ProduceAvi, q("AVI")),
        opener(C::ProduceMp4, q("MP4")),
        opener(C::ProduceWmv, q("WMV")),
        opener(C::ProduceMov, q("MOV")),
        // The picture effect window may open while the album plays.
        opener(C::PictureEffects, q("画面特效"), 0),
        opener(C::PhotoFiles, q("照片文件"), kWithPhotos),

        {C::FirstPage, {q("第一页")}, S::None, kWithPhotos, 0, false, {}},
        {C::PreviousPage, {q("上一页")}, S::None, kWithPhotos, 0, false, {}},
        {C::NextPage, {q("下一页")}, S::None, kWithPhotos, 0, false, {}},
        {C::LastPage, {q("末一页")}, S::None, kWithPhotos, 0, false, {}},
        {C::ViewPhoto, {q("查看照片")}, S::None, kWithPhotos, 0, false, {}},
        {C::PreviewEffects, {q("预览效果")}, S::None, kGuarded, 0, false, {}},
        {C::ZoomIn, {q("放大")}, S::None, kWithPhotos, 0, false, {}},
        {C::ZoomOut, {q("缩小")}, S::None, kWithPhotos, 0, false, {}},
        {C::ZoomDefault, {q("默认")}, S::None, kWithPhotos, 0, false, {}},
        {C::DeletePhoto, {q("删除照片")}, S::Delete, kWithPhotos, 0, false, q("删除照片")},
        {C::DeleteAllPhotos, {q("全部删除")}, S::None, kWithPhotos, 0, false, q("删除照片")},

        {C::FullScreenWindow, {q("全屏窗口")}, S::None, 0, 0, false, {}},
        {C::EnlargedWindow, {q("放大窗口")}, S::None, 0, 0, false, {}},
        {C::DefaultWindow, {q("默认窗口")}, S::None, 0, 0, false, {}},
        {C::Play,
         {q("播放")},
         S::None,
         static_cast<int>(Need::Photos) | static_cast<int>(Need::UsedTemplates),
         0,
         false,
         {}},
        {C::Stop, {q("停止")}, S::None, 0, 0, false, {}},
        {C::About, {q("软件简介")}, S::Help, 0, 0, false, {}},
    };
}

} // namespace

const QList<CommandInfo>& CommandTable() {
    // A function-local static is built on the first call, and that start is thread-safe by the
    // language rules.
    static const QList<CommandInfo> table = MakeTable();
    return table;
}

const CommandInfo& InfoOf(CommandId id) {
    // The index is built once, from the finished table. An id absent from the table gets position
    // 0 from QHash::value's default.
    static const QHash<int, qsizetype> index = [] {
        QHash<int, qsizetype> byId;
        for (qsizetype i = 0; i < CommandTable().size(); ++i)
            byId.insert(static_cast<int>(CommandTable()[i].id), i);
        return byId;
    }();
    return CommandTable()[index.value(static_cast<int>(id))];
}

std::optional<CommandId> CommandOfCaption(const QString& caption) {
    // The first entry whose captions contain the exact text, case included, wins.
    for (const CommandInfo& info : CommandTable())
        if (info.captions.contains(caption))
            return info.id;
    return std::nullopt;
}

std::optional<QString> RefusalOf(CommandId id, const Album& album, const Session& session) {
    const CommandInfo& info = InfoOf(id);
    // The order of the checks decides the message. Play on an album with neither photos nor
    // templates reports the missing photos, because that check comes before the template check.
    if (info.has(Need::NotPlaying) && session.isPlaying())
        return QStringLiteral("正在播放相册,点停止按钮后,再操作！");
    if (info.has(Need::PhotosForManaging) && album.photos.isEmpty())
        return QStringLiteral("没有添加照片文件！使用模板管理功能,至少添加一张照片文件！");
    if (info.has(Need::Photos) && album.photos.isEmpty())
        return QStringLiteral("没有添加照片文件！");
    if (info.has(Need::UsedTemplates) && album.usedTemplates.isEmpty())
        return QStringLiteral("没有添加模板文件！");
    return std::nullopt;
}

} // namespace lumiset
