/*
 * Keeps the album's undo history as whole-album snapshots: each change becomes an AlbumStep
 * holding the album before and after, and QUndoStack's redo and undo call install with one of
 * them. apply refreshes the derived lists, compares tables and choices, and pushes a step only
 * when something differs; QUndoStack::push runs redo at once, so the new album is installed
 * through the stack. install compares old with new to choose which signals to emit. Opening and
 * starting a new album clear the history and mark it clean, saving marks it clean, and the stack's
 * cleanChanged drives modifiedChanged.
 */
#include "core/AlbumDocument.h"

#include "core/AlbumFile.h"

#include <QFileInfo>
#include <QUndoCommand>

namespace lumiset {

namespace {

// Compares every table of the schema list one by one, so the result names exactly the tables whose
// contents differ.
TableSet changedTables(const Album& before, const Album& after) {
    TableSet changed;
    for (const TableSchema& schema : AlbumTableSchemas())
        if (after.table(schema.id) != before.table(schema.id))
            changed.insert(schema.id);
    return changed;
}

// Settings and facts are the album's choices; a change to them alone still counts as a change.
bool sameChoices(const Album& a, const Album& b) {
    return a.settings == b.settings && a.facts == b.facts;
}

} // namespace

class AlbumStep : public QUndoCommand {
public:
    AlbumStep(AlbumDocument& document, const QString& text, Album before, Album after, int mergeKey = -1)
        : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after)),
          mergeKey_(mergeKey) {}
    void redo() override { document_.install(after_); }
    void undo() override { document_.install(before_); }
    // QUndoStack merges a pushed step into the one before when both have the same id (-1: never).
    int id() const override { return mergeKey_; }
    // QUndoStack calls this only when both ids match and are not -1. Example: a drag with key 3
    // from A to B and back to A keeps before_ A, after_ becomes A, the step is obsolete and the
    // stack drops it.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const AlbumStep*>(other);
        if (next->mergeKey_ != mergeKey_)
            return false;
        after_ = next->after_;
        // A drag that ends where it began changed nothing and leaves no step.
        setObsolete(after_ == before_);
        return true;
    }

private:
    AlbumDocument& document_;
    Album before_;
    Album after_;
    int mergeKey_;
};

// Registering TableSet lets tablesChanged cross queued connections.
AlbumDocument::AlbumDocument(const TemplateCatalogue* catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    qRegisterMetaType<lumiset::TableSet>();
    connect(&undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

TableSet AlbumDocument::apply(const QString& text, Album next) {
    return apply(text, std::move(next), -1);
}

// Derived lists are refreshed before comparing, so a `next` whose only difference is a stale
// derived list records no step.
TableSet AlbumDocument::apply(const QString& text, Album next, int mergeKey) {
    next.refreshDerived();
    const TableSet changed = changedTables(album_, next);
    if (changed.isEmpty() && sameChoices(album_, next))
        return {};
    // push runs redo, which installs `next` and emits the signals before this returns.
    undoStack_.push(new AlbumStep(*this, text, album_, std::move(next), mergeKey));
    return changed;
}

// Keys start at 1 and only grow, so they never match -1, the id of steps that never merge.
int AlbumDocument::newMergeKey() {
    return ++lastMergeKey_;
}

TableSet AlbumDocument::applyOutcome(const QString& text, const JobOutcome& outcome) {
    if (!outcome.isDone() || !outcome.album)
        return {};
    return apply(text, *outcome.album);
}

// Both comparisons use the old album, so they must run before album_ is overwritten.
void AlbumDocument::install(Album album) {
    const TableSet changed = changedTables(album_, album);
    const bool settings = !sameChoices(album_, album);
    album_ = std::move(album);
    if (!changed.isEmpty())
        emit tablesChanged(changed);
    if (settings)
        emit settingsChanged();
}

QString AlbumDocument::displayName() const {
    return filePath_.isEmpty() ? QStringLiteral("未命名相册") : QFileInfo(filePath_).fileName();
}

// Clearing first means the install below is not recorded as a step.
void AlbumDocument::replaceWithoutHistory(Album album, const QString& path) {
    album.refreshDerived();
    undoStack_.clear();
    install(std::move(album));
    if (path != filePath_) {
        filePath_ = path;
        emit filePathChanged(filePath_);
    }
    // Emitted explicitly because cleanChanged fires only when the clean state changes, and the
    // stack may already have been clean.
    undoStack_.setClean();
    emit modifiedChanged(false);
}

void AlbumDocument::newAlbum() {
    replaceWithoutHistory(Album(), QString());
}

void AlbumDocument::open(const QString& path) {
    // OpenAlbum throws before anything is replaced, so a failed open leaves album, path and
    // history as they were.
    Album opened = catalogue_ ? OpenAlbum(path, *catalogue_) : OpenAlbum(path);
    replaceWithoutHistory(std::move(opened), QFileInfo(path).absoluteFilePath());
}

void AlbumDocument::save() {
    if (filePath_.isEmpty())
        throw Error(QStringLiteral("相册还没有文件名, 请用“另存文件”"));
    saveAs(filePath_);
}

// SaveAlbum runs first; if it throws, the file path and clean state stay as they were. The path is
// compared in absolute form, as open stores it.
void AlbumDocument::saveAs(const QString& path) {
    SaveAlbum(album_, path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != filePath_) {
        filePath_ = absolute;
        emit filePathChanged(filePath_);
    }
    undoStack_.setClean();
}

} // namespace lumiset
