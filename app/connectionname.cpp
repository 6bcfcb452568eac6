/*
 * Builds the attach name and the workstation address from copies, so the ZAZ.ini settings passed
 * in are left untouched.
 */
#include "connectionname.h"

QString ZazDatabaseName(const TZazSettings& settings) {
    QString path = settings.Path;
    if (settings.Location.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) == 0)
        return path;
    if (settings.Protocol.compare(QLatin1String("NETBEUI"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\\\") + settings.Location + u'\\' + path.replace(u'/', u'\\');
    if (settings.Protocol.compare(QLatin1String("IPX"), Qt::CaseInsensitive) == 0)
        return settings.Location + u'@' + path.replace(u'/', u'\\');
    // Example: Location srv and Path C:\db\z.gdb give srv:C:/db/z.gdb; an empty or unknown
    // Protocol also ends here.
    return settings.Location + u':' + path.replace(u'\\', u'/');
}

QString WorkstationAddress(const QString& computerName) {
    return QStringLiteral("60:0:") + computerName.trimmed().toUpper();
}
