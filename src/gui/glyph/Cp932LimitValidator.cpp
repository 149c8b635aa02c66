/*
 * Measures each proposed text by converting it whole to code page 932.
 */
#include "Cp932LimitValidator.h"

#include "model/Cp932Codec.h"

namespace nubo {

Cp932LimitValidator::Cp932LimitValidator(size_t maxBytes, QObject *parent)
    : QValidator(parent), m_nMaxBytes(maxBytes)
{
}

size_t Cp932LimitValidator::ByteCount(const QString &text)
{
    return Utf8ToCp932(text.toStdString(), "?").bytes.size();
}

QValidator::State Cp932LimitValidator::validate(QString &input, int &) const
{
    // Invalid, unlike Intermediate, makes the line edit refuse the change at once.
    return ByteCount(input) <= m_nMaxBytes ? Acceptable : Invalid;
}

} // namespace nubo
