#include "ui/kit/StandardShortcuts.h"

#include <QAction>
#include <QWidget>

namespace lumiset::ui {

namespace {

struct Binding {
    QKeySequence::StandardKey standard; // the platform's keys
    QKeySequence common;                // the key every desktop knows the command by
};

Binding bindingOf(ShortcutSlot slot) {
    switch (slot) {
    case ShortcutSlot::New:
        return {QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)};
    case ShortcutSlot::Open:
        return {QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)};
    case ShortcutSlot::Save:
        return {QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)};
    case ShortcutSlot::SaveAs:
        return {QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    case ShortcutSlot::Undo:
        return {QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case ShortcutSlot::Redo:
        return {QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case ShortcutSlot::Quit:
        return {QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case ShortcutSlot::Help:
        return {QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)};
    case ShortcutSlot::Delete:
        return {QKeySequence::Delete, QKeySequence(Qt::Key_Delete)};
    case ShortcutSlot::None:
        break;
    }
    return {QKeySequence::UnknownKey, {}};
}

} // namespace

QList<QKeySequence> StandardShortcuts(ShortcutSlot slot) {
    if (slot == ShortcutSlot::None)
        return {};
    const Binding binding = bindingOf(slot);
    // Delete alone removes a photo: some key schemes add Ctrl+D, which nobody expects to delete with.
    if (slot == ShortcutSlot::Delete)
        return {binding.common};
    QList<QKeySequence> keys = QKeySequence::keyBindings(binding.standard);
    // Some key schemes have none for a command (Save As and Quit on Windows'), or not the one the
    // program's users are told about (Ctrl+Shift+Z for redo).
    if (!keys.contains(binding.common))
        keys << binding.common;
    return keys;
}

void BindStandardShortcut(QAction* action, ShortcutSlot slot, QWidget* window) {
    const QList<QKeySequence> keys = StandardShortcuts(slot);
    if (keys.isEmpty())
        return;
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Qt leaves keys out of menus that pop up outside a menu bar unless asked; the program's menus are
    // all such menus, and they are where users learn the keys.
    action->setShortcutVisibleInContextMenu(true);
    if (window && !window->actions().contains(action))
        window->addAction(action);
}

} // namespace lumiset::ui
