// What the tables hold of the records the administration dialogs collect:
// the most characters of each text column (counted as the database counts
// them, one per character of the UTF-8 text) and how their keys compare.
// The dialogs check a record against them before it is written, so that a
// record the tables would refuse is never taken from the operator.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qel {

// Keys: a testee Id, a testee code, a user Id.
constexpr size_t kMaxKeyLength = 64;
// A testee's first name and surname; a user's first name, surname and institute.
constexpr size_t kMaxNameLength = 64;
// A user's comment.
constexpr size_t kMaxUserCommentLength = 255;
// A testee's comment, as a project reads it back.
constexpr size_t kMaxTesteeCommentLength = 163830;
// A testee code's label (its Comment column) and its comment (its
// Description column, as long as a comment file), in a plain project and
// in an audited one.
constexpr size_t kMaxPlainCodeLabelLength = 128;
constexpr size_t kMaxAuditedCodeLabelLength = 255;
constexpr size_t kMaxPlainCodeCommentLength = 16383;
constexpr size_t kMaxAuditedCodeCommentLength = 163830;
// A new project's department or institute and its comment (the header
// rows of either format).
constexpr size_t kMaxProjectTextLength = 255;

// "'<field>' holds at most <limit> characters!\n" when the text is longer,
// else empty.
std::string LengthMessage(const std::string& text, size_t limit, const char* field);

// Whether two keys are one key to the tables: they compare the letters of
// ASCII ignoring case, every other character as it stands.
bool SameKey(const std::string& a, const std::string& b);
// The first of the keys that is one with key; null when none.
const std::string* FindSameKey(const std::vector<std::string>& keys, const std::string& key);

}  // namespace qel
