/*
 * Builds device settings from a signature text by zero-filling the whole private part first and
 * copying as much text as fits over it.
 */
#include "Spooler.h"

#include <algorithm>

namespace nubo {

PrinterDevMode MakeDevMode(const std::string &signature, int64_t driverExtra)
{
    PrinterDevMode devMode;
    const size_t size = size_t(std::clamp<int64_t>(driverExtra, 0, 65535));
    devMode.nDriverExtra = uint32_t(size);
    devMode.privatePart.assign(size, 0);
    std::copy_n(signature.begin(), std::min(size, signature.size()), devMode.privatePart.begin());
    return devMode;
}

} // namespace nubo
