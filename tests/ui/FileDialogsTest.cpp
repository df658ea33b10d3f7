#include "ui/dialogs/FileDialogs.h"

#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/UserFolders.h"
#include "ui/startup/ChineseQtTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// What a test saw of one showing of a file dialog.
struct Seen {
    QString folder;
    QString title;
    QString acceptText;
    QString cancelText;
    bool native = true;
    QRect geometry;
};

// "打开" or "保存", as the user's Enter in the file name field does.
void Accept(QFileDialog* dialog) {
    QMetaObject::invokeMethod(dialog, "accept");
}

// Types `name` into the file name field, as a user does (selectFile leaves a focused field alone): the
// field has the keyboard, so what was selected in the list before gives way to the typed name.
void TypeName(QFileDialog* dialog, const QString& name) {
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // At once, as a click does: a request to the window system may come too late on a busy machine.
    QApplication::setActiveWindow(dialog);
    field->setFocus(Qt::MouseFocusReason);
    field->setText(name);
}

// "打开".
QPushButton* OpenButton(QFileDialog* dialog) {
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
}

QTreeView* DetailView(QFileDialog* dialog) {
    return dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
}

// Waits until the dialog's list shows `rows` entries of its folder.
bool WaitForRows(QFileDialog* dialog, int rows) {
    QTreeView* view = DetailView(dialog);
    return WaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= rows; }, 20000);
}

// A home folder and settings of the test's own, and the window that asks, off the middle of the screen.
class FileDialogsTest : public ::testing::Test {
protected:
    FileDialogsTest() {
        parent.setWindowTitle(QStringLiteral("照片"));
        // Off the middle of the screen (offscreen Qt's is 800 x 600), so centring on it would show.
        parent.setGeometry(QRect(screen().topLeft() + QPoint(120, 80), QSize(560, 420)));
        parent.show();
        WaitFor([this] { return parent.isVisible(); });
    }

    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QString home() const { return tree.file("home"); }
    QString folder(const QString& relative) const {
        QDir().mkpath(tree.file(relative));
        return tree.file(relative);
    }

    // Runs `choose` while the user does `act` in the dialog (after noting what it showed).
    template <typename Choose>
    auto runWith(Choose choose, const std::function<void(QFileDialog*)>& act, Seen* seen = nullptr) {
        // A folder of many files takes a while to list on a busy machine: time enough for that.
        ModalDriver driver(QList<ModalDriver::Action>{[&](QWidget* modal) {
                               auto* dialog = qobject_cast<QFileDialog*>(modal);
                               ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                               if (seen) {
                                   seen->folder = dialog->directory().absolutePath();
                                   seen->title = dialog->windowTitle();
                                   seen->native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
                                   seen->geometry = dialog->frameGeometry();
                                   auto* buttons =
                                       dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                   seen->acceptText = buttons->buttons().value(0)->text();
                                   for (QAbstractButton* button : buttons->buttons())
                                       if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                                           seen->acceptText = button->text();
                                       else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                                           seen->cancelText = button->text();
                               }
                               act(dialog);
                           }},
                           std::chrono::seconds(60));
        return choose();
    }
    Seen openAndCancel(const FileKind& kind) {
        Seen seen;
        runWith([&] { return ChooseFiles(&parent, QStringLiteral("添加照片"), kind); },
                [](QFileDialog* dialog) { dialog->reject(); }, &seen);
        return seen;
    }
    QStringList chooseFile(const FileKind& kind, const QString& path) {
        return runWith([&] { return ChooseFiles(&parent, QStringLiteral("添加照片"), kind); },
                       [path](QFileDialog* dialog) {
                           TypeName(dialog, path);
                           Accept(dialog);
                       });
    }

    TempTree tree;
    UserFolders folders{tree.file("home")};
    QWidget parent;
};

struct FirstFolderCase {
    const char* name;
    bool photos;          // the photo chooser, else the album chooser
    bool picturesFolder;  // the user has a Pictures folder
    const char* expected; // below the home folder
};

class FirstFolder : public FileDialogsTest, public ::testing::WithParamInterface<FirstFolderCase> {};

TEST_P(FirstFolder, IsPicturesForPhotosWhereThereIsOneElseHome) {
    if (GetParam().picturesFolder)
        folder(QStringLiteral("home/Pictures"));
    const Seen seen = openAndCancel(GetParam().photos ? FileKinds::Photos : FileKinds::Album);
    EXPECT_EQ(seen.folder.toStdString(),
              QDir::cleanPath(QDir(home()).filePath(QLatin1String(GetParam().expected))).toStdString());
}

INSTANTIATE_TEST_SUITE_P(FileDialogs, FirstFolder,
                         ::testing::Values(FirstFolderCase{"PhotosWithPicturesFolder", true, true,
                                                           "Pictures"},
                                           FirstFolderCase{"PhotosWithoutPicturesFolder", true, false, "."},
                                           FirstFolderCase{"AlbumsWithPicturesFolder", false, true, "."}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Whether Qt's Chinese catalogue is on this machine (Debian's qt6-translations-l10n).
bool HasQtsChineseCatalogue() {
    return QFileInfo::exists(
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm")));
}

TEST_F(FileDialogsTest, IsQtsOwnDialogInChineseCentredOverItsWindow) {
    if (!HasQtsChineseCatalogue())
        GTEST_SKIP() << "Qt's Chinese catalogue (qt6-translations-l10n) is not installed";
    Seen seen;
    {
        const ChineseQtTexts chinese;
        ASSERT_TRUE(chinese.installed());
        seen = openAndCancel(FileKinds::Photos);
    }

    EXPECT_FALSE(seen.native);
    EXPECT_EQ(seen.title, QStringLiteral("添加照片"));
    EXPECT_TRUE(seen.acceptText.contains(QStringLiteral("打开"))) << seen.acceptText.toStdString();
    EXPECT_EQ(seen.cancelText, QStringLiteral("取消"));
    const QPoint offCentre = seen.geometry.center() - parent.frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
    EXPECT_TRUE(screen().contains(seen.geometry));
    EXPECT_GE(seen.geometry.width(), std::min(800, screen().width() * 8 / 10));
}

TEST_F(FileDialogsTest, OpensWhereTheLastFileOfItsKindWasChosen) {
    const QString trip = folder(QStringLiteral("photos/trip"));
    const QString photo = tree.write(QStringLiteral("photos/trip/a.jpg"), "jpeg");
    EXPECT_EQ(chooseFile(FileKinds::Photos, photo), QStringList{photo});

    EXPECT_EQ(openAndCancel(FileKinds::Photos).folder, trip);
    EXPECT_EQ(openAndCancel(FileKinds::Album).folder, home()) << "each kind keeps its own folder";
    EXPECT_EQ(StartFolder(FileKinds::Photos), trip) << "kept in the settings, for the next run";

    QDir(trip).removeRecursively();
    EXPECT_EQ(openAndCancel(FileKinds::Photos).folder, tree.file("photos"));
}

// Sizes, file types and dates show whole, in the dialog's own words and the program's font.
TEST_F(FileDialogsTest, DetailColumnsShowTheirTextWhole) {
    const ChineseQtTexts chinese;
    const QString trip = folder(QStringLiteral("photos/trip"));
    tree.write(QStringLiteral("photos/trip/2024年春节全家福.jpg"), QByteArray(2'345'678, 'x'));
    const QString photo = tree.write(QStringLiteral("photos/trip/IMG_0001.jpg"), QByteArray(812, 'x'));
    tree.write(QStringLiteral("photos/trip/相册.lumiset"), "album");
    chooseFile(FileKinds::Photos, photo);

    QStringList cut;
    runWith([&] { return ChooseFiles(&parent, QStringLiteral("添加照片"), FileKinds::Photos); },
            [&](QFileDialog* dialog) {
                ASSERT_TRUE(WaitForRows(dialog, 2));
                QTreeView* view = DetailView(dialog);
                ASSERT_TRUE(view->isVisible()) << "the dialog shows the detail columns";
                QApplication::processEvents();
                for (int column = 0; column < view->header()->count(); ++column) {
                    const int width = view->columnWidth(column);
                    if (width < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column) ||
                        width < view->header()->sectionSizeHint(column))
                        cut << QStringLiteral("%1: %2 < %3/%4")
                                   .arg(column)
                                   .arg(width)
                                   .arg(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
                                   .arg(view->header()->sectionSizeHint(column));
                }
                dialog->reject();
            });
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

// Every file of a large folder, chosen as a user does: Ctrl+A as soon as the dialog shows, then "打开". The
// names together are longer than the file name field holds.
TEST_F(FileDialogsTest, AWholeLargeFolderArrivesWhole) {
    const QString many = folder(QStringLiteral("many"));
    for (int i = 1; i <= 1464; ++i)
        tree.write(QStringLiteral("many/IMG_2024_%1_家庭旅行.jpg").arg(i, 5, 10, QLatin1Char('0')), "jpeg");
    const QString first = QDir(many).filePath(QStringLiteral("IMG_2024_00001_家庭旅行.jpg"));
    chooseFile(FileKinds::Photos, first);

    const QStringList chosen =
        runWith([&] { return ChooseFiles(&parent, QStringLiteral("添加照片"), FileKinds::Photos); },
                [](QFileDialog* dialog) {
                    ASSERT_TRUE(WaitForRows(dialog, 1464));
                    ASSERT_TRUE(WaitFor([dialog] { return dialog->focusWidget() == DetailView(dialog); }))
                        << "the keyboard is in the list";
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    OpenButton(dialog)->click();
                });
    EXPECT_EQ(chosen.size(), 1464);
    EXPECT_TRUE(chosen.contains(first));
}

// The way a keyboard user reaches a folder: its path typed into the file name field, then Enter. The
// keyboard is in the list afterwards, with nothing chosen yet, so Ctrl+A and "打开" choose every file of it
// (in the name field, Ctrl+A would select the field's empty text, and nothing would be chosen).
// What happens after the user's keys runs from the dialog's own event loop, so a message it shows is
// read by the next step rather than waited for.
TEST_F(FileDialogsTest, AFolderTypedInThenCtrlAAndOpenChooseItsEveryFile) {
    const QString trip = folder(QStringLiteral("photos/trip"));
    for (int i = 1; i <= 30; ++i)
        tree.write(QStringLiteral("photos/trip/p%1.jpg").arg(i), "jpeg");
    QStringList messages;
    ModalDriver driver({[&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                            name->setFocus();
                            TypeName(dialog, trip);
                            QTest::keyClick(name, Qt::Key_Return);
                            ASSERT_TRUE(WaitForRows(dialog, 30));
                            ASSERT_TRUE(WaitFor([dialog] {
                                return dialog->focusWidget() == DetailView(dialog);
                            })) << "the keyboard is in the list";
                            EXPECT_TRUE(DetailView(dialog)->selectionModel()->selectedRows().isEmpty())
                                << "the folder typed in is not chosen";
                            QTest::keyClick(dialog->focusWidget(), Qt::Key_A, Qt::ControlModifier);
                            QTimer::singleShot(0, dialog, [dialog] { OpenButton(dialog)->click(); });
                        },
                        [&](QWidget* modal) { // only if something went wrong
                            auto* text = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
                            messages << (text ? text->text() : modal->objectName());
                            modal->close();
                        }},
                       std::chrono::seconds(60));
    const QStringList chosen = ChoosePhotoFiles(&parent);
    EXPECT_EQ(chosen.size(), 30);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// "打开" with nothing chosen (Qt leaves it enabled after a folder was typed in) says so; the dialog stays.
TEST_F(FileDialogsTest, OpenWithNothingChosenSaysSoAndTheDialogStays) {
    const QString trip = folder(QStringLiteral("photos/trip"));
    tree.write(QStringLiteral("photos/trip/p1.jpg"), "jpeg");
    QStringList messages;
    QPointer<QFileDialog> shown;
    bool stayed = false;
    ModalDriver driver({[&](QWidget* modal) {
                            shown = qobject_cast<QFileDialog*>(modal);
                            TypeName(shown, trip);
                            Accept(shown); // Enter on the typed folder: into it
                            ASSERT_TRUE(WaitForRows(shown, 1));
                            QTimer::singleShot(0, shown, [&] { Accept(shown); }); // "打开", nothing chosen
                        },
                        [&](QWidget* modal) {
                            auto* text = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
                            messages << (text ? text->text() : modal->objectName());
                            modal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
                            QTimer::singleShot(0, shown, [&] {
                                stayed = shown->isVisible();
                                shown->reject();
                            });
                        }},
                       std::chrono::seconds(60));
    EXPECT_TRUE(ChoosePhotoFiles(&parent).isEmpty());
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有选中照片文件！")});
    EXPECT_TRUE(stayed);
}

TEST_F(FileDialogsTest, SavingAddsTheSuffixAndAsksBeforeReplacing) {
    const QString albums = folder(QStringLiteral("albums"));
    const QString kept = tree.write(QStringLiteral("albums/kept.lumiset"), "kept");
    chooseFile(FileKinds::Album, kept);

    QStringList questions;
    ModalDriver driver({[](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            TypeName(dialog, QStringLiteral("kept"));
                            Accept(dialog);
                        },
                        [&](QWidget* modal) {
                            questions
                                << modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text();
                            modal->findChild<QPushButton*>(QStringLiteral("Button4"))->click(); // "取消"
                        },
                        [](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            TypeName(dialog, QStringLiteral("新相册"));
                            Accept(dialog);
                        }});
    EXPECT_EQ(ChooseAlbumFile(&parent, true), QDir(albums).filePath(QStringLiteral("新相册.lumiset")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QDir::toNativeSeparators(kept))) << questions[0].toStdString();
    EXPECT_EQ(tree.read(QStringLiteral("albums/kept.lumiset")), "kept");
}

} // namespace
