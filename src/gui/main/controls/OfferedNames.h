#pragma once

#include <QString>

namespace plovera::gui {

// Where a save dialog opens and what it offers, the same for a project and an export.

// A folder the save dialog may open in: one that exists, can be written to, and is not one of
// the kernel's own file systems, where listing the files can block the whole window.
bool isOrdinaryWritableFolder(const QString& path);

// The documents folder where there is one that can take a file, the home folder otherwise: a
// name offered in a folder that is not there could not be saved as offered.
QString documentsOrHomeFolder();

// A file name made of stem and tail ("Shoes" and ".plovera"): a slash in the stem becomes a
// hyphen, and a long stem is shortened (whole characters) so that the name fits the file
// systems' 255 bytes and can be saved as it stands. An empty stem gives the tail alone.
QString fileNameWithin(QString stem, const QString& tail);

} // namespace plovera::gui
