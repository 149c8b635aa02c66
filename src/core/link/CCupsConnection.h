#pragma once

namespace nubo {

// A connection to the CUPS server that libcups chooses, closed with the object.
class CCupsConnection {
public:
    CCupsConnection();
    ~CCupsConnection();
    CCupsConnection(const CCupsConnection &) = delete;
    CCupsConnection &operator=(const CCupsConnection &) = delete;

    // The http_t of libcups, or null when libcups cannot be loaded or the server cannot be reached.
    void *Handle() const { return m_http; }

private:
    void *m_http = nullptr;
};

} // namespace nubo
