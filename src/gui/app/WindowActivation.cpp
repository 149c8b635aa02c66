#include "WindowActivation.h"

namespace nubo {

void ActivateWithToken(const QByteArray &token, const std::function<void()> &activate)
{
    if (token.isEmpty()) {
        activate();
        return;
    }
    qputenv(kActivationTokenVariable, token);
    activate();
    // Qt's Wayland plugin has used and removed it; elsewhere nothing takes it.
    qunsetenv(kActivationTokenVariable);
}

} // namespace nubo
