// The keys a desktop user expects on the program's commands, for each ShortcutSlot of the command table:
// the platform's standard keys (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Q on
// Linux), F1 for the introduction and Delete for the selected photo. Where a platform's key scheme has no
// key for a command, or not the one users are told about, the common one is added, so every slot but
// None always has a key.
#pragma once

#include "application/CommandTable.h"

#include <QKeySequence>
#include <QList>

class QAction;
class QWidget;

namespace lumiset::ui {

// The keys of `slot`, the platform's preferred one first; none for ShortcutSlot::None.
QList<QKeySequence> StandardShortcuts(ShortcutSlot slot);

// Gives `action` the keys of `slot`, shown beside its caption in every menu (the program's menus all
// pop up outside a menu bar), and makes them work anywhere in `window` while no menu is open. Nothing
// happens for ShortcutSlot::None.
void BindStandardShortcut(QAction* action, ShortcutSlot slot, QWidget* window);

} // namespace lumiset::ui
