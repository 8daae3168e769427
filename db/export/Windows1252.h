// Texts in the Windows-1252 code page, as dBase IV files keep them.
#pragma once

#include <string>

namespace qel {

// A text in Windows-1252: UTF-8 converted, a character the code page lacks
// as '?'; a text that is not valid UTF-8 is Windows-1252 already (as the
// program shows it) and stays as it is. Cp1252ToUtf8 (common/TextEncoding.h)
// reads it back.
std::string Utf8ToWindows1252(const std::string& text);

}  // namespace qel
