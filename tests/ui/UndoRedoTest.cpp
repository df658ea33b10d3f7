// 撤销 and 重做 through the main window: an import, a deletion, a settings change and a slider drag are
// each one step, and undoing and redoing it restores the album exactly (every table, the facts and the
// settings).
#include "application/AppServices.h"
#include "core/SystemSettings.h"
#include "core/Words.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"
#include "tests/support/TemplateFixture.h"
#include "tests/ui/ModalDriver.h"
#include "ui/kit/ValueEditor.h"
#include "ui/main_window/MainWindow.h"
#include "ui/photos/PhotoWindow.h"
#include "ui/settings/SettingsWindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::test;

namespace {

// A data folder with one landscape and one portrait template, so imports place their photos.
DataPaths TwoTemplates(const TempTree& tree) {
    // The landscape template keeps TemplateSpec's default orientations; the portrait one sets its
    // orientations field to "|shu|".
    TemplateSpec landscape;
    landscape.name = QStringLiteral("横");
    WriteTemplate(tree, QStringLiteral("t1"), landscape);
    TemplateSpec portrait;
    portrait.name = QStringLiteral("竖");
    portrait.orientations = QStringLiteral("|shu|");
    WriteTemplate(tree, QStringLiteral("t2"), portrait);
    // Both paths given to DataPaths name the same temporary folder.
    return DataPaths(tree.path(), tree.path());
}

// Answers every question with "确定" and lets progress windows run.
ModalDriver Consenting() {
    // Six copies of the same answer: TForm13 is left to close by itself, and any other modal gets
    // Button3 clicked if it has one, otherwise Button2, or nothing if it has neither.
    return ModalDriver(QList<ModalDriver::Action>(6, [](QWidget* modal) {
        if (modal->objectName() == QLatin1String("TForm13"))
            return; // the progress window closes itself
        for (const char* button : {"Button3", "Button2"})
            if (auto* b = modal->findChild<QPushButton*>(QLatin1String(button))) {
                b->click();
                return;
            }
    }));
}

// A brightness slider over one value of the album's settings, on the window kit.
class BrightnessEditor : public ValueEditor<int> {
public:
    using ValueEditor::ValueEditor;

protected:
    // A missing key reads as 50.
    int read(const Album& album) const override { return album.settings.value(kKey, "50").toInt(); }
    // A value outside 0 to 100 is rejected with a message; nullopt accepts it.
    std::optional<QString> validate(const int& value) const override {
        if (value < 0 || value > 100)
            return QStringLiteral("亮度应在 0 到 100 之间");
        return std::nullopt;
    }
    void write(const int& value, Album& album) const override {
        // Stored as a decimal string, e.g. 64 becomes "64", which the slider test compares
        // against.
        album.settings[kKey] = QString::number(value);
    }
    // The slider test expects this text after the prefixes, as "撤销 亮度" and "重做 亮度".
    QString stepText() const override { return QStringLiteral("亮度"); }

private:
    static inline const QString kKey = QStringLiteral("brightness");
};

class BrightnessWindow : public QWidget {
public:
    explicit BrightnessWindow(AlbumDocument& document) : editor_(document) {
        slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setValue(editor_.stored());
        // A layout made with this widget as parent becomes the widget's layout, which layout()
        // returns on the next line.
        new QVBoxLayout(this);
        layout()->addWidget(slider);
        // Three callbacks: one when a drag begins, one for each value while dragging, applied at
        // once, and one when it ends; the slider test expects a whole drag to make one undo step.
        BindSliderDrag(
            slider, [this] { editor_.beginDrag(); }, [this](int value) { editor_.apply(value); },
            [this] { editor_.endDrag(); });
    }
    QSlider* slider;

private:
    BrightnessEditor editor_;
};

class UndoRedoTest : public ::testing::Test {
protected:
    // Text effects are turned off because the temporary folder has no effect library, and clearing
    // the stack afterwards makes every test start with nothing to undo.
    UndoRedoTest() {
        services.document.modify(QStringLiteral("设置"), [](Album& album) {
            SystemSettings(album.settings).check(SettingControl::NoTextEffects); // no effect library here
        });
        services.document.undoStack().clear();
        window.show();
    }

    QStringList photos() {
        QStringList files;
        // Three photos, 64×48 landscape, 30×40 portrait and 50×50 square, each written as a JPEG
        // below photos/ in the temporary tree.
        for (const auto& [name, size] :
             {std::pair{"a", QSize(64, 48)}, std::pair{"b", QSize(30, 40)}, std::pair{"c", QSize(50, 50)}})
            files << tree.write(QStringLiteral("photos/%1.jpg").arg(QLatin1String(name)),
                                EncodeJpeg(QuadrantScene(size)));
        return files;
    }
    void importThroughPhotoWindow(const QStringList& files) {
        // Replaces the command's opener: the photo window's file chooser returns the given files
        // without asking, and Button5 is clicked.
        window.setWindowOpener(CommandId::AddPhotos, [this, files] {
            PhotoWindow photoWindow(services);
            photoWindow.setFileChooser([files](QWidget*) { return files; });
            photoWindow.findChild<QPushButton*>(QStringLiteral("Button5"))->click();
        });
        // The driver lives to the end of the function, so it answers any modal the import raises
        // while the command runs.
        ModalDriver user = Consenting();
        window.command(CommandId::AddPhotos)->trigger();
    }
    QAction* undo() { return window.command(CommandId::Undo); }
    QAction* redo() { return window.command(CommandId::Redo); }

    // The last step, undone and redone through the window, restores `before` and `after` exactly.
    void expectOneStepBackAndForth(const Album& before, const QString& text) {
        const Album after = services.document.album();
        ASSERT_NE(after, before) << "the step changed nothing";
        ASSERT_TRUE(undo()->isEnabled());
        EXPECT_EQ(undo()->text(), QStringLiteral("撤销 ") + text);
        undo()->trigger();
        EXPECT_EQ(services.document.album(), before) << "undo of " << text.toStdString();
        ASSERT_TRUE(redo()->isEnabled());
        EXPECT_EQ(redo()->text(), QStringLiteral("重做 ") + text);
        redo()->trigger();
        EXPECT_EQ(services.document.album(), after) << "redo of " << text.toStdString();
        // After the only undone step is redone, nothing is left to redo.
        EXPECT_FALSE(redo()->isEnabled());
    }

    TempTree tree;
    // Members are built in declaration order, so tree exists first, and a braced list evaluates
    // left to right, so the templates are written before the catalogue reads the folder.
    AppServices services{TwoTemplates(tree), TemplateCatalogue::build(DataPaths(tree.path(), tree.path()))};
    MainWindow window{services};
};

} // namespace

TEST_F(UndoRedoTest, NothingToUndoOrRedoLeavesBothDisabled) {
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());
    // Undo uses the platform's standard key, and redo must include Ctrl+Shift+Z among its keys
    // whatever the platform's standard redo key is.
    EXPECT_EQ(undo()->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(redo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

TEST_F(UndoRedoTest, AnImportIsOneStep) {
    const Album before = services.document.album();
    importThroughPhotoWindow(photos());
    ASSERT_EQ(services.document.album().photos.rowCount(), 3);
    EXPECT_EQ(services.document.undoStack().count(), 1);
    // The step's own text is passed, so for an import only the 撤销 and 重做 prefixes are checked.
    expectOneStepBackAndForth(before, services.document.undoStack().undoText());
}

TEST_F(UndoRedoTest, ADeletionIsOneStep) {
    importThroughPhotoWindow(photos());
    // Selects the second of the three imported photos; before is taken after the import, so undo
    // must bring back all three.
    services.session.selectPhotoRow(1);
    const Album before = services.document.album();
    {
        ModalDriver user = Consenting();
        window.command(CommandId::DeletePhoto)->trigger();
    }
    ASSERT_EQ(services.document.album().photos.rowCount(), 2);
    expectOneStepBackAndForth(before, QStringLiteral("删除照片"));
}

TEST_F(UndoRedoTest, TheSettingsWindowAppliesItsChoicesAsOneStepWhenItCloses) {
    // The opener runs inside trigger, so its checks happen while the settings window is open;
    // Button3 closes it.
    window.setWindowOpener(CommandId::Settings, [this] {
        SettingsWindow settings(services);
        settings.findChild<QRadioButton*>(SettingControl::AddTextEffects)->click();
        settings.findChild<QRadioButton*>(SettingControl::MainViewLandscapeModerate)->click();
        EXPECT_EQ(services.document.undoStack().count(), 0) << "nothing applies before the window closes";
        settings.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    });
    const Album before = services.document.album();
    window.command(CommandId::Settings)->trigger();
    EXPECT_EQ(services.document.undoStack().count(), 1);
    EXPECT_TRUE(
        IsSettingChecked(services.document.album().settings, SettingControl::MainViewLandscapeModerate));
    expectOneStepBackAndForth(before, QStringLiteral("系统设置"));
}

TEST_F(UndoRedoTest, ASliderDragIsOneStepAndTheNextDragAnother) {
    BrightnessWindow brightness(services.document);
    const Album before = services.document.album();
    // setSliderDown(true) reports a press and setSliderDown(false) a release, so the four values
    // in between form one drag.
    brightness.slider->setSliderDown(true);
    for (int value : {55, 61, 70, 64})
        brightness.slider->setValue(value);
    brightness.slider->setSliderDown(false);
    EXPECT_EQ(services.document.album().settings.value("brightness"), "64") << "each position shows at once";
    EXPECT_EQ(services.document.undoStack().count(), 1);
    expectOneStepBackAndForth(before, QStringLiteral("亮度"));

    // Taken after the redo, so this album has brightness 64 and the first step is back on the
    // stack, which is why the count below is 2.
    const Album afterFirst = services.document.album();
    brightness.slider->setSliderDown(true);
    brightness.slider->setValue(20);
    brightness.slider->setValue(30);
    brightness.slider->setSliderDown(false);
    EXPECT_EQ(services.document.undoStack().count(), 2);
    expectOneStepBackAndForth(afterFirst, QStringLiteral("亮度"));
}

TEST_F(UndoRedoTest, UndoIsRefusedWhileTheAlbumPlays) {
    importThroughPhotoWindow(photos());
    const Album imported = services.document.album();
    services.session.playback.playing = true;
    QStringList seen;
    {
        // A single answer: it records the message label's text and clicks Button2.
        ModalDriver user([&](QWidget* modal) {
            seen << modal->findChild<QLabel*>(QStringLiteral("Label_xianshi_xiaoxi"))->text();
            modal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
        undo()->trigger();
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("正在播放相册,点停止按钮后,再操作！")});
    // The refused undo left the album as it was after the import.
    EXPECT_EQ(services.document.album(), imported);
}
