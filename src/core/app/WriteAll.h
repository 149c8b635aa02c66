#pragma once

// Writing a whole buffer to a file descriptor, as many write calls as it takes.

#include <cstddef>

namespace nubo {

// Writes size bytes from data to fd, again after a short write or an interrupted call. False when a
// write fails or writes nothing; errno then tells why.
bool WriteAll(int fd, const void *data, size_t size);

} // namespace nubo
