/*
 * Reads the kernel name and release and decides whether they suit an installation. A failed call
 * or a release that does not parse gives a default SYSTEMVERSION, whose bKnown is false.
 */
#include "SystemVersion.h"

#include <QRegularExpression>

#include <sys/utsname.h>

namespace nubo::setup {

SYSTEMVERSION CSystemVersion::Get()
{
    struct utsname name {};
    if (::uname(&name) != 0) {
        return {};
    }
    return FromRelease(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.release));
}

SYSTEMVERSION CSystemVersion::FromRelease(const QString &strSystem, const QString &strRelease)
{
    // Six digits at most keep toInt() within int. The end is not anchored, so "6.1.0-18-amd64"
    // gives 6 and 1.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})\\.(\\d{1,6})"));
    const QRegularExpressionMatch match = pattern.match(strRelease);
    if (!match.hasMatch()) {
        return {};
    }
    SYSTEMVERSION version;
    version.bKnown = true;
    version.strSystem = strSystem;
    version.nMajor = match.captured(1).toInt();
    version.nMinor = match.captured(2).toInt();
    return version;
}

bool CSystemVersion::IsTargetSystem(const SYSTEMVERSION &version)
{
    if (!version.bKnown) {
        return true;
    }
    return version.strSystem == QStringLiteral("Linux") && version.nMajor >= kMinimumMajor;
}

} // namespace nubo::setup
