/*
 * Turns the tab-separated product table built into the program into three groups of products. Load
 * passes the bytes of the resource to Parse, which stops at the first bad line and compares the
 * group sizes at the end, so a caller gets either a complete list or nothing and a reason. Keys
 * are restricted because CProductRecords builds file names from them.
 */
#include "ProductList.h"

#include <QFile>
#include <QList>

namespace nubo::setup {

namespace {

// Indexed by group number minus one. Adding or dropping a product in the table needs a change here
// too, or loading fails.
constexpr int kExpectedCounts[CProductList::kGroupCount] = {1, 26, 1};

bool Fail(QString *pError, const QString &strText)
{
    if (pError) {
        *pError = strText;
    }
    return false;
}

} // namespace

std::optional<CProductList> CProductList::Load(QString *pError)
{
    QFile file(QStringLiteral(":/setup/products.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(pError, QStringLiteral("the product list is missing"));
        return std::nullopt;
    }
    return Parse(file.readAll(), pError);
}

std::optional<CProductList> CProductList::Parse(const QByteArray &data, QString *pError)
{
    CProductList list;
    // Group numbers may repeat or rise but not fall: 1, 2, 2, 3 passes, while a 2 after a 3 is
    // refused.
    int nLastGroup = 1;
    int nLine = 0;
    for (QByteArray line : data.split('\n')) {
        ++nLine;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        bool bNumber = false;
        // With any other number of fields bNumber stays false, so the test below ends before it
        // reaches fields[2].
        const int nGroup = fields.size() == 3 ? fields[0].toInt(&bNumber) : 0;
        const QString strKey = fields.size() == 3 ? QString::fromUtf8(fields[1]) : QString();
        if (!bNumber || nGroup < 1 || nGroup > kGroupCount || !IsValidKey(strKey) || fields[2].isEmpty()) {
            Fail(pError, QStringLiteral("line %1 is not \"group<TAB>key<TAB>display name\"").arg(nLine));
            return std::nullopt;
        }
        if (nGroup < nLastGroup) {
            Fail(pError, QStringLiteral("line %1 is out of group order").arg(nLine));
            return std::nullopt;
        }
        nLastGroup = nGroup;
        list.m_groups[nGroup - 1].push_back(PRODUCTKEY{nGroup, strKey, fields[2]});
    }
    for (int i = 0; i < kGroupCount; ++i) {
        if (list.m_groups[i].size() != static_cast<size_t>(kExpectedCounts[i])) {
            Fail(pError, QStringLiteral("group %1 holds %2 products instead of %3")
                             .arg(i + 1)
                             .arg(list.m_groups[i].size())
                             .arg(kExpectedCounts[i]));
            return std::nullopt;
        }
    }
    return list;
}

const std::vector<PRODUCTKEY> &CProductList::Group(int nGroup) const
{
    // Static, so that the reference returned for an unknown group stays valid.
    static const std::vector<PRODUCTKEY> none;
    if (nGroup < 1 || nGroup > kGroupCount) {
        return none;
    }
    return m_groups[nGroup - 1];
}

bool CProductList::IsValidKey(const QString &strKey)
{
    // With no leading dot and no slash, a key cannot lead to another folder: "../a" fails here,
    // "a/b" in the loop.
    if (strKey.isEmpty() || strKey.startsWith(QLatin1Char('.'))) {
        return false;
    }
    for (const QChar c : strKey) {
        const bool bPlain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                            c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!bPlain) {
            return false;
        }
    }
    return true;
}

} // namespace nubo::setup
