#pragma once

// Keeps an edit's text within a number of code page 932 bytes, so that a full-width character
// counts two and a half-width one counts one. Text put into the edit by the program is not checked.

#include <QValidator>

#include <cstddef>

namespace nubo {

class Cp932LimitValidator : public QValidator {
    Q_OBJECT
public:
    Cp932LimitValidator(size_t maxBytes, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The code page 932 byte count of a text; a character without a code page 932 form counts one.
    static size_t ByteCount(const QString &text);

private:
    size_t m_nMaxBytes;
};

} // namespace nubo
