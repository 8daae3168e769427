/*
 * Turns a model task's score variables into the rows of the Variables table, one row per variable
 * in index order, numbered from 1. The format column keeps only the digit after a format's dot.
 * The column shows blank for column 0. The attribute bits become letters.
 */
#include "editors/VariablesRows.h"

#include <cctype>

#include "core/model/ExpModelTask.h"

namespace qel {

namespace {
constexpr uint32_t kTypeMask = 0xF;
struct Letter {
  uint32_t bit;
  const char* text;
};
constexpr Letter kLetters[] = {{0x20, "L"}, {0x10, "F"}, {0x40, "T"}, {0x80, "S"}, {0x100, "B"}};
}  // namespace

std::string FormatColumnText(const std::string& format) {
  // "%8.3f" has its dot at 2 and a digit at 3, with a character after it, so it gives "3"; "%.2"
  // has nothing after the digit and shows whole.
  const size_t dot = format.find('.');
  if (dot != std::string::npos && dot + 2 < format.size() &&
      std::isdigit(static_cast<unsigned char>(format[dot + 1]))) {
    return format.substr(dot + 1, 1);
  }
  return format;
}

std::string AttributeLetters(uint32_t attr) {
  std::string text;
  // The letters follow the table order, not the bit order: 0x30 gives "LF", and 0x1A0 gives "LSB".
  for (const Letter& l : kLetters) {
    if (attr & l.bit) text += l.text;
  }
  const uint32_t type = attr & kTypeMask;
  // The type lives in the low 4 bits; a false-alarm or miss type adds "E" after the other letters.
  if (type == kVarTypeFalseAlarm || type == kVarTypeMiss) text += "E";
  return text;
}

std::vector<VariableRow> BuildVariableRows(const CExpModelTask& task) {
  std::vector<VariableRow> rows;
  const int count = task.GetScoreVariableCount();
  for (int i = 0; i < count; ++i) {
    VariableRow r;
    r.code = task.GetScoreVariableCode(i, false);
    r.number = std::to_string(i + 1);
    r.group = task.GetScoreVariableGroup(i);
    r.name = task.GetScoreVariableName(i);
    r.format = FormatColumnText(task.GetScoreVariableFormat(i, false));
    const int column = task.GetScoreVariableColumn(i, false, false);
    r.column = column ? std::to_string(column) : "";
    r.attributes = AttributeLetters(task.GetScoreVariableAttr(i));
    r.label = task.GetScoreVariableLabel(i);
    r.hasZScore = task.HasZScore(i);
    rows.push_back(std::move(r));
  }
  return rows;
}

std::string VariableCountText(int rows) { return "Variables: " + std::to_string(rows); }

}  // namespace qel
