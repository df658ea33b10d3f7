// The choices of a production as data: every album type, TV system, picture quality and sync mode with the
// word the command line and the album state use, what a window shows for it, the control that shows it,
// and which one is the default. `lumiset produce` and the production windows read these lists, so a word,
// a caption or a default lives in one place.
#pragma once

#include "core/AlbumTime.h"
#include "media/AlbumFormat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumiset {

template <typename Value> struct OptionChoice {
    Value value;
    QString word;    // "DVD", "PAL", "gaoqing", "music": typed on the command line, kept in the album state
    QString caption; // what a window shows for it
    QString control; // the objectName of the control that shows it
    bool isDefault = false;
};

// The seven types, in the order of the main window's buttons; each type's caption is its button's hint.
const QList<OptionChoice<AlbumType>>& AlbumTypeChoices();
const QList<OptionChoice<TvSystem>>& TvSystemChoices();
const QList<OptionChoice<PictureQuality>>& PictureQualityChoices();
const QList<OptionChoice<SyncMode>>& SyncModeChoices();

// The choice whose word is `word` (case as given), or nothing.
template <typename Value>
std::optional<Value> ChoiceFromWord(const QList<OptionChoice<Value>>& choices, const QString& word,
                                    Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    for (const OptionChoice<Value>& choice : choices)
        if (choice.word.compare(word, cs) == 0)
            return choice.value;
    return std::nullopt;
}

// The entry of `value`; every value of the enumeration has one.
template <typename Value>
const OptionChoice<Value>& ChoiceOf(const QList<OptionChoice<Value>>& choices, Value value) {
    for (const OptionChoice<Value>& choice : choices)
        if (choice.value == value)
            return choice;
    return choices.first();
}

template <typename Value> Value DefaultChoice(const QList<OptionChoice<Value>>& choices) {
    for (const OptionChoice<Value>& choice : choices)
        if (choice.isDefault)
            return choice.value;
    return choices.first().value;
}

template <typename Value> QStringList ChoiceWords(const QList<OptionChoice<Value>>& choices) {
    QStringList words;
    for (const OptionChoice<Value>& choice : choices)
        words.append(choice.word);
    return words;
}

} // namespace lumiset
