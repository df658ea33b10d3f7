// Shutting the computer down after a production: asked of the system's login manager (systemd-logind)
// over D-Bus, behind an interface that tests replace, so that no test ever shuts a machine down.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace lumiset::ui {

class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    // Why the computer cannot be shut down from here (no login manager, not allowed), as a sentence for
    // the user; nothing when it can.
    virtual std::optional<QString> unavailable() = 0;
    // Asks for the shutdown; the problem when the system refused.
    virtual std::optional<QString> shutDown() = 0;
};

// org.freedesktop.login1.Manager on the system bus: CanPowerOff, then PowerOff (interactive, so that a
// desktop may ask for a password where its policy wants one).
std::shared_ptr<SystemShutdown> LogindShutdown();

} // namespace lumiset::ui
