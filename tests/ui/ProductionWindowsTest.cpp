// Making a video from the windows: the output settings windows, the launch from the main window with its
// checks and questions, the production window running the engine, and the shutdown window.
#include "application/AppServices.h"
#include "application/ProductionLaunch.h"
#include "core/JobRunner.h"
#include "core/Words.h"
#include "tests/media/MediaProbe.h"
#include "tests/production/ProductionFixture.h"
#include "tests/ui/ModalDriver.h"
#include "ui/DesktopWindows.h"
#include "ui/main_window/MainWindow.h"
#include "ui/production/AlbumTypeWindow.h"
#include "ui/production/ProductionLauncher.h"
#include "ui/production/QualityWindow.h"
#include "ui/production/ShutdownWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// Returns the text of the message label inside a message-type window, or an empty string when the
// window has no such label.
QString MessageOf(QWidget* box) {
    auto* label = box->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"));
    return label ? label->text() : QString();
}

// The ASSERT_NE inside this void helper ends only the helper when the button is missing; the
// calling test goes on, with the failure and the button name recorded.
void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Reads the message of a message box and closes it.
ModalDriver::Action ReadMessage(QString& text) {
    // Captures the text by reference, so the QString passed in must outlive the moment the driver
    // runs this action on the shown box.
    return [&text](QWidget* box) {
        text = MessageOf(box);
        Click(box, "Button2");
    };
}

// Names the album in the album-type window, picks size `sizeIndex` and starts.
ModalDriver::Action StartWith(const QString& name, int sizeIndex) {
    // Captures by value because the action runs later, when the modal appears during a trigger.
    // Checking the object name first records a failure if some other window came up in its place.
    return [name, sizeIndex](QWidget* window) {
        EXPECT_EQ(window->objectName(), QStringLiteral("TForm24"));
        window->findChild<QComboBox*>(QStringLiteral("ComboBox_xuanze_shuchu_chicun"))
            ->setCurrentIndex(sizeIndex);
        window->findChild<QLineEdit*>(QStringLiteral("Edit_xiangce_mingcheng"))->setText(name);
        Click(window, "Button2");
    };
}

// ----- The album-type window -----

struct SizeCase {
    // Album type word given to AlbumTypeFromWord.
    const char* type;
    // Expected number of entries in the output-size combo box.
    int sizes;
    // Size text expected to be selected and shown when the window opens.
    const char* launchSize;
};

class AlbumTypeSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AlbumTypeSizes, ListsTheTypesSizesAndSelectsItsLaunchSizeThenDefaultSelects1280x720) {
    // The optional is dereferenced unchecked, so every type word in the instantiation below must
    // be one that AlbumTypeFromWord knows.
    const AlbumType type = *AlbumTypeFromWord(QLatin1String(GetParam().type));
    AlbumTypeWindow window(type);
    auto* sizes = window.findChild<QComboBox*>(QStringLiteral("ComboBox_xuanze_shuchu_chicun"));
    auto* shown = window.findChild<QLineEdit*>(QStringLiteral("Edit_shuchu_chicun"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->count(), GetParam().sizes);
    EXPECT_EQ(sizes->currentText(), QString::fromUtf8(GetParam().launchSize));
    EXPECT_EQ(shown->text(), QString::fromUtf8(GetParam().launchSize));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Edit_shuchu_leixing"))->text(),
              QLatin1String(GetParam().type));
    // The window's own size follows the selected output size, compared as text through SizeText.
    EXPECT_EQ(SizeText(window.size()), sizes->currentText());

    // Index 1 must read 464 × 256 for every type, including VCD with its five entries. Button5
    // then returns to 1280 × 720, even for MOV, whose launch size is 1920 × 1088.
    sizes->setCurrentIndex(1);
    EXPECT_EQ(shown->text(), QStringLiteral("464 × 256"));
    Click(&window, "Button5");
    EXPECT_EQ(sizes->currentText(), QStringLiteral("1280 × 720"));
    EXPECT_EQ(shown->text(), QStringLiteral("1280 × 720"));
    EXPECT_EQ(window.size(), QSize(1280, 720));
}

// Each case is named after its type word, so a failure reads as, for example,
// EveryType/AlbumTypeSizes.<test>/MOV.
INSTANTIATE_TEST_SUITE_P(EveryType, AlbumTypeSizes,
                         ::testing::Values(SizeCase{"VCD", 5, "1280 × 720"},
                                           SizeCase{"SVCD", 9, "1280 × 720"},
                                           SizeCase{"DVD", 9, "1280 × 720"}, SizeCase{"AVI", 9, "1280 × 720"},
                                           SizeCase{"WMV", 9, "1280 × 720"}, SizeCase{"MP4", 9, "1280 × 720"},
                                           SizeCase{"MOV", 9, "1920 × 1088"}),
                         [](const ::testing::TestParamInfo<SizeCase>& c) {
                             return std::string(c.param.type);
                         });

TEST(AlbumTypeWindow, AnEmptyOrUnusableNameIsToldAndTheWindowStaysOpenABlankNameIsAccepted) {
    AlbumTypeWindow window(AlbumType::DVD);
    window.show();
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("Edit_xiangce_mingcheng"));
    // Each pass sets a rejected name and installs a fresh ModalDriver, scoped to that pass, to
    // read and close the message box that Button2 raises. Only the start of the message is
    // compared, so any text after it may vary. The window must stay visible and give no answer.
    for (const auto& [given, expected] :
         {std::pair{QString(), QStringLiteral("相册名称不能为空,请输入相册名称！")},
          std::pair{QStringLiteral("旅行/2024"), QStringLiteral("相册名称不能包含下列字符")}}) {
        name->setText(given);
        QString told;
        ModalDriver driver(ReadMessage(told));
        Click(&window, "Button2");
        EXPECT_TRUE(told.startsWith(expected)) << told.toStdString();
        EXPECT_TRUE(window.isVisible()) << given.toStdString();
        EXPECT_FALSE(window.answer());
    }
    // A name of blanks only is not treated as empty. Button2 closes the window with no message
    // box, and the answer keeps the name unchanged, with the default 1280 × 720 size.
    name->setText(QStringLiteral("   "));
    Click(&window, "Button2");
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(window.answer());
    EXPECT_EQ(window.answer()->name, QStringLiteral("   "));
    EXPECT_EQ(window.answer()->size, QSize(1280, 720));
}

struct NameCase {
    const char* label;
    const char* name;
    bool accepted;
};

class AlbumNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AlbumNames, AreAcceptedWhenTheyMakeAFileNameEverywhere) {
    // A name counts as accepted exactly when AlbumNameProblem returns no value. The cases reject
    // each listed character plus "." and "..", and let blanks, inner dots and non-Latin text
    // through.
    EXPECT_EQ(!AlbumNameProblem(QString::fromUtf8(GetParam().name)).has_value(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AlbumNames,
    ::testing::Values(NameCase{"Chinese", "我们的旅行", true}, NameCase{"Blanks", "   ", true},
                      NameCase{"Dots_inside", "a.b.c", true}, NameCase{"Empty", "", false},
                      NameCase{"Slash", "a/b", false}, NameCase{"Backslash", "a\\b", false},
                      NameCase{"Colon", "10:30", false}, NameCase{"Star", "a*", false},
                      NameCase{"Question", "why?", false}, NameCase{"Quote", "\"x\"", false},
                      NameCase{"Angles", "<x>", false}, NameCase{"Bar", "a|b", false},
                      NameCase{"Tab", "a\tb", false}, NameCase{"Dot", ".", false},
                      NameCase{"Dots", "..", false}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.label); });

// ----- The quality and sync windows -----

TEST(QualityWindow, ShowsTheRunsChoicesAndKeepsWhatWasClickedWhenClosed) {
    // Default choices open the window with the PAL and high-quality radios ticked, as the checks
    // below show.
    ProductionChoices choices;
    {
        QualityWindow window(choices);
        EXPECT_TRUE(
            window.findChild<QRadioButton*>(QStringLiteral("RadioButton_dianshizhishi_PAL"))->isChecked());
        EXPECT_TRUE(
            window.findChild<QRadioButton*>(QStringLiteral("RadioButton_gaoqing_huazhi"))->isChecked());
        window.findChild<QRadioButton*>(QStringLiteral("RadioButton_dianshizhishi_NTSC"))->click();
        window.findChild<QRadioButton*>(QStringLiteral("RadioButton_chaoqing_huazhi"))->click();
        // Checked mid-way: the radio clicks have reached only the window, not choices.
        EXPECT_EQ(choices.quality, PictureQuality::High) << "nothing is kept before the window closes";
        Click(&window, "Button1");
    }
    // Once Button1 has been clicked and the block has destroyed the window, choices holds the
    // clicked values. A new window built from them shows the super-quality radio ticked.
    EXPECT_EQ(choices.tv, TvSystem::Ntsc);
    EXPECT_EQ(choices.quality, PictureQuality::Super);
    QualityWindow again(choices);
    EXPECT_TRUE(again.findChild<QRadioButton*>(QStringLiteral("RadioButton_chaoqing_huazhi"))->isChecked());
}

// ----- Launches from the main window -----

class ProductionFromWindow : public ::testing::Test {
protected:
    // Every launch test starts from two templates, built with the counts 10 and 15, and one placed
    // photo. LongProductionFromWindow overrides this with 400 and 400.
    void SetUp() override { makeAlbum(10, 15); }
    void makeAlbum(int firstFrames, int secondFrames) {
        Album album;
        world.addRedAndBlueTemplates(album, firstFrames, secondFrames);
        album.photos.appendRow({"1", "p", ".jpg", "64", "36", world.tree.file("p0.jpg"), Words::Placed});
        services = std::make_unique<AppServices>(world.paths(), world.catalogue());
        services->document.apply(QStringLiteral("相册"), album);
        // main owns the desktop window built over the services, and the launcher is found among
        // its children.
        main.reset(qobject_cast<MainWindow*>(MakeDesktopWindows(*services)));
        launcher = main->findChild<ProductionLauncher*>();
        ASSERT_NE(launcher, nullptr);
        // The folder chooser is replaced, so no real dialog appears. Each call records its title
        // and initial folder and returns pickedFolder; a test clears pickedFolder to make the pick
        // come back empty.
        launcher->setFolderChooser([this](QWidget*, const QString& title, const QString& initial) {
            pickerTitles.append(title);
            offered.append(initial);
            return pickedFolder;
        });
        // The folder opener only records the folder, so tests can check whether completion asked
        // for it and for which folder.
        launcher->setFolderOpener([this](const QString& folder) { opened.append(folder); });
        // out is created before it becomes the pick, so the launcher is handed an existing folder.
        QDir().mkpath(world.tree.file("out"));
        pickedFolder = world.tree.file("out");
    }
    QStringList outputFolder() const {
        // Lists hidden and system files as well, so any partial or temporary output left behind
        // would show up.
        return QDir(world.tree.file("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Runs a main-window command by caption; the result is used unchecked, so the caption must be
    // one the main window knows.
    void trigger(const char* caption) { main->command(QString::fromUtf8(caption))->trigger(); }

    ProductionWorld world;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> main;
    ProductionLauncher* launcher = nullptr;
    QString pickedFolder;
    QStringList pickerTitles;
    QStringList offered;
    QStringList opened;
};

TEST_F(ProductionFromWindow, EveryTypeCanBeLaunchedFromTheMainWindowsMenus) {
    // Each album type needs an enabled command that sits in at least one of the main window's
    // menus.
    for (const OptionChoice<AlbumType>& type : AlbumTypeChoices()) {
        QAction* action = main->command(type.word);
        ASSERT_NE(action, nullptr) << type.word.toStdString();
        EXPECT_TRUE(action->isEnabled()) << type.word.toStdString();
        bool inMenu = false;
        for (QMenu* menu : main->findChildren<QMenu*>())
            inMenu = inMenu || menu->actions().contains(action);
        EXPECT_TRUE(inMenu) << type.word.toStdString() << " is reachable from a menu";
    }
    for (const char* caption : {"画面质量", "同步效果"})
        EXPECT_TRUE(main->command(QString::fromUtf8(caption))->isEnabled()) << caption;
}

TEST_F(ProductionFromWindow, MusicSyncWithoutMusicStopsBeforeTheTypeWindow) {
    // With sync set to Music and no music in the album, DVD must stop at a TForm14 message. The
    // second action only records and rejects any later modal, so reaching it makes the shown list
    // differ, and the folder chooser is never asked.
    services->session.production.sync = SyncMode::Music;
    QString told;
    QStringList shown;
    ModalDriver driver({[&](QWidget* modal) {
                            shown.append(modal->objectName());
                            ReadMessage(told)(modal);
                        },
                        [&](QWidget* modal) {
                            shown.append(modal->objectName());
                            static_cast<QDialog*>(modal)->reject();
                        }});
    trigger("DVD");
    EXPECT_EQ(shown, QStringList{"TForm14"});
    EXPECT_EQ(told, QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！"));
    EXPECT_TRUE(pickerTitles.isEmpty());
}

TEST_F(ProductionFromWindow, ACancelledFolderPickerOpensNoProductionWindow) {
    // With the pick empty after the album-type window has been accepted, only TForm24 is seen. The
    // chooser is asked once, with its title, and out stays empty.
    pickedFolder.clear();
    QStringList shown;
    ModalDriver driver({[&](QWidget* modal) {
                            shown.append(modal->objectName());
                            StartWith(QStringLiteral("相册"), 0)(modal);
                        },
                        [&](QWidget* modal) {
                            shown.append(modal->objectName());
                            static_cast<QDialog*>(modal)->reject();
                        }});
    trigger("VCD");
    EXPECT_EQ(shown, QStringList{"TForm24"});
    EXPECT_EQ(pickerTitles, QStringList{QStringLiteral("选择相册保存路径,然后点[确定]按钮")});
    EXPECT_TRUE(outputFolder().isEmpty());
}

TEST_F(ProductionFromWindow,
       MakesTheSameFileAsTheEngineAndOffersTheFolderAgainBeforeReplacingNothingUnasked) {
    QStringList log;
    int framesMaximum = 0;
    // The first modal is the album-type window with size index 0. The second is TForm25, whose log
    // lines and frame-bar maximum are copied on finished, once the run has filled them, rather
    // than when the window appears.
    ModalDriver driver(
        {StartWith(QStringLiteral("我们的相册"), 0), [&](QWidget* modal) {
             EXPECT_EQ(modal->objectName(), QStringLiteral("TForm25"));
             EXPECT_EQ(modal->windowTitle(), QStringLiteral("制作MP4相册"));
             auto* list = modal->findChild<QListWidget*>(QStringLiteral("lstProgress"));
             auto* frames =
                 modal->findChild<QProgressBar*>(QStringLiteral("ProgressBar_kaishi_zhizuo_xiangce"));
             QObject::connect(static_cast<QDialog*>(modal), &QDialog::finished, [&, list, frames] {
                 for (int i = 0; i < list->count(); ++i)
                     log.append(list->item(i)->text());
                 framesMaximum = frames->maximum();
             });
         }});
    trigger("MP4");
    ASSERT_EQ(outputFolder(), QStringList{QStringLiteral("我们的相册.mp4")});
    // The frame bar's maximum must equal the total reported in the log, 175.
    EXPECT_EQ(framesMaximum, 25 + 150);
    EXPECT_TRUE(log.contains(QStringLiteral("Total frames:  175"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Conversion ended.")));
    EXPECT_TRUE(opened.isEmpty()) << "the folder opens only when asked";

    // The command line's engine on the same album and choices.
    ProductionRequest request = DefaultProductionRequest(AlbumType::MP4);
    // The comparison below holds only if size index 0 of the MP4 list gives 320 × 176.
    request.size = {320, 176};
    request.outputPath = world.tree.file("engine.mp4");
    Job job;
    // The engine job on the same album must report done before the two files are probed.
    ASSERT_TRUE(RunJobHere(services->document.album(),
                           ProductionJob(services->catalogue, services->paths, request, nullptr), job)
                    .isDone());
    const MediaFacts window = ProbeMedia(world.tree.file("out/我们的相册.mp4"));
    const MediaFacts engine = ProbeMedia(request.outputPath);
    // Codec, dimensions, packet count and end time must match between the window's file and the
    // engine's.
    ASSERT_TRUE(window.video && engine.video);
    EXPECT_EQ(window.video->codec, engine.video->codec);
    EXPECT_EQ(QSize(window.video->width, window.video->height),
              QSize(engine.video->width, engine.video->height));
    EXPECT_EQ(window.video->packets, engine.video->packets);
    EXPECT_DOUBLE_EQ(window.video->end, engine.video->end);

    // Again with the same name: the folder is offered again, and the file is not replaced unasked.
    const QDateTime written = QFileInfo(world.tree.file("out/我们的相册.mp4")).lastModified();
    QString question;
    // Second launch: the album-type window, then TForm17 reporting the existing file, answered
    // with Button4. Any third modal records a failure and is rejected, so the test cannot hang on
    // it.
    ModalDriver again({StartWith(QStringLiteral("我们的相册"), 0),
                       [&](QWidget* modal) {
                           EXPECT_EQ(modal->objectName(), QStringLiteral("TForm17"));
                           question = MessageOf(modal);
                           Click(modal, "Button4");
                       },
                       [&](QWidget* modal) {
                           ADD_FAILURE() << "opened " << modal->objectName().toStdString();
                           static_cast<QDialog*>(modal)->reject();
                       }});
    trigger("MP4");
    // The chooser got an empty initial folder on the first launch and out on the second.
    EXPECT_EQ(offered, QStringList({QString(), world.tree.file("out")}));
    EXPECT_TRUE(question.contains(QStringLiteral("已经存在"))) << question.toStdString();
    EXPECT_EQ(QFileInfo(world.tree.file("out/我们的相册.mp4")).lastModified(), written);
}

// An album long enough to be stopped half-way.
class LongProductionFromWindow : public ProductionFromWindow {
protected:
    // These counts give a run long enough to pass 20 on the frame bar and still be stopped before
    // it ends.
    void SetUp() override { makeAlbum(400, 400); }
};

TEST_F(LongProductionFromWindow, StopClosesTheWindowPromptlyAndLeavesNoFile) {
    QElapsedTimer sinceStop;
    ModalDriver driver({StartWith(QStringLiteral("停止"), 0),
                        [&](QWidget* modal) {
                            auto* frames = modal->findChild<QProgressBar*>(
                                QStringLiteral("ProgressBar_kaishi_zhizuo_xiangce"));
                            // A 10 ms timer, parented to the production window so it dies with it,
                            // polls the frame bar. At 20 or more it stops itself, starts the clock
                            // and clicks stop, so the elapsed time covers only the stop.
                            auto* check = new QTimer(modal);
                            QObject::connect(check, &QTimer::timeout, [modal, frames, check, &sinceStop] {
                                if (frames->value() < 20)
                                    return;
                                check->stop();
                                sinceStop.start();
                                Click(modal, "Button_tingzhi_zhizuo");
                            });
                            check->start(10);
                        }},
                       std::chrono::seconds(60));
    trigger("MP4");
    ASSERT_TRUE(sinceStop.isValid()) << "the frames bar never moved";
    // Stop must hand control back within 3000 ms.
    EXPECT_LT(sinceStop.elapsed(), 3000);
    EXPECT_TRUE(outputFolder().isEmpty()) << outputFolder().join(u' ').toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ProductionFromWindow, CompletionOpensTheFolderWhenTicked) {
    // Ticking the box as soon as the production window appears makes completion call the opener
    // once, with out.
    ModalDriver driver({StartWith(QStringLiteral("打开"), 0), [&](QWidget* modal) {
                            modal->findChild<QCheckBox*>(QStringLiteral("CheckBox_wancheng_dakai_wenjianjia"))
                                ->setChecked(true);
                        }});
    trigger("AVI");
    EXPECT_EQ(outputFolder(), QStringList{QStringLiteral("打开.avi")});
    EXPECT_EQ(opened, QStringList{world.tree.file("out")});
}

// The engine's refusal (here: the folder went away after it was chosen) shows in the log and in a message
// box, and the window then closes by its button.
TEST_F(ProductionFromWindow, AnErrorIsShownInTheLogAndAMessageAndTheWindowCanThenBeClosed) {
    // Unlike out, gone is never made with mkpath here.
    pickedFolder = world.tree.file("gone");
    QPointer<QWidget> production;
    QString told;
    QStringList log;
    // The message may come before the production window is seen as the modal one: each showing is
    // told apart by its form.
    const ModalDriver::Action act = [&](QWidget* modal) {
        if (modal->objectName() == QLatin1String("TForm24"))
            return StartWith(QStringLiteral("相册"), 0)(modal);
        if (modal->objectName() != QLatin1String("TForm14"))
            return;
        ReadMessage(told)(modal);
        // Deferred by 50 ms so the message box has closed. The visible TForm25 is then found among
        // the top-level windows, its log is copied, and its stop button is clicked; that button
        // must now read as a close button.
        QTimer::singleShot(50, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("TForm25") && window->isVisible())
                    production = window;
            ASSERT_FALSE(production.isNull());
            auto* list = production->findChild<QListWidget*>(QStringLiteral("lstProgress"));
            for (int i = 0; i < list->count(); ++i)
                log.append(list->item(i)->text());
            auto* close = production->findChild<QPushButton*>(QStringLiteral("Button_tingzhi_zhizuo"));
            EXPECT_EQ(close->text(), QStringLiteral("关  闭"));
            close->click();
        });
    };
    // Three copies let the driver handle up to three modals with the same action.
    ModalDriver driver({act, act, act});
    trigger("MP4");
    EXPECT_FALSE(told.isEmpty());
    // The message text must also appear as a line of the log.
    EXPECT_TRUE(log.contains(told)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(production.isNull() || !production->isVisible());
}

TEST_F(ProductionFromWindow, TheSyncWindowChangesTheSessionAndTheTotalClock) {
    auto* total = main->findChild<QLabel*>(QStringLiteral("Label_zongshijian"));
    ModalDriver driver([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("TForm7"));
        modal->findChild<QRadioButton*>(QStringLiteral("RadioButton_yinyue_tongbu"))->click();
        Click(modal, "Button1");
    });
    // Choosing music sync in TForm7 and pressing Button1 changes the session. The total clock
    // label must then read what TotalClockText gives for Music.
    trigger("同步效果");
    EXPECT_EQ(services->session.production.sync, SyncMode::Music);
    EXPECT_EQ(total->text(),
              TotalClockText(services->document.album(), services->catalogue, SyncMode::Music));
}

// ----- The shutdown window -----

class FakeShutdown : public SystemShutdown {
public:
    // Reports missing as the reason shutdown is unavailable, so setting it makes the computer
    // count as one that cannot be shut down.
    std::optional<QString> unavailable() override { return missing; }
    // Only counts calls and reports success, so tests can check how many shutdowns were requested.
    std::optional<QString> shutDown() override {
        ++requests;
        return std::nullopt;
    }
    std::optional<QString> missing;
    int requests = 0;
};

TEST(ShutdownWindow, CancelStopsTheCountdownAndNothingIsRequested) {
    auto shutdown = std::make_shared<FakeShutdown>();
    ShutdownWindow window(shutdown, nullptr, 2);
    window.show();
    // Showing the window starts the countdown.
    EXPECT_TRUE(window.isCounting());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text(),
              QStringLiteral("请保存好电脑的相关软件、文件、资料，电脑30秒后自动关机。"));
    // Button1 hides the window and stops the countdown.
    Click(&window, "Button1");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isCounting());
    // The condition is never true, so this waits the full 2500 ms while events run, letting any
    // timer still alive fire.
    WaitFor([] { return false; }, 2500);
    EXPECT_EQ(shutdown->requests, 0);
}

TEST(ShutdownWindow, RequestsTheShutdownOnceWhenTheCountdownEnds) {
    auto shutdown = std::make_shared<FakeShutdown>();
    ShutdownWindow window(shutdown, nullptr, 1);
    window.show();
    // With 1 passed, the window must close by itself within 3000 ms, after asking for the shutdown
    // exactly once and showing 0 in Label_miao.
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }, 3000));
    EXPECT_EQ(shutdown->requests, 1);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label_miao"))->text(), QStringLiteral("0"));
}

TEST(ShutdownWindow, SaysSoWhereTheComputerCannotBeShutDown) {
    auto shutdown = std::make_shared<FakeShutdown>();
    // When unavailable returns a reason, the window never starts counting, and its message
    // contains the text checked below.
    shutdown->missing = QStringLiteral("系统没有提供关机服务 (logind)");
    ShutdownWindow window(shutdown, nullptr, 1);
    window.show();
    EXPECT_FALSE(window.isCounting());
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))
                    ->text()
                    .contains(QStringLiteral("无法自动关机")));
    // Waits the full 1500 ms to confirm that no shutdown is requested later.
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(shutdown->requests, 0);
}

} // namespace
