/*
 * Checks the confirm-then-work box behind ConfirmAndRun. A ModalDriver callback receives each
 * modal window as it opens, inspects it and clicks or presses keys. Meanwhile the test body calls
 * ConfirmAndRun with a work function, then checks the returned answer and the effects on disk.
 * LeftOverRun builds a scratch work tree whose folders and files the work is meant to clear. The
 * cases cover confirming, three ways of declining, attempts to close or restart the box while the
 * work runs, and an error thrown by the work, which must appear in a second message window.
 */
#include "ui/dialogs/ProgressConfirmBox.h"

#include "core/Error.h"
#include "core/Folders.h"
#include "core/WorkCleanup.h"
#include "tests/support/TempTree.h"
#include "tests/ui/ModalDriver.h"
#include "tests/ui/UiEvents.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

const QString kCaption = QStringLiteral("退出软件");
const QString kQuestion = QStringLiteral("是否退出软件?");

// findChild gives null when no push button has that object name, so callers only pass names the
// box is expected to have.
QPushButton* button(QWidget* modal, const char* name) {
    return modal->findChild<QPushButton*>(QLatin1String(name));
}
QProgressBar* bar(QWidget* modal) {
    // Every test here finds the bar by this fixed object name, so renaming it in the box breaks
    // them all.
    return modal->findChild<QProgressBar*>(QStringLiteral("ProgressBar_linshiwenjian_01"));
}

// Work folders as a run leaves them: some packages in nested folders, the preview tree, loose files.
struct LeftOverRun {
    TempTree tree;
    // DataPaths gets the tree's "program" and "work" locations; anyLeft later asks it which
    // folders and files a clear should remove.
    DataPaths paths{tree.file("program"), tree.file("work")};
    LeftOverRun() {
        // Twelve packages, each in its own numbered folder, give the clear many entries, so the
        // bar has several distinct steps to report.
        for (int i = 0; i < 12; ++i)
            tree.write(QStringLiteral("work/korvel/wj_0_or_2/wjj_00_j_y/%1/wj_y_l_%1.rar").arg(i), "x");
        tree.write("work/korvel/wj_y_l/wj_y_l/wj_y_l/wj_y_l.bmp", "x");
        tree.write("work/korvel/wj_0_or_6_6/wj_0_or_6_6.jpg", "x");
    }
    // True while any folder or file that the paths list for clearing still exists. A fresh fixture
    // gives true, and a complete clear gives false.
    bool anyLeft() const {
        for (const QString& folder : paths.workFoldersToClear())
            if (QFileInfo::exists(folder))
                return true;
        for (const QString& file : paths.workFilesToClear())
            if (QFileInfo::exists(file))
                return true;
        return false;
    }
};

} // namespace

TEST(ProgressConfirmBox, OkClearsTheWorkFoldersWhileTheBarMovesAndTheButtonsRest) {
    LeftOverRun run;
    // The expected count is the loose file plus every entry counted under each folder to clear.
    // The bar's maximum and its last value must both equal it.
    int entries = 1; // the loose file
    for (const QString& folder : run.paths.workFoldersToClear())
        entries += CountTreeEntries(folder);

    std::vector<int> positions;
    int maximum = 0;
    bool buttonsRested = true;
    QString form;
    QSize size;
    // The callback hooks valueChanged before clicking Button3, so no step the work reports is
    // missed.
    ModalDriver driver([&](QWidget* modal) {
        form = modal->objectName();
        size = modal->size();
        QProgressBar* progress = bar(modal);
        // modal and progress are captured by value because this slot outlives the callback whose
        // locals they are. Using the bar as the context object drops the slot when the bar is
        // destroyed.
        QObject::connect(progress, &QProgressBar::valueChanged, progress, [&, modal, progress](int value) {
            positions.push_back(value);
            maximum = progress->maximum();
            // Checked at every report: a single sighting of either button enabled makes
            // buttonsRested false for good.
            buttonsRested = buttonsRested && !button(modal, "Button3")->isEnabled() &&
                            !button(modal, "Button4")->isEnabled();
        });
        ClickWidget(button(modal, "Button3"));
    });

    // The checks below read what the callback recorded, so they rely on ConfirmAndRun having
    // returned after the box closed.
    const bool confirmed = ConfirmAndRun(nullptr, kCaption, kQuestion,
                                         [&](const Job& control) { ClearWorkFiles(run.paths, control); });

    EXPECT_TRUE(confirmed);
    // The box keeps a fixed object name and a fixed 731 × 234 size.
    EXPECT_EQ(form, QStringLiteral("TForm16"));
    EXPECT_EQ(size, QSize(731, 234));
    EXPECT_FALSE(run.anyLeft());
    EXPECT_TRUE(buttonsRested);
    EXPECT_EQ(maximum, entries);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), entries);
    // Non-decreasing values show that the bar never moves backwards during the clear.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GT(positions.size(), 3u); // it moved step by step, not in one jump
}

// The parameter is the object name of the widget to click, or "Escape" for the key.
class ProgressConfirmDeclined : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgressConfirmDeclined, DoesNothing) {
    LeftOverRun run;
    std::atomic<bool> ran{false};
    QRect barPlace, window;
    ModalDriver driver([&](QWidget* modal) {
        barPlace = bar(modal)->geometry();
        window = modal->rect();
        if (GetParam() == "Escape")
            PressKey(modal, Qt::Key_Escape);
        else
            ClickWidget(modal->findChild<QWidget*>(QString::fromStdString(GetParam())));
    });

    // Declining makes ConfirmAndRun return false and never calls the work function, so the
    // leftovers stay.
    EXPECT_FALSE(ConfirmAndRun(nullptr, kCaption, kQuestion, [&](const Job&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(run.anyLeft());
    // The bar lies along the bottom, 5 pixels above the lower edge, as wide as the window.
    EXPECT_EQ(barPlace.bottom(), window.bottom() - 5);
    EXPECT_EQ(barPlace.left(), 0);
    EXPECT_EQ(barPlace.width(), window.width());
}

// The last lambda turns each parameter into a readable test name; any value other than the first
// two becomes EscapeKey.
INSTANTIATE_TEST_SUITE_P(Ways, ProgressConfirmDeclined,
                         ::testing::Values("Button4", "Label_guanbi", "Escape"),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) {
                             return testInfo.param == "Button4"        ? std::string("NoButton")
                                    : testInfo.param == "Label_guanbi" ? std::string("CloseLabel")
                                                                       : std::string("EscapeKey");
                         });

// Once the work runs, nothing can close the box or start the work again, and the interface still
// answers (this very check runs while the work waits).
TEST(ProgressConfirmBox, WhileWorkingNothingClosesTheBox) {
    // release lets the waiting work loop end; runs counts how often the work function was entered.
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    bool stayedOpen = false;
    ModalDriver driver([&](QWidget* modal) {
        // Release's destructor sets the flag however the callback leaves, including an early
        // return from a failed ASSERT, so the work loop stops and ConfirmAndRun can return.
        struct Release { // whatever happens here, the work must end
            std::atomic<bool>& flag;
            ~Release() { flag = true; }
        } releaseOnExit{release};
        auto* box = static_cast<ProgressConfirmBox*>(modal);
        ClickWidget(button(modal, "Button3"));
        // Waits until the work has started and reported its first step, so every attempt below
        // lands while the work is running.
        ASSERT_TRUE(WaitFor([&] { return box->isWorking() && bar(modal)->value() == 1; }));
        // The attempts include every way the declined test closes the box, plus the window
        // system's close, another Button3 click and Return. None may close the box or start the
        // work again.
        ClickWidget(modal->findChild<QWidget*>(QStringLiteral("Label_guanbi")));
        PressKey(modal, Qt::Key_Escape);
        SendSystemClose(modal);
        ClickWidget(button(modal, "Button4"));
        ClickWidget(button(modal, "Button3"));
        PressKey(modal, Qt::Key_Return);
        // Lets the events queued by those attempts be handled before visibility is read.
        QApplication::processEvents();
        stayedOpen = modal->isVisible();
    });

    const bool confirmed = ConfirmAndRun(nullptr, kCaption, kQuestion, [&](const Job& control) {
        ++runs;
        // 1 of 2 is the value the callback waits for before it tries to close the box.
        control.report(1, 2);
        // Bounded, so that work run on the interface thread by mistake fails the test instead of hanging.
        for (QDeadlineTimer limit(5000); !release && !limit.hasExpired();)
            QThread::msleep(2);
        // Reached only after release is set, or after the 5 s limit.
        control.report(2, 2);
    });

    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(confirmed);
    // A count of one shows that the second Button3 click and Return did not start the work again.
    EXPECT_EQ(runs, 1);
}

TEST(ProgressConfirmBox, AFailedWorkIsShownBeforeTheBoxCloses) {
    QString shown, form;
    // One action per modal, in the order they open: the first confirms, the second reads the
    // failure message and dismisses it.
    ModalDriver driver({[](QWidget* modal) { ClickWidget(button(modal, "Button3")); },
                        [&](QWidget* modal) {
                            form = modal->objectName();
                            shown = modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text();
                            ClickWidget(button(modal, "Button2"));
                        }});

    const bool confirmed = ConfirmAndRun(nullptr, kCaption, kQuestion, [](const Job&) {
        // The thrown Error's text is what the message window must show.
        throw Error(QStringLiteral("无法删除文件: wj_y_l.bmp"));
    });

    // The answer stays true even though the work threw; acted() at 2 shows that both windows
    // opened.
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(driver.acted(), 2);
    EXPECT_EQ(form, QStringLiteral("TForm14"));
    EXPECT_EQ(shown, QStringLiteral("无法删除文件: wj_y_l.bmp"));
}
