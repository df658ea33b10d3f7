// "软件简介" shows the program's introduction in a window of its own, naming the running version, and
// leaves no file behind: not beside the program (read-only when installed), not among the work files.
#include "ui/dialogs/AboutWindow.h"

#include "application/AppServices.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"
#include "ui/main_window/MainWindow.h"

#include <QAction>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Lists every file in all subfolders, hidden ones included, sorted so that two listings of the
// same tree compare equal whatever order the iterator walks them in.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

TEST(AboutWindow, OpensFromItsCommandShowsTheIntroductionAndWritesNothing) {
    TempTree tree;
    tree.write("program/lumiset.ini", "kept");
    tree.write("work/korvel/kept.txt", "kept");
    AppServices services(DataPaths(tree.file("program"), tree.file("work")), TemplateCatalogue());
    MainWindow window(services);
    window.show();
    // Taken after the main window is built and shown, so only files written from here on can make
    // the listing at the end differ.
    const QStringList before = FilesUnder(tree.path());

    QString form, text, title;
    bool closed = false;
    // Runs on the modal window while it is shown: notes its name, title and text, then clicks
    // Button2 and checks that the click hid it.
    ModalDriver driver([&](QWidget* modal) {
        form = modal->objectName();
        title = modal->windowTitle();
        if (auto* browser = modal->findChild<QTextBrowser*>(QStringLiteral("TextBrowser_jianjie")))
            text = browser->toPlainText();
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Button2"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        closed = !modal->isVisible();
    });
    window.command(CommandId::About)->trigger();

    EXPECT_EQ(driver.acted(), 1);
    EXPECT_EQ(form, QStringLiteral("AboutWindow"));
    EXPECT_EQ(title, QStringLiteral("软件简介"));
    // Without MultilineOption, ^ anchors at the very start of the text, so a version such as
    // "Lumiset 2.3" passes only as the first characters.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^Lumiset \\d+\\.\\d+"))))
        << "the running version first: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("添加照片")));
    // Each command must appear as its caption, one space, then its shortcut in NativeText form, so
    // the text shows the same keys that the running window's actions use.
    for (const CommandId id : {CommandId::Undo, CommandId::Redo, CommandId::About, CommandId::DeletePhoto}) {
        // The command's key as its menu item shows it (the platform's first).
        const QString key = window.command(id)->shortcut().toString(QKeySequence::NativeText);
        EXPECT_TRUE(text.contains(InfoOf(id).caption() + u' ' + key)) << key.toStdString();
    }
    EXPECT_TRUE(closed);
    // Comparing the whole sorted listings catches a file added or removed anywhere under program
    // or work.
    EXPECT_EQ(FilesUnder(tree.path()), before);
}

} // namespace
