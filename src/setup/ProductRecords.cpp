#include "ProductRecords.h"

#include "ProductList.h"

#include <QFile>
#include <QList>

#include <sys/stat.h>
#include <unistd.h>

namespace nubo::setup {

namespace {

bool IsTrustedFile(const QString &strPath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const bool bOwner = st.st_uid == 0 || st.st_uid == ::geteuid();
    const bool bWritableByOthers = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return bOwner && !bWritableByOthers;
}

} // namespace

CProductRecords::CProductRecords(QString strFolder) : m_strFolder(std::move(strFolder)) {}

QString CProductRecords::DefaultFolder()
{
    const QString strFromEnvironment = qEnvironmentVariable("NUBO_PRODUCT_RECORDS");
    if (!strFromEnvironment.isEmpty()) {
        return strFromEnvironment;
    }
    return QStringLiteral("/var/lib/nubo/products");
}

QByteArray CProductRecords::ReadUninstallValue(const QString &strKey, const QByteArray &strValueName) const
{
    if (!CProductList::IsValidKey(strKey)) {
        return {};
    }
    const QString strPath = m_strFolder + QLatin1Char('/') + strKey + QStringLiteral(".ini");
    if (!IsTrustedFile(strPath)) {
        return {};
    }
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes) {
        return {};
    }
    const QByteArray text = file.read(kMaxRecordBytes + 1);
    if (text.size() > kMaxRecordBytes) {
        return {};
    }
    return FindValue(text, strValueName);
}

QByteArray CProductRecords::FindValue(const QByteArray &text, const QByteArray &strValueName)
{
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith('#') || line.startsWith(';')) {
            continue;
        }
        if (line.left(equals).compare(strValueName, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QByteArray value = line.mid(equals + 1);
        return value.size() > kMaxValueBytes ? QByteArray() : value;
    }
    return {};
}

} // namespace nubo::setup
