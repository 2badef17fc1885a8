#pragma once

#include <string>
#include <string_view>

namespace plovera {

// Appends one CSV field as RFC 4180 writes it: in double quotes, with each quote doubled, when
// it holds a comma, a quote, a CR or an LF, so that no text can break its row. A field that
// starts or ends with a space is quoted too, since some readers trim unquoted fields.
void appendCsvField(std::string& out, std::string_view field);

// Appends text as a JSON string: in double quotes, with the quote, the backslash and the
// control characters below U+0020 escaped. Other bytes, UTF-8 included, are copied.
void appendJsonString(std::string& out, std::string_view text);

} // namespace plovera
