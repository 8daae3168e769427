// Texts as they come from model files, plug-ins and projects: UTF-8 where
// this program wrote them, single-byte Windows-1252 where an older program
// did. Shown texts are never dropped for their encoding: what is not valid
// UTF-8 is read as Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Each byte as the Windows-1252 character it stands for, in UTF-8 (the five
// bytes the code page leaves unassigned as the C1 controls of the same value).
std::string Cp1252ToUtf8(std::string_view text);

// The text in UTF-8: as it is when it is valid UTF-8, else read as Windows-1252.
std::string TextAsUtf8(std::string_view text);

// The text in Windows-1252: valid UTF-8 converted (a character the code page
// lacks as '?', the five unassigned bytes' C1 controls as those bytes); any
// other text is Windows-1252 already, as TextAsUtf8 reads it, and stays.
// Cp1252ToUtf8 reads it back.
std::string Utf8ToCp1252(std::string_view text);

// The characters of a UTF-8 text: one per code point (every byte that does
// not continue a character), so a combining mark counts as one and a wide
// letter as one. What a text takes in a column padded with blanks, what a
// limit in characters measures.
size_t Utf8Length(std::string_view text);
// The characters the text shows as TextAsUtf8 reads it (Utf8Length of that),
// counted without converting it: a text that is not valid UTF-8 shows one a byte.
size_t ShownLength(std::string_view text);

}  // namespace qel
