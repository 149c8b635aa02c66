#pragma once

// The dialog that saves address and name lists: picking another file type replaces the extension of
// the typed file name (entries 1 .xls, 2 .xlsx, 3 .txt, 4 .csv of the list filter), and a name typed
// without an extension afterwards gets the extension of that type.

#include <QFileDialog>

namespace nubo {

class CSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CSaveFileDialog(QWidget *parent = nullptr);

    // The typed file name, and what picking the filter entry (1-based) makes of it.
    QString TypedName() const;
    void OnTypeChange(int filterIndex);

private:
    void SetTypedName(const QString &name);
};

} // namespace nubo
