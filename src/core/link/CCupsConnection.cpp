/*
 * Opens a blocking connection with a 30-second limit. A null handle means failure; a non-null one
 * proves the library loaded, so closing can use it.
 */
#include "CCupsConnection.h"

#include "CCupsLibrary.h"

#include <sys/socket.h>

namespace nubo {

CCupsConnection::CCupsConnection()
{
    if (const CCupsLibrary *cups = CCupsLibrary::Get())
        m_http = cups->connect(cups->server(), cups->port(), nullptr, AF_UNSPEC, cups->encryption(), 1, 30000,
                               nullptr);
}

CCupsConnection::~CCupsConnection()
{
    if (m_http)
        CCupsLibrary::Get()->close(static_cast<http_t *>(m_http));
}

} // namespace nubo
