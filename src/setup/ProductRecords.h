#pragma once

#include <QByteArray>
#include <QString>

namespace nubo::setup {

// The product records of installed products: one file "<key>.ini" per product in a records folder,
// with "Name=Value" lines such as "DisplayName=…" and "UninstallString=…". Values are kept byte for byte
// (nothing is trimmed). The folder is $NUBO_PRODUCT_RECORDS, or /var/lib/nubo/products.
//
// SetUp may run a record's uninstall command (as root), so a record is believed only when nobody else
// could have written it or put it in place: the records folder and every folder above it are real
// folders (no links) owned by root or by the user running SetUp and writable by nobody else (a folder
// above it may be writable by others when its sticky bit keeps them from replacing what is not theirs,
// as in /tmp), and the record is a regular file, not a link, owned by root or that user and writable by
// nobody else. The record is opened once, checked on the open file and read from it, so nothing can be
// swapped in between. Any other record counts as missing.
class CProductRecords {
public:
    // Values longer than this many bytes count as missing.
    static constexpr qsizetype kMaxValueBytes = 1023;
    // Record files larger than this count as missing.
    static constexpr qint64 kMaxRecordBytes = 64 * 1024;

    explicit CProductRecords(QString strFolder);

    // $NUBO_PRODUCT_RECORDS when set and not empty, else /var/lib/nubo/products.
    static QString DefaultFolder();

    const QString &Folder() const { return m_strFolder; }

    // The value of a record; empty when the record or the value is missing, untrusted or too long.
    // Value names are compared without regard to ASCII case.
    QByteArray ReadUninstallValue(const QString &strKey, const QByteArray &strValueName) const;

    // Finds a value in the text of a record (the part of ReadUninstallValue that reads the text).
    static QByteArray FindValue(const QByteArray &text, const QByteArray &strValueName);

private:
    QString m_strFolder;
};

} // namespace nubo::setup
