#include "Pictures.h"

#include <QString>

namespace Pictures {

QIcon windowIcon()
{
    QIcon icon;
    icon.addFile(QString::fromLatin1(icon16));
    icon.addFile(QString::fromLatin1(icon32));
    return icon;
}

} // namespace Pictures
