#include "ui/production/SystemShutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace lumiset::ui {

namespace {

// A login manager that does not answer in this time is taken as absent; the window never hangs on it.
constexpr int kAnswerTime = 3000; // milliseconds

class Logind : public SystemShutdown {
public:
    std::optional<QString> unavailable() override {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return QStringLiteral("无法连接系统总线 (D-Bus)。");
        const QDBusReply<QString> answer =
            bus.call(request(QStringLiteral("CanPowerOff")), QDBus::Block, kAnswerTime);
        if (!answer.isValid())
            return QStringLiteral("系统没有提供关机服务 (logind): %1").arg(answer.error().message());
        // "challenge": allowed once the user confirms (a password), which logind asks for itself.
        if (answer.value() == QLatin1String("yes") || answer.value() == QLatin1String("challenge"))
            return std::nullopt;
        return QStringLiteral("当前用户没有关机的权限 (logind: %1)。").arg(answer.value());
    }

    std::optional<QString> shutDown() override {
        QDBusMessage call = request(QStringLiteral("PowerOff"));
        call << true; // interactive
        const QDBusReply<void> answer = QDBusConnection::systemBus().call(call, QDBus::Block, kAnswerTime);
        if (!answer.isValid())
            return QStringLiteral("关机没有成功: %1").arg(answer.error().message());
        return std::nullopt;
    }

private:
    static QDBusMessage request(const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                              QStringLiteral("/org/freedesktop/login1"),
                                              QStringLiteral("org.freedesktop.login1.Manager"), method);
    }
};

} // namespace

std::shared_ptr<SystemShutdown> LogindShutdown() {
    return std::make_shared<Logind>();
}

} // namespace lumiset::ui
