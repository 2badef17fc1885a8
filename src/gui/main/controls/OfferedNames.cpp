#include "gui/main/controls/OfferedNames.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>

namespace plovera::gui {

bool isOrdinaryWritableFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isDir() || !folder.isWritable())
        return false;
    static const QSet<QByteArray> systemFileSystems { "proc", "sysfs", "devtmpfs", "devpts",
        "debugfs", "tracefs", "securityfs", "cgroup", "cgroup2", "pstore", "bpf", "configfs",
        "fusectl", "mqueue", "hugetlbfs", "binfmt_misc", "efivarfs", "autofs", "rpc_pipefs" };
    return !systemFileSystems.contains(QStorageInfo(path).fileSystemType());
}

QString documentsOrHomeFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isOrdinaryWritableFolder(documents) ? documents : QDir::homePath();
}

QString fileNameWithin(QString stem, const QString& tail)
{
    // A slash would make the name a path.
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    constexpr qsizetype kNameBytes = 255;
    const qsizetype room = kNameBytes - tail.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem.trimmed() + tail;
}

} // namespace plovera::gui
