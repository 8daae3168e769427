// The columns of a text table padded with blanks, as a reader sees them on
// a screen of one cell per character: each line read as characters (UTF-8
// code points), a column the run of character positions where some line
// shows a character, with two or more positions blank on every line
// between columns (a single blank inside a cell joins, never splits).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qel {

namespace test {

struct TextColumnCell {
  std::string text;  // the characters within the column, blanks trimmed
  size_t first = 0;  // the position of its first character
  size_t end = 0;    // the position past its last character (first when empty)
};

struct TextColumns {
  std::vector<size_t> lengths;                     // each line's length in characters
  std::vector<size_t> starts, ends;                // each column's first position and the position past it
  std::vector<std::vector<TextColumnCell>> cells;  // per line, one cell per column
};

TextColumns ReadTextColumns(const std::vector<std::string>& lines);

// Expects the lines to be a table of these cells (each row one line) whose
// every column stands at the same character positions on every line: the
// last one left-aligned, every other right-aligned, every line as long.
void ExpectColumnsStandAlike(const std::vector<std::string>& lines, const std::vector<std::vector<std::string>>& cells);

// The lines of a text, each without its ending (the last one kept only when
// it is not empty).
std::vector<std::string> SplitLines(const std::string& text, const std::string& ending = "\r\n");

}  // namespace test

}  // namespace qel
