// The shape of a window that edits values of the album: it reads a plain value struct from the album,
// shows it in its controls, reads it back from them, validates it and applies it once, as one undoable
// step. While a slider is held, every position it passes is shown in the album at once and the whole
// drag is still one step. See docs/adding-a-window.md.
#pragma once

#include "core/AlbumDocument.h"

#include <QString>
#include <functional>
#include <optional>

class QSlider;

namespace lumiset::ui {

template <typename Values> class ValueEditor {
public:
    explicit ValueEditor(AlbumDocument& document) : document_(document) {}
    virtual ~ValueEditor() = default;
    ValueEditor(const ValueEditor&) = delete;
    ValueEditor& operator=(const ValueEditor&) = delete;

    // The values as the album holds them now.
    Values stored() const { return read(document_.album()); }

    // Applies `values` as one undoable step called stepText(); nothing happens when they equal what the
    // album holds. Returns the problem to show when they are not valid (the album stays as it was).
    std::optional<QString> apply(const Values& values) {
        if (const std::optional<QString> problem = validate(values))
            return problem;
        Album next = document_.album();
        write(values, next);
        document_.apply(stepText(), std::move(next), dragKey_);
        return std::nullopt;
    }

    // Between these, every apply() joins the same step (a slider drag).
    void beginDrag() { dragKey_ = document_.newMergeKey(); }
    void endDrag() { dragKey_ = -1; }

protected:
    virtual Values read(const Album& album) const = 0;
    virtual std::optional<QString> validate(const Values&) const { return std::nullopt; }
    virtual void write(const Values& values, Album& album) const = 0;
    virtual QString stepText() const = 0;

    AlbumDocument& document() const { return document_; }

private:
    AlbumDocument& document_;
    int dragKey_ = -1;
};

// Makes a press on `slider` begin a drag, each value it takes while held call `moved`, and the release
// end the drag; a value set with the keyboard or the wheel calls `moved` as a step of its own.
void BindSliderDrag(QSlider* slider, std::function<void()> begin, std::function<void(int value)> moved,
                    std::function<void()> end);

} // namespace lumiset::ui
