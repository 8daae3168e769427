/*
 * Checks text length in UTF-8 characters against a column limit, and compares keys folding only
 * ASCII A to Z, so that FindSameKey's linear search spots a duplicate the tables treat as one key.
 */
#include "admin/RecordLimits.h"

#include <cstdio>

#include "common/TextEncoding.h"

namespace qel {

std::string LengthMessage(const std::string& text, size_t limit, const char* field) {
  if (Utf8Length(text) <= limit) return std::string();
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "'%s' holds at most %zu characters!\n", field, limit);
  return buffer;
}

bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Bytes of multibyte UTF-8 characters never fall in A to Z, so "É" and "é" stay different
    // keys.
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const std::string* FindSameKey(const std::vector<std::string>& keys, const std::string& key) {
  for (const std::string& k : keys) {
    if (SameKey(k, key)) return &k;
  }
  return nullptr;
}

}  // namespace qel
