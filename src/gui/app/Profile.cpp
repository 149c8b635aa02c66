/*
 * Opens the settings anew for each caller, who owns the object.
 */
#include "Profile.h"

namespace nubo {

std::unique_ptr<QSettings> OpenProfile()
{
    return std::make_unique<QSettings>(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"));
}

} // namespace nubo
