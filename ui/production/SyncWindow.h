// The synchronisation window (TForm7, "同步效果"): whether the album's length follows the templates (the
// music repeats) or the music (the templates repeat). It edits the session's production state; closing it
// ("确定" or the frame's close button) keeps the choice, and the main window then recomputes its clocks.
#pragma once

#include "core/Session.h"
#include "ui/kit/FramedWindow.h"
#include "ui/production/ChoiceGroup.h"

#include <memory>

namespace lumiset::ui {

class SyncWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit SyncWindow(Session& session, QWidget* parent = nullptr);
    static void open(QWidget* parent, Session& session);

    SyncMode value() const { return value_; }
    void setValue(SyncMode sync);

private:
    void keepAndClose();

    Session& session_;
    SyncMode value_;
    std::unique_ptr<ChoiceGroup<SyncMode>> group_;
};

} // namespace lumiset::ui
