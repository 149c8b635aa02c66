#pragma once

// Text put into the XML the program writes (workbook parts, the desktop's list of recent documents).

#include <string>
#include <string_view>

namespace nubo {

// Text for an XML element or attribute: the markup characters escaped and the control characters that
// XML does not allow left out (a tab is kept).
std::string XmlEscaped(std::string_view text);

} // namespace nubo
