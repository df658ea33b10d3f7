/*
 * Tests SettingsWindow against a workspace built on a scratch tree. Radio buttons are looked up on
 * the window by setting-control names, and stored values are read from the album through
 * IsSettingChecked. The checks cover three things: only groups not marked hidden are offered,
 * choices reach the document only when Button3 is clicked and then as one undo step, and Button2
 * resets the visible groups while hidden ones keep what the album holds.
 */
#include "ui/settings/SettingsWindow.h"

#include "application/AppServices.h"
#include "core/SystemSettings.h"
#include "tests/support/TempTree.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

struct SettingsFixture {
    TempTree tree;
    AppServices workspace{DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue()};
    SettingsWindow window{workspace};
    // Null when no radio has that object name, which is how the tests tell that a hidden group was
    // left out.
    QRadioButton* radio(const QString& control) { return window.findChild<QRadioButton*>(control); }
    bool stored(const QString& control) {
        // Reads the album's stored settings rather than the window, so it reflects only what has
        // been applied.
        return IsSettingChecked(workspace.document.album().settings, control);
    }
};

} // namespace

TEST(SettingsWindow, OffersTheVisibleGroupsOnlyWithTheirDefaults) {
    SettingsFixture f;
    // For each choice of each group: a hidden group must have no radio, and a visible one must
    // show its caption and be checked exactly when it is the group's default.
    for (const SettingGroup& group : SystemSettingGroups())
        for (const SettingChoice& choice : group.choices) {
            QRadioButton* button = f.radio(choice.control);
            if (group.hidden) {
                EXPECT_EQ(button, nullptr) << qPrintable(choice.control);
                continue;
            }
            ASSERT_NE(button, nullptr) << qPrintable(choice.control);
            EXPECT_EQ(button->text(), choice.caption);
            EXPECT_EQ(button->isChecked(), choice.control == group.defaultControl);
        }
    EXPECT_EQ(f.window.findChildren<QGroupBox*>().size(), 5);
}

TEST(SettingsWindow, ChoicesApplyAsOneUndoableStepOfTheAlbumWhenTheWindowCloses) {
    SettingsFixture f;
    f.radio(SettingControl::NoTextEffects)->click();
    f.radio(SettingControl::MainViewLandscapeModerate)->click();
    EXPECT_TRUE(f.radio(SettingControl::NoTextEffects)->isChecked());
    EXPECT_FALSE(f.workspace.document.isModified()) << "nothing applies before the window closes";
    f.window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    EXPECT_TRUE(f.stored(SettingControl::NoTextEffects));
    EXPECT_TRUE(f.stored(SettingControl::MainViewLandscapeModerate));
    // Both clicks form a single undo step, so the one undo below reverts both.
    EXPECT_EQ(f.workspace.document.undoStack().count(), 1);
    f.workspace.document.undo();
    EXPECT_TRUE(f.stored(SettingControl::AddTextEffects));
    // After the undo, both the store and the radio are back on AddTextEffects.
    EXPECT_TRUE(f.radio(SettingControl::AddTextEffects)->isChecked()) << "the window follows the document";
}

TEST(SettingsWindow, ResetRestoresTheVisibleGroupsAndKeepsTheHiddenOnes) {
    SettingsFixture f;
    // A choice in a hidden group is set through the document first, so the test can see that the
    // reset leaves it alone.
    f.workspace.document.modify(QStringLiteral("设置"), [](Album& album) {
        SystemSettings(album.settings).check(SettingControl::AddPictureEffects);
    });
    f.radio(SettingControl::NoTextEffects)->click();
    f.radio(SettingControl::MainViewLandscapeModerate)->click();
    f.window.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    // Button2 puts each visible group back on its default: AddTextEffects and
    // MainViewLandscapeFullScreen here.
    EXPECT_TRUE(f.radio(SettingControl::AddTextEffects)->isChecked());
    EXPECT_TRUE(f.radio(SettingControl::MainViewLandscapeFullScreen)->isChecked());
    f.window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    EXPECT_TRUE(f.stored(SettingControl::AddTextEffects));
    EXPECT_TRUE(f.stored(SettingControl::AddPictureEffects)) << "a hidden group keeps its state";
}
