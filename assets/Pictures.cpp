#include "assets/Pictures.h"

#include <QString>

namespace plovera::pictures {

QIcon windowIcon()
{
    QIcon icon;
    icon.addFile(QString::fromLatin1(icon16));
    icon.addFile(QString::fromLatin1(icon32));
    return icon;
}

} // namespace plovera::pictures
