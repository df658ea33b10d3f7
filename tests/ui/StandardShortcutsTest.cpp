// The keys a desktop user expects: each on its command, listed beside it in the menus, and working in the
// window as it is shown.
#include "ui/kit/StandardShortcuts.h"
#include "application/AppServices.h"
#include "application/CommandTable.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/PhotoRows.h"
#include "ui/main_window/MainWindow.h"
#include "ui/photos/PhotoWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// What a menu draws for one of its items: the caption, a tab and the keys when they are shown.
class MenuLook : public QMenu {
public:
    // initStyleOption is protected in QMenu; the static cast to this subclass, which adds no data,
    // reaches it for any menu.
    static QString itemText(QMenu* menu, QAction* action) {
        QStyleOptionMenuItem option;
        static_cast<MenuLook*>(menu)->initStyleOption(&option, action);
        return option.text;
    }
};

// Falls back to the object name when there is no message label, so windows without one still leave
// a distinguishable entry in seen.
QString MessageOf(QWidget* modal) {
    auto* label = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
    return label ? label->text() : modal->objectName();
}

// The user's answers to the windows a key brings up: "是" to a question, "确定" to a message.
ModalDriver::Action Answer(QStringList& seen, const char* button) {
    // seen is captured by reference and must outlive the driver; button points at a string
    // literal.
    return [&seen, button](QWidget* modal) {
        seen << MessageOf(modal);
        modal->findChild<QPushButton*>(QLatin1String(button))->click();
    };
}

class StandardShortcutsTest : public ::testing::Test {
protected:
    // Window-context shortcuts fire only in the active window, so the test waits until the shown
    // main window is active.
    void SetUp() override {
        window = std::make_unique<MainWindow>(workspace);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Rows get the prefix "p"; the delete test expects them to be named p1, p2 and p3.
    void addPhotos(int count) { AddPhotoRows(workspace.document, tree, count, QStringLiteral("p")); }

    TempTree tree;
    AppServices workspace{DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue()};
    std::unique_ptr<MainWindow> window;
};

// name becomes the test's name; command is looked up on the main window.
struct KeyCase {
    const char* name;
    CommandId command;
    const char* key; // one of its keys on every key scheme
};

class CommandKeys : public StandardShortcutsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CommandKeys, AreOnTheCommandAndShownInEveryMenuThatListsIt) {
    const KeyCase& c = GetParam();
    QAction* action = window->command(c.command);
    ASSERT_NE(action, nullptr);
    const QKeySequence key = QKeySequence::fromString(QLatin1String(c.key));
    // The key only has to be among the action's shortcuts; the failure message shows the primary
    // one.
    EXPECT_TRUE(action->shortcuts().contains(key)) << action->shortcut().toString().toStdString();
    EXPECT_TRUE(window->actions().contains(action)) << "the key works without opening a menu";
    // WindowShortcut makes the key work anywhere in the main window, not only in the focused
    // widget.
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);

    // Counts the menus that list the action. Each one must draw the item ending in a tab plus the
    // primary shortcut in native text.
    int menus = 0;
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!menu->actions().contains(action))
            continue;
        ++menus;
        const QString shown = MenuLook::itemText(menu, action);
        EXPECT_TRUE(shown.endsWith(u'\t' + action->shortcut().toString(QKeySequence::NativeText)))
            << menu->objectName().toStdString() << ": " << shown.toStdString();
    }
    if (c.command != CommandId::About) { // 软件简介 is a button of its own
        EXPECT_GT(menus, 0) << "listed in a menu";
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CommandKeys,
                         ::testing::Values(KeyCase{"NewAlbum", CommandId::NewAlbum, "Ctrl+N"},
                                           KeyCase{"OpenAlbum", CommandId::OpenAlbum, "Ctrl+O"},
                                           KeyCase{"SaveAlbum", CommandId::SaveAlbum, "Ctrl+S"},
                                           KeyCase{"SaveAlbumAs", CommandId::SaveAlbumAs, "Ctrl+Shift+S"},
                                           KeyCase{"Undo", CommandId::Undo, "Ctrl+Z"},
                                           KeyCase{"Redo", CommandId::Redo, "Ctrl+Shift+Z"},
                                           KeyCase{"Quit", CommandId::Quit, "Ctrl+Q"},
                                           KeyCase{"About", CommandId::About, "F1"},
                                           KeyCase{"DeletePhoto", CommandId::DeletePhoto, "Del"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StandardShortcuts, DeleteIsTheDeleteKeyAloneAndCommandsWithoutASlotHaveNone) {
    // The Delete slot is exactly the Delete key and nothing else; the None slot gives an empty
    // list.
    EXPECT_EQ(StandardShortcuts(ShortcutSlot::Delete), QList<QKeySequence>{QKeySequence(Qt::Key_Delete)});
    EXPECT_TRUE(StandardShortcuts(ShortcutSlot::None).isEmpty());
    // Every command-table entry that names a slot must resolve to at least one key.
    for (const CommandInfo& info : CommandTable())
        if (info.shortcut != ShortcutSlot::None) {
            EXPECT_FALSE(StandardShortcuts(info.shortcut).isEmpty()) << info.caption().toStdString();
        }
}

TEST_F(StandardShortcutsTest, TheAboutButtonNamesItsKey) {
    auto* about = window->findChild<QPushButton*>(QStringLiteral("Button_ruanjian_jianjie"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->toolTip().contains(QStringLiteral("F1"))) << about->toolTip().toStdString();
}

TEST_F(StandardShortcutsTest, F1OpensTheIntroduction) {
    QString opened;
    ModalDriver driver([&](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    // The driver records the modal's name and closes it, so the modal ends and the check can run.
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(opened, QStringLiteral("AboutWindow"));
}

TEST_F(StandardShortcutsTest, CtrlZUndoesAndCtrlShiftZRedoesTheLastStep) {
    addPhotos(2);
    // One Ctrl+Z removes both rows, so addPhotos added them as a single undo step.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 0);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 2);
}

TEST_F(StandardShortcutsTest, DeleteAsksThenRemovesTheSelectedPhoto) {
    addPhotos(3);
    // Row 1 counts from zero, so p2 is selected, which is why p1 and p3 remain.
    workspace.session.selectPhotoRow(1);
    QStringList seen;
    {
        // Button3 answers the question and Button2 dismisses the result message. Scoping the
        // driver to this block ends its handling before the checks.
        ModalDriver driver({Answer(seen, "Button3"), Answer(seen, "Button2")});
        QTest::keyClick(window.get(), Qt::Key_Delete);
    }
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("选中的照片文件已经删除！"));
    QStringList names;
    for (const QStringList& row : workspace.document.album().photos.rows())
        names << row[1];
    EXPECT_EQ(names, QStringList({"p1", "p3"}));
}

TEST_F(StandardShortcutsTest, DeleteInThePhotoWindowRemovesItsSelectedPhoto) {
    addPhotos(3);
    PhotoWindow photos(workspace);
    photos.show();
    photos.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&photos));
    // Row 2 is the third photo; Delete in the photo window must remove it and leave two rows.
    workspace.session.selectPhotoRow(2);
    QStringList seen;
    {
        ModalDriver driver({Answer(seen, "Button3"), Answer(seen, "Button2")});
        QTest::keyClick(&photos, Qt::Key_Delete);
    }
    EXPECT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(workspace.document.album().photos.rowCount(), 2);
}

} // namespace
