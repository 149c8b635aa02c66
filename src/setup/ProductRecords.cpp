#include "ProductRecords.h"

#include "ProductList.h"

#include <QFile>
#include <QList>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nubo::setup {

namespace {

// A descriptor that is closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int Get() const { return m_fd; }
    // Gives the descriptor to the caller, who closes it.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool IsTrustedOwner(const struct stat &st)
{
    return st.st_uid == 0 || st.st_uid == ::geteuid();
}

bool WritableByOthers(const struct stat &st)
{
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A folder on the way to the records: others may write into it only when the sticky bit keeps them
// from renaming or removing entries that are not theirs.
bool IsTrustedParent(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && IsTrustedOwner(st) && (!WritableByOthers(st) || (st.st_mode & S_ISVTX));
}

bool IsTrustedFolder(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && IsTrustedOwner(st) && !WritableByOthers(st);
}

bool IsTrustedRecord(const struct stat &st)
{
    return S_ISREG(st.st_mode) && IsTrustedOwner(st) && !WritableByOthers(st);
}

// Opens the records folder walking down from the root, one real folder at a time, each checked on its
// open descriptor; -1 when the folder or a folder above it is not trusted.
int OpenTrustedFolder(const QString &strFolder)
{
    char *resolved = ::realpath(QFile::encodeName(strFolder).constData(), nullptr);
    if (!resolved) {
        return -1;
    }
    const QList<QByteArray> parts = QByteArray(resolved).split('/');
    std::free(resolved);

    constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor folder(::open("/", kFolderFlags));
    struct stat st {};
    for (const QByteArray &part : parts) {
        if (folder.Get() < 0 || ::fstat(folder.Get(), &st) != 0 || !IsTrustedParent(st)) {
            return -1;
        }
        if (!part.isEmpty()) {
            folder = FileDescriptor(::openat(folder.Get(), part.constData(), kFolderFlags));
        }
    }
    if (folder.Get() < 0 || ::fstat(folder.Get(), &st) != 0 || !IsTrustedFolder(st)) {
        return -1;
    }
    return folder.Release();
}

// The whole text of the record in the folder; nothing when it is not trusted or too large.
std::optional<QByteArray> ReadTrustedRecord(int folder, const QByteArray &fileName)
{
    const FileDescriptor record(
        ::openat(folder, fileName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (record.Get() < 0 || ::fstat(record.Get(), &st) != 0 || !IsTrustedRecord(st) ||
        st.st_size > CProductRecords::kMaxRecordBytes) {
        return std::nullopt;
    }
    QFile file;
    if (!file.open(record.Get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::nullopt;
    }
    const QByteArray text = file.read(CProductRecords::kMaxRecordBytes + 1);
    if (text.size() > CProductRecords::kMaxRecordBytes) {
        return std::nullopt;
    }
    return text;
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
    const FileDescriptor folder(OpenTrustedFolder(m_strFolder));
    if (folder.Get() < 0) {
        return {};
    }
    const std::optional<QByteArray> text =
        ReadTrustedRecord(folder.Get(), QFile::encodeName(strKey + QStringLiteral(".ini")));
    return text ? FindValue(*text, strValueName) : QByteArray();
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
