#include "CCupsConnection.h"

#include <cups/cups.h>

#include <sys/socket.h>

namespace nubo {

CCupsConnection::CCupsConnection()
{
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
}

CCupsConnection::~CCupsConnection()
{
    if (m_http)
        httpClose(static_cast<http_t *>(m_http));
}

} // namespace nubo
