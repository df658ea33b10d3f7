/*
 * Maps each album type, TV system and picture quality to and from the word its choice table gives
 * it. It also gives each album type the frame sizes offered, the one picked at launch, its file
 * ending and whether it is a disc type.
 */
#include "media/AlbumFormat.h"

#include "media/ProductionOptions.h"

namespace lumiset {

QString AlbumTypeWord(AlbumType type) {
    return ChoiceOf(AlbumTypeChoices(), type).word;
}

std::optional<AlbumType> AlbumTypeFromWord(const QString& word) {
    return ChoiceFromWord(AlbumTypeChoices(), word);
}

QString TvSystemWord(TvSystem system) {
    return ChoiceOf(TvSystemChoices(), system).word;
}

std::optional<TvSystem> TvSystemFromWord(const QString& word) {
    return ChoiceFromWord(TvSystemChoices(), word);
}

QString PictureQualityWord(PictureQuality quality) {
    return ChoiceOf(PictureQualityChoices(), quality).word;
}

std::optional<PictureQuality> PictureQualityFromWord(const QString& word) {
    return ChoiceFromWord(PictureQualityChoices(), word);
}

QList<QSize> OutputSizes(AlbumType type) {
    QList<QSize> sizes{{320, 176},  {464, 256},  {640, 368},   {800, 480},  {1280, 720},
                       {1440, 816}, {1600, 896}, {1920, 1080}, {2048, 1152}};
    // VCD keeps the first five sizes, from 320 × 176 up to 1280 × 720.
    if (type == AlbumType::VCD)
        sizes.resize(5);
    // WMV and MOV get 1920 × 1088 in place of 1920 × 1080 at index 7.
    if (type == AlbumType::WMV || type == AlbumType::MOV)
        sizes[7] = QSize(1920, 1088);
    return sizes;
}

int LaunchSizeIndex(AlbumType type) {
    // Index 7 is 1920 × 1088 for MOV, as set in OutputSizes. Index 4 is 1280 × 720 in every type's
    // list, and it is the last entry of VCD's.
    return type == AlbumType::MOV ? 7 : 4;
}

QString FileEnding(AlbumType type) {
    switch (type) {
    case AlbumType::VCD:
    case AlbumType::SVCD:
    case AlbumType::DVD:
        return QStringLiteral(".mpg");
    case AlbumType::AVI:
        return QStringLiteral(".avi");
    case AlbumType::WMV:
        return QStringLiteral(".wmv");
    case AlbumType::MP4:
        return QStringLiteral(".mp4");
    case AlbumType::MOV:
        return QStringLiteral(".mov");
    }
    // Reached only with a value outside the named enumerators, which gets an empty ending.
    return {};
}

bool IsDiscType(AlbumType type) {
    return type == AlbumType::VCD || type == AlbumType::SVCD || type == AlbumType::DVD;
}

} // namespace lumiset
