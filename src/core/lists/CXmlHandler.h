#pragma once

// The receiving end of a streamed XML part: element starts and ends and the text between them.

#include <string_view>

namespace nubo {

// Receives the elements of an XML part. Names are local names (a namespace prefix is left off).
class CXmlHandler {
public:
    virtual ~CXmlHandler() = default;
    virtual void OnStart(std::string_view name, const char **attrs) = 0;
    virtual void OnEnd(std::string_view name) = 0;
    virtual void OnText(std::string_view text) = 0;

    // Ends the parse after the current callback; the parse still counts as successful.
    void Stop() { m_bStop = true; }
    bool Stopped() const { return m_bStop; }

private:
    bool m_bStop = false;
};

// The value of the attribute with the given local name, or nullptr.
const char *XmlAttr(const char **attrs, std::string_view localName);
// A name without its namespace prefix.
std::string_view LocalName(std::string_view name);

} // namespace nubo
