/*
 * Builds one radio button per choice of each visible setting group, keyed by control name in
 * buttons_, and keeps the window's own copy of the album settings in values_. Clicks and the reset
 * each make a new copy through SystemSettings and push it to every button through setValues.
 * Nothing reaches the document until applyAndClose hands values_ to the editor. The document's
 * settingsChanged signal reloads values_ from the stored settings, so an undo while the window is
 * open replaces any edits not yet applied.
 */
#include "ui/settings/SettingsWindow.h"

#include "application/CommandTable.h"
#include "core/SystemSettings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiset::ui {

QString SettingsEditor::stepText() const {
    // The caption of the Settings command, so the undo step carries the command's name.
    return InfoOf(CommandId::Settings).caption();
}

SettingsWindow::SettingsWindow(WindowContext context, QWidget* parent)
    : FramedWindow(parent), editor_(context.document) {
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(QStringLiteral("系统设置"));
    resize(602, 585);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(22, 14, 22, 16);
    layout->setSpacing(10);
    for (const SettingGroup& group : SystemSettingGroups()) {
        if (group.hidden)
            continue; // still read, and kept by the reset, but not offered
        auto* box = new QGroupBox(group.caption, body());
        auto* row = new QHBoxLayout(box);
        // One group per box, so choices are exclusive within a setting but not across settings.
        auto* exclusive = new QButtonGroup(box);
        for (const SettingChoice& choice : group.choices) {
            auto* button = new QRadioButton(choice.caption, box);
            button->setObjectName(choice.control);
            exclusive->addButton(button);
            row->addWidget(button);
            // setValues walks this map to set each button, so every button has to be registered
            // here.
            buttons_.insert(choice.control, button);
            // The control name is copied into the lambda because choice only lives for this pass
            // of the loop.
            connect(button, &QRadioButton::clicked, this,
                    [this, control = choice.control] { choose(control); });
        }
        row->addStretch();
        layout->addWidget(box);
    }
    layout->addStretch();

    auto* reset = new QPushButton(QStringLiteral("恢复默认设置"), body());
    reset->setObjectName(QStringLiteral("Button2"));
    auto* back = new QPushButton(QStringLiteral("返  回"), body());
    back->setObjectName(QStringLiteral("Button3"));
    back->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    connect(reset, &QPushButton::clicked, this, &SettingsWindow::resetToDefaults);
    connect(back, &QPushButton::clicked, this, &SettingsWindow::applyAndClose);
    setCloseAction([this] { applyAndClose(); });
    connect(&context.document, &AlbumDocument::settingsChanged, this,
            [this] { setValues(editor_.stored()); });
    setValues(editor_.stored());
}

void SettingsWindow::setValues(const SettingsValues& values) {
    values_ = values;
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setChecked(IsSettingChecked(values_.settings, it.key()));
}

void SettingsWindow::choose(const QString& control) {
    // The change is made on a copy, then set, so values_ and the buttons are updated together.
    SettingsValues next = values_;
    SystemSettings(next.settings).check(control);
    setValues(next);
}

void SettingsWindow::resetToDefaults() {
    SettingsValues next = values_;
    // Like choose, this changes only the window's copy; the album gets it only when the window
    // closes.
    SystemSettings(next.settings).resetToDefaults();
    setValues(next);
}

// Every choice is valid, so applying cannot be refused.
void SettingsWindow::applyAndClose() {
    editor_.apply(values_);
    accept();
}

void SettingsWindow::open(QWidget* parent, WindowContext context) {
    // Modal and on the stack: open returns once the window has applied its values and closed.
    SettingsWindow window(context, parent);
    window.exec();
}

} // namespace lumiset::ui
