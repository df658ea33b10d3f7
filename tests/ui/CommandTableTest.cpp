// Commands are found by their id: each caption names one command, and every button and menu item of the
// main window runs the command of its id.
#include "application/CommandTable.h"
#include "application/AppServices.h"
#include "core/Words.h"
#include "tests/support/TempTree.h"
#include "ui/main_window/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSet>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

// Every entry's id must be unique, InfoOf must return that very entry (same address), and every
// caption must be non-empty, belong to only one command and map back to it through
// CommandOfCaption.
TEST(CommandTable, EveryIdHasOneEntryAndEveryCaptionNamesOneCommand) {
    QSet<int> ids;
    QHash<QString, int> owner;
    for (const CommandInfo& info : CommandTable()) {
        EXPECT_FALSE(ids.contains(static_cast<int>(info.id))) << info.caption().toStdString();
        ids.insert(static_cast<int>(info.id));
        EXPECT_EQ(&InfoOf(info.id), &info);
        for (const QString& caption : info.captions) {
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_FALSE(owner.contains(caption)) << caption.toStdString() << " names two commands";
            owner.insert(caption, static_cast<int>(info.id));
            EXPECT_EQ(CommandOfCaption(caption), info.id) << caption.toStdString();
        }
    }
    // Unique ids that number About + 1, with ids counted from 0 and About the last, mean that no
    // id is left out of the table.
    EXPECT_EQ(ids.size(), static_cast<int>(CommandId::About) + 1) << "every id is in the table";
}

// RefusalOf gives the message that refuses a command for the given album and session, or nullopt
// when the command may run.
TEST(CommandTable, RefusesByTheNeedsOfEachCommandInTheirOrder) {
    AlbumDocument document;
    Session session(document);
    const QString playing = QStringLiteral("正在播放相册,点停止按钮后,再操作！");
    const QString noPhotos = QStringLiteral("没有添加照片文件！");
    Album empty;
    EXPECT_EQ(RefusalOf(CommandId::NextPage, empty, session), noPhotos);
    // ManageTemplates has its own, longer message for the missing photos.
    EXPECT_EQ(RefusalOf(CommandId::ManageTemplates, empty, session),
              QStringLiteral("没有添加照片文件！使用模板管理功能,至少添加一张照片文件！"));
    EXPECT_EQ(RefusalOf(CommandId::AddPhotos, empty, session), std::nullopt);
    Album withPhotos;
    withPhotos.photos.appendRow({"1", "a", ".jpg", "4", "3", "/a.jpg", ""});
    // With a photo but no templates, Play gets past the photo need and is refused for the
    // templates.
    EXPECT_EQ(RefusalOf(CommandId::Play, withPhotos, session), QStringLiteral("没有添加模板文件！"));
    // While playing, these are refused with the playback message even on an empty album, so
    // playback is checked before photos.
    session.playback.playing = true;
    for (CommandId id : {CommandId::NextPage, CommandId::Undo, CommandId::Redo, CommandId::ClearAlbum,
                         CommandId::Settings, CommandId::SaveAlbum})
        EXPECT_EQ(RefusalOf(id, empty, session), playing) << InfoOf(id).caption().toStdString();
    // These still run during playback.
    for (CommandId id : {CommandId::PictureEffects, CommandId::Quit, CommandId::About, CommandId::Stop})
        EXPECT_EQ(RefusalOf(id, withPhotos, session), std::nullopt) << InfoOf(id).caption().toStdString();
}

TEST(MainWindowCommands, EveryButtonAndMenuItemRunsTheCommandOfItsId) {
    TempTree tree;
    AppServices services(DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue());
    MainWindow window(services);
    // Every button must carry a commandId property naming an action; more than 25 buttons shows
    // that the window was actually built.
    const QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
    ASSERT_GT(buttons.size(), 25);
    for (QAbstractButton* button : buttons) {
        const QVariant id = button->property("commandId");
        ASSERT_TRUE(id.isValid()) << button->objectName().toStdString() << " has no command";
        QAction* action = window.command(static_cast<CommandId>(id.toInt()));
        ASSERT_NE(action, nullptr) << button->objectName().toStdString();
        // A button's enabled state must match its command's action.
        EXPECT_EQ(button->isEnabled(), action->isEnabled()) << button->objectName().toStdString();
    }
    int items = 0;
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            ++items;
            ASSERT_TRUE(item->data().isValid()) << item->text().toStdString() << " has no command";
            // Compared by pointer: the menu item must be the command's own action, not a second
            // action with the same data.
            EXPECT_EQ(item, window.command(static_cast<CommandId>(item->data().toInt())))
                << item->text().toStdString() << " is not its command's action";
        }
    }
    EXPECT_GE(items, 30);
    // The photo list's "预览效果" is the same command as the cells' one: one action, not two.
    const auto menus = window.findChildren<QMenu*>();
    // Collecting into a set counts one shared action only once, so a size of 1 means all the menus
    // hold the same action.
    QSet<QAction*> previews;
    for (QMenu* menu : menus)
        for (QAction* item : menu->actions())
            if (item->data().toInt() == static_cast<int>(CommandId::PreviewEffects))
                previews.insert(item);
    EXPECT_EQ(previews.size(), 1);
}
