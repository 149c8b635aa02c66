/*
 * Looks up a string by its id and converts it from UTF-8.
 */
#include "TableText.h"

#include "app/StringTable.h"

namespace nubo {

QString TableText(int id)
{
    return QString::fromStdString(LoadString(id));
}

} // namespace nubo
