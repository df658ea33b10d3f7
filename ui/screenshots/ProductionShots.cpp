// The output settings windows, the production window half-way through an album of the sample photos, and
// the shutdown window's countdown (over a stand-in for the system: a picture never shuts anything down).
#include "ui/production/AlbumTypeWindow.h"
#include "ui/production/ProductionWindow.h"
#include "ui/production/QualityWindow.h"
#include "ui/production/ShutdownWindow.h"
#include "ui/production/SyncWindow.h"
#include "ui/screenshots/Shots.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lumiset;
using namespace lumiset::ui;
using namespace lumiset::shots;

namespace {

// Reports the system as able to shut down, so the window counts instead of showing a message. Its
// shutDown returns a text and does nothing else.
class NoShutdown : public SystemShutdown {
public:
    std::optional<QString> unavailable() override { return std::nullopt; }
    std::optional<QString> shutDown() override { return QStringLiteral("(截图)"); }
};

// The first two windows are built in blocks of their own, so each is destroyed before the next is
// made. QualityWindow edits a local ProductionChoices, while SyncWindow edits the workspace's
// session.
void settingsWindows() {
    const auto workspace = makeWorkspace(false);
    ProductionChoices choices;
    {
        QualityWindow window(choices);
        save(&window, QStringLiteral("production-quality.png"));
    }
    {
        SyncWindow window(workspace->session);
        save(&window, QStringLiteral("production-sync.png"));
    }
    AlbumTypeWindow window(AlbumType::DVD);
    // The album name is typed in before the picture, so the field is not empty.
    window.findChild<QLineEdit*>(QStringLiteral("Edit_xiangce_mingcheng"))
        ->setText(QStringLiteral("我们的旅行"));
    save(&window, QStringLiteral("production-album-type.png"));
}

void productionWindow() {
    const auto workspace = makeWorkspace(true);
    // The production writes into this folder, which is removed when it goes out of scope.
    QTemporaryDir folder;
    const ProductionRequest request =
        LaunchRequest(AlbumType::DVD, {QSize(1280, 720), QStringLiteral("我们的旅行")}, ProductionChoices(),
                      SyncMode::Template, folder.path(), QString());
    ProductionWindow window(*workspace, request, QStringLiteral("我们的旅行"));
    window.show();
    auto* frames = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar_kaishi_zhizuo_xiangce"));
    auto* timeLeft = window.findChild<QWidget*>(QStringLiteral("Label_shengyu_shijian"));
    // Far enough in for the time left and a few lines of the log.
    settle([&] { return frames->maximum() > 0 && frames->value() > frames->maximum() / 4; }, 120000);
    settle([&] { return timeLeft->isVisible() && !static_cast<QLabel*>(timeLeft)->text().isEmpty(); }, 10000);
    save(&window, QStringLiteral("production-window.png"));
    // After Stop, it waits up to 10 s for the production to leave Running before the window and
    // the folder go out of scope.
    window.findChild<QPushButton*>(QStringLiteral("Button_tingzhi_zhizuo"))->click();
    settle([&] { return window.end() != ProductionWindow::End::Running; }, 10000);
}

void shutdownWindow() {
    ShutdownWindow window(std::make_shared<NoShutdown>());
    window.show();
    // An empty condition makes settle run the full 1200 ms, so the countdown has been running for
    // over a second in the picture.
    settle({}, 1200);
    save(&window, QStringLiteral("production-shutdown.png"));
    // Closed well before the 30 seconds run out.
    window.reject();
}

} // namespace

namespace lumiset::shots {

void productionShots() {
    settingsWindows();
    productionWindow();
    shutdownWindow();
}

} // namespace lumiset::shots
