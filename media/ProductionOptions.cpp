/*
 * Holds the fixed choices of the production settings as four lists, each built once on first call
 * and returned by reference. Each entry pairs an enum value with a short key, a caption and an
 * object name. One entry in the TV system, picture quality and sync lists carries a trailing true.
 */
#include "media/ProductionOptions.h"

namespace lumiset {

// Discs come first, then files, in the order shown. No entry sets the trailing flag, so all seven
// keep the struct's default for it.
const QList<OptionChoice<AlbumType>>& AlbumTypeChoices() {
    // A function-local static is built once, safely across threads. The returned reference
    // therefore stays valid until the program ends, and every caller shares one list.
    static const QList<OptionChoice<AlbumType>> choices{
        {AlbumType::VCD, QStringLiteral("VCD"), QStringLiteral("支持VCD格式相册"),
         QStringLiteral("suiButton14")},
        {AlbumType::SVCD, QStringLiteral("SVCD"), QStringLiteral("支持SVCD格式相册"),
         QStringLiteral("suiButton13")},
        {AlbumType::DVD, QStringLiteral("DVD"), QStringLiteral("支持DVD格式相册 － 推荐使用"),
         QStringLiteral("suiButton12")},
        {AlbumType::AVI, QStringLiteral("AVI"), QStringLiteral("支持AVI格式相册"),
         QStringLiteral("suiButton11")},
        {AlbumType::WMV, QStringLiteral("WMV"), QStringLiteral("支持WMV格式相册"),
         QStringLiteral("Button43")},
        {AlbumType::MP4, QStringLiteral("MP4"), QStringLiteral("支持MP4格式相册"),
         QStringLiteral("Button42")},
        {AlbumType::MOV, QStringLiteral("MOV"), QStringLiteral("支持MOV格式相册"),
         QStringLiteral("Button44")},
    };
    return choices;
}

const QList<OptionChoice<TvSystem>>& TvSystemChoices() {
    static const QList<OptionChoice<TvSystem>> choices{
        {TvSystem::Pal, QStringLiteral("PAL"), QStringLiteral("PAL 电视制式"),
         QStringLiteral("RadioButton_dianshizhishi_PAL"), true},
        {TvSystem::Ntsc, QStringLiteral("NTSC"), QStringLiteral("NTSC 电视制式"),
         QStringLiteral("RadioButton_dianshizhishi_NTSC")},
    };
    return choices;
}

// High carries the trailing true, as Pal and Template do in their lists. Only the Super caption
// adds a bracketed note.
const QList<OptionChoice<PictureQuality>>& PictureQualityChoices() {
    static const QList<OptionChoice<PictureQuality>> choices{
        {PictureQuality::Standard, QStringLiteral("biaoqing"), QStringLiteral("标清画质效果"),
         QStringLiteral("RadioButton_yiban_huazhi")},
        {PictureQuality::High, QStringLiteral("gaoqing"), QStringLiteral("高清画质效果"),
         QStringLiteral("RadioButton_gaoqing_huazhi"), true},
        {PictureQuality::Super, QStringLiteral("chaoqing"), QStringLiteral("超清画质效果 (画面细腻)"),
         QStringLiteral("RadioButton_chaoqing_huazhi")},
    };
    return choices;
}

const QList<OptionChoice<SyncMode>>& SyncModeChoices() {
    // Both captions hold two blanks before the bracket.
    static const QList<OptionChoice<SyncMode>> choices{
        {SyncMode::Template, QStringLiteral("template"), QStringLiteral("随模板文件同步  (音乐循环)"),
         QStringLiteral("RadioButton_moban_tongbu"), true},
        {SyncMode::Music, QStringLiteral("music"), QStringLiteral("随音乐文件同步  (模板循环)"),
         QStringLiteral("RadioButton_yinyue_tongbu")},
    };
    return choices;
}

} // namespace lumiset
