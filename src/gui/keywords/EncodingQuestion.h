#pragma once

#include "core/keywords/KeywordFile.h"

#include <string>

class QWidget;

namespace plovera::gui {

class Dialogs;

// The text a keyword file read gives the box. A file that is not UTF-8 is offered its reading
// as Windows-1252 with a question that shows its first line both ways; "No" keeps the bytes as
// a paste takes them (each invalid sequence a U+FFFD).
const std::string& chosenFileText(QWidget* parent, Dialogs& dialogs, const KeywordFileText& read);

} // namespace plovera::gui
