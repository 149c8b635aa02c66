#pragma once

// Pictures of the running program for its documentation and for checking its looks: the main window
// with each kind of data, and the About box.

#include <QString>

namespace nubo {

class CNUBOApp;

// Saves main-file.png, main-address.png, main-name.png, main-glyph.png and about.png into folder.
bool SaveMainWindowScreenshots(CNUBOApp &app, const QString &folder);

} // namespace nubo
