#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace nubo::setup {

// One product SetUp looks for: the key of its product record and the display name that the record
// must hold, byte for byte, for the product to count as installed.
struct PRODUCTKEY {
    int nGroup = 0;
    QString strKey;
    QByteArray strDisplayName;
};

// The products SetUp checks, in three groups checked in this order: 1, a product that must be removed
// first; 2, older products that NUBO replaces; 3, NUBO itself.
class CProductList {
public:
    static constexpr int kGroupCount = 3;

    // The list built into the program.
    static std::optional<CProductList> Load(QString *pError = nullptr);

    // Reads "group<TAB>key<TAB>display name" lines ('#' starts a comment line). The list must hold
    // exactly one product in group 1, 26 in group 2 and one in group 3, grouped in that order, and
    // every key must be usable as a file name.
    static std::optional<CProductList> Parse(const QByteArray &data, QString *pError = nullptr);

    // The products of group 1, 2 or 3 in list order.
    const std::vector<PRODUCTKEY> &Group(int nGroup) const;

    // True when a key names a record file inside the records folder: letters, digits, '.', '_' and '-',
    // not starting with '.'.
    static bool IsValidKey(const QString &strKey);

private:
    std::vector<PRODUCTKEY> m_groups[kGroupCount];
};

} // namespace nubo::setup
