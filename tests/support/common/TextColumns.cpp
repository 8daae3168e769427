/*
 * Reads a blank-padded text table into columns. Each line is split into UTF-8 characters, columns
 * are found as runs of positions where any line shows a non-blank, and each line then gets one
 * trimmed cell per column with its first and past-end positions. ExpectColumnsStandAlike checks
 * those cells and their alignment against expected texts; SplitLines cuts a text at each ending.
 */
#include "tests/support/common/TextColumns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qel {

namespace test {

namespace {

// The characters of a UTF-8 line, each as its bytes.
std::vector<std::string> Characters(const std::string& line) {
  std::vector<std::string> out;
  for (const char c : line) {
    // A continuation byte (10xxxxxx) joins the character before it; one at the very start of a
    // line stands as a character of its own.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty()) {
      out.back() += c;
    } else {
      out.emplace_back(1, c);
    }
  }
  return out;
}

}  // namespace

TextColumns ReadTextColumns(const std::vector<std::string>& lines) {
  TextColumns table;
  std::vector<std::vector<std::string>> characters;
  size_t width = 0;
  for (const std::string& line : lines) {
    characters.push_back(Characters(line));
    table.lengths.push_back(characters.back().size());
    width = std::max(width, characters.back().size());
  }
  std::vector<bool> shown(width, false);
  for (const std::vector<std::string>& line : characters) {
    for (size_t at = 0; at < line.size(); ++at) shown[at] = shown[at] || line[at] != " ";
  }
  // The columns: runs of shown positions; a gap of one blank stays inside.
  for (size_t at = 0; at < width;) {
    if (!shown[at]) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < width && (shown[end] || (end + 1 < width && shown[end + 1] && end > at))) ++end;
    table.starts.push_back(at);
    table.ends.push_back(end);
    at = end;
  }
  for (const std::vector<std::string>& line : characters) {
    std::vector<TextColumnCell> row;
    for (size_t c = 0; c < table.starts.size(); ++c) {
      TextColumnCell cell;
      cell.first = cell.end = table.starts[c];
      bool any = false;
      // Positions past a short line's end count as blank.
      for (size_t at = table.starts[c]; at < table.ends[c] && at < line.size(); ++at) {
        if (line[at] == " ") continue;
        if (!any) cell.first = at;
        any = true;
        cell.end = at + 1;
      }
      // The text runs from the first to past the last non-blank, keeping blanks between them.
      for (size_t at = cell.first; any && at < cell.end; ++at) cell.text += line[at];
      row.push_back(std::move(cell));
    }
    table.cells.push_back(std::move(row));
  }
  return table;
}

void ExpectColumnsStandAlike(const std::vector<std::string>& lines,
                             const std::vector<std::vector<std::string>>& cells) {
  ASSERT_EQ(lines.size(), cells.size());
  const TextColumns columns = ReadTextColumns(lines);
  // The number of columns found must equal the number of cells in the first expected row.
  ASSERT_EQ(columns.starts.size(), cells.empty() ? 0 : cells[0].size()) << testing::PrintToString(lines);
  for (size_t l = 0; l < lines.size(); ++l) {
    SCOPED_TRACE(lines[l]);
    EXPECT_EQ(columns.lengths[l], columns.lengths[0]);
    for (size_t c = 0; c < columns.starts.size(); ++c) {
      const TextColumnCell& cell = columns.cells[l][c];
      EXPECT_EQ(cell.text, cells[l][c]);
      // The last column is checked on its left edge and every other on its right edge, matching
      // left- and right-alignment.
      if (c + 1 == columns.starts.size()) {
        EXPECT_EQ(cell.first, columns.starts[c]) << "column " << c;
      } else {
        EXPECT_EQ(cell.end, columns.ends[c]) << "column " << c;
      }
    }
  }
}

std::vector<std::string> SplitLines(const std::string& text, const std::string& ending) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t next; (next = text.find(ending, at)) != std::string::npos; at = next + ending.size()) {
    lines.push_back(text.substr(at, next - at));
  }
  // A text ending in the ending gives no empty last line: "a\r\nb" and "a\r\nb\r\n" both give "a"
  // and "b".
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

}  // namespace test

}  // namespace qel
