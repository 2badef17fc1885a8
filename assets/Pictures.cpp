#include "assets/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

namespace plovera::pictures {

QPixmap load(const char* path)
{
    const QString name = QString::fromLatin1(path);
    // The largest ratio of all screens, so a window moved to the sharper screen stays sharp; a
    // ratio between 1 and 2 gets the 2x picture drawn smaller, which beats enlarging the 1x.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        const QFileInfo file(name);
        const QString sharp
            = file.path() + QLatin1Char('/') + file.completeBaseName() + "@2x." + file.suffix();
        // QImageReader reads the ratio 2 from the @2x in the name.
        if (QPixmap picture(sharp); !picture.isNull())
            return picture;
    }
    return QPixmap(name);
}

QIcon windowIcon()
{
    QIcon icon;
    icon.addFile(QString::fromLatin1(icon16));
    icon.addFile(QString::fromLatin1(icon32));
    return icon;
}

} // namespace plovera::pictures
