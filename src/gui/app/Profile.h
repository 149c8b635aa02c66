#pragma once

// The per-user profile of the program: QSettings under the company "ZENKOR", application "NUBO".

#include <QSettings>

#include <memory>

namespace nubo {

std::unique_ptr<QSettings> OpenProfile();

} // namespace nubo
