// The system settings window (TForm18, "系统设置"): the visible setting groups as radio buttons named
// after their controls, "恢复默认设置" (Button2) and "返  回" (Button3). The settings belong to the album.
// The window edits a copy of them (SettingsValues): clicks and the reset change only the window, and
// closing it applies them as one undoable step, so they are saved with the album file. While it is open
// it follows the document when the settings change under it (an undo).
#pragma once
#include "application/WindowContext.h"
#include "ui/kit/FramedWindow.h"
#include "ui/kit/ValueEditor.h"

#include <QMap>

class QRadioButton;

namespace lumiset::ui {

// What the window edits: the album's settings map, by control name.
struct SettingsValues {
    QMap<QString, QString> settings;
    bool operator==(const SettingsValues&) const = default;
};

class SettingsEditor : public ValueEditor<SettingsValues> {
public:
    using ValueEditor::ValueEditor;

protected:
    SettingsValues read(const Album& album) const override { return {album.settings}; }
    void write(const SettingsValues& values, Album& album) const override {
        album.settings = values.settings;
    }
    QString stepText() const override;
};

class SettingsWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(WindowContext context, QWidget* parent = nullptr);
    // Shows the window modally (the main window checks the command's needs first).
    static void open(QWidget* parent, WindowContext context);

    // The values the controls show.
    SettingsValues values() const { return values_; }
    void setValues(const SettingsValues& values);

private:
    void choose(const QString& control);
    void resetToDefaults();
    void applyAndClose();

    SettingsEditor editor_;
    SettingsValues values_;
    QMap<QString, QRadioButton*> buttons_;
};

} // namespace lumiset::ui
