/*
 * Builds the score dialog's lists without any window. CScoreSheet holds the variables, their
 * values and check states, and Fill or FillChanges turns them into columns and rows for one view.
 * A fill clears the previous list, counts the variables for the option counters, decides which
 * columns exist, then walks the variables in table order, adding basic rows with norm rows above
 * them or grouped rows that collect one group's variables side by side. Fill also records the
 * names and texts that print and export read, which FillChanges leaves alone. Check states from
 * MarkAll and SetChecked are mirrored into rows and feed MarkedBars.
 */
#include "scores/ScoreSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/TextEncoding.h"
#include "core/model/ExpModelTask.h"
#include "include/qel/TaskRunDataInterface.h"
#include "scores/ValueFormat.h"

namespace qel {

namespace {

constexpr int kNormKindMean = 1;
constexpr int kPlainImage = 17;
constexpr int kTypeImageStep = 3;

// Right-aligned in three characters, so 7 gives "  7"; numbers above 999 simply widen the text.
std::string Number(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", i);
  return text;
}

// Norm values have no format of their own, so they use the default format, with a dash for no
// value.
std::string Printf2OrDash(double v) { return FormatValueOrDash(v, kDefaultValueFormat); }

// A variable counts as series if either series bit is set; the series view lists exactly these
// variables.
bool IsSeries(uint32_t attr) { return (attr & (kAttrSeriesOnly | kAttrSeriesToo)) != 0; }

// The type code comes from the low four bits; codes 13 to 15 are treated as type 0.
int Type(uint32_t attr) {
  const int t = static_cast<int>(attr & kAttrTypeMask);
  return t > 12 ? 0 : t;
}

// Each text of the header in UTF-8, as the lists show it (a text that is
// not valid UTF-8 read as Windows-1252), so that the header joined of them
// is valid UTF-8 however they were stored.
ScoreHeaderData HeaderTexts(ScoreHeaderData d) {
  // The struct arrives by value, so converting in place leaves the caller's data unchanged.
  for (std::string* text :
       {&d.testee, &d.firstName, &d.surname, &d.ageText, &d.userId, &d.userFirstName, &d.userSurname, &d.nowText,
        &d.projectName, &d.model, &d.task, &d.testedText, &d.testerId, &d.testerFirstName, &d.testerSurname}) {
    *text = TextAsUtf8(*text);
  }
  return d;
}

}  // namespace

// Example: a described variable of type 9 gets 9 * 3 + 17 = 44; an undescribed one always gets 17,
// whatever its type.
int VariableImage(const ScoreVariable& v) {
  return v.described ? Type(v.attr) * kTypeImageStep + kPlainImage : kPlainImage;
}

// Caps the variables at kMaxScoreVariables and pads or trims the values to match. It then resets
// every check state and the selection, because the old ones would refer to other rows.
void CScoreSheet::SetVariables(std::vector<ScoreVariable> variables, std::vector<double> values) {
  if (variables.size() > static_cast<size_t>(kMaxScoreVariables)) variables.resize(kMaxScoreVariables);
  values.resize(variables.size(), kNoValue);
  m_variables = std::move(variables);
  m_values = std::move(values);
  m_checks.assign(m_variables.size(), kCheckNone);
  m_current = -1;
  m_currentZ = m_currentTval = kNoValue;
}

void CScoreSheet::SetItemNames(std::vector<std::string> items, std::vector<std::string> seriesItems) {
  m_items = std::move(items);
  m_seriesItems = std::move(seriesItems);
  // Only the first kMaxScoreItems names are kept, matching the 25 slots of m_itemColumn and of the
  // used-item flags.
  if (m_items.size() > static_cast<size_t>(kMaxScoreItems)) m_items.resize(kMaxScoreItems);
  if (m_seriesItems.size() > static_cast<size_t>(kMaxScoreItems)) m_seriesItems.resize(kMaxScoreItems);
}

std::string CScoreSheet::CountText() const {
  // The displayed count is the one from the last fill, so this reads, say, "12/40" until the next
  // fill.
  return std::to_string(m_displayed) + "/" + std::to_string(m_variables.size());
}

const ScoreVariable* CScoreSheet::GetVariable(int i) const {
  return i >= 0 && i < VariableCount() ? &m_variables[static_cast<size_t>(i)] : nullptr;
}

double CScoreSheet::GetValue(int i) const {
  return i >= 0 && i < VariableCount() ? m_values[static_cast<size_t>(i)] : kNoValue;
}

// With no task nothing counts as a Z-score variable, so there is no marking, no norm column and no
// current Tval.
bool CScoreSheet::HasZScore(int i) const { return m_task && i >= 0 && i < VariableCount() && m_task->HasZScore(i); }

bool CScoreSheet::HasNormRow(int i) const {
  if (!m_task) return false;
  const TaskNormVariable* entry = m_task->FindZVariable(i);
  return entry && !(entry->flags & kNormNoNormRow);
}

// The age must be positive; zero, a negative age or NaN gives no value. The norm lookup takes the
// Z variable's position in the task's table, not the sheet index.
double CScoreSheet::NormValueAt(int i, double age) const {
  if (!m_task || !(age > 0.0)) return kNoValue;
  int position = 0;
  if (!m_task->FindZVariable(i, &position)) return kNoValue;
  double v = kNoValue;
  if (!m_task->GetVariableValue(position, &v, 0.0, age, kNormKindMean, false)) return kNoValue;
  return v;
}

bool CScoreSheet::Listed(int i, ScoreView view) const {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  // Part filter 0 shows every part, and a variable of part 0 shows under every filter.
  if (m_partFilter != 0 && v.part != 0 && v.part != m_partFilter) return false;
  // The changes view lists only Z-score variables (type 9) and the series view only series
  // variables, before any list option is checked.
  if (view == ScoreView::kChanges) return Type(v.attr) == kZScoreType;
  if (view == ScoreView::kSeries) return IsSeries(v.attr);
  // Outside the series view a series-only variable is hidden unless it also carries the series-too
  // bit.
  if ((v.attr & kAttrSeriesOnly) && !(v.attr & kAttrSeriesToo)) return false;
  if ((v.attr & kAttrLongListOnly) && !m_options.longList) return false;
  if ((v.attr & kAttrFullListOnly) && !m_options.fullList) return false;
  if ((v.attr & kAttrTestOnly) && m_practice) return false;
  return true;
}

// Called for every variable, listed or not. Series variables are counted in every view; the other
// counters only count variables whose series state matches the view, so the series view counts
// series variables and the other views the rest.
void CScoreSheet::Count(int i, ScoreView view) {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  const bool series = IsSeries(v.attr);
  if (series) ++m_counts.series;
  if (series != (view == ScoreView::kSeries)) return;
  if (v.attr & kAttrFullListOnly) ++m_counts.fullList;
  if (v.attr & kAttrLongListOnly) ++m_counts.longList;
  if (v.attr & kAttrTestOnly) {
    ++m_counts.testOnly;
    if (HasZScore(i)) ++m_counts.testOnlyWithZ;
  }
  if (!v.group.empty()) ++m_counts.grouped;
}

int CScoreSheet::ValueColumn(int i, ScoreView view) const {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  // Hidden long-list variables and test-only variables in practice get column 0, so they add no
  // value and are not counted as displayed.
  if ((v.attr & kAttrLongListOnly) && !m_options.longList) return 0;
  if ((v.attr & kAttrTestOnly) && m_practice) return 0;
  // Bits 16 to 20 hold the 1-based value column, and 0 means none. Example: attr 0x00030000 gives
  // column 3.
  const int column = static_cast<int>((v.attr >> kAttrValueColumnShift) & kAttrColumnBits);
  if (view != ScoreView::kSeries || !IsSeries(v.attr)) return column;
  // The series view's own column where the row names one (the sustained
  // tasks' series rows); the mouse tasks' rows of seconds and sectors name
  // their column of the series view in the score column, the only one they
  // have.
  const int seriesColumn = static_cast<int>((v.attr >> kAttrSeriesColumnShift) & kAttrColumnBits);
  return seriesColumn > 0 ? seriesColumn : column;
}

// Also resets the group-building state, so a new fill never continues a group row of the previous
// list.
void CScoreSheet::Clear(bool listedToo) {
  m_columns.clear();
  m_rows.clear();
  if (listedToo) {
    m_names.clear();
    m_valueTexts.clear();
    m_normNames.clear();
    m_normTexts.clear();
  }
  m_counts = Counts{};
  m_displayed = 0;
  m_groupRow = -1;
  m_continuations = 0;
  m_current = -1;
  m_currentZ = m_currentTval = kNoValue;
}

// The first pass marks which score items any listed variable uses: its own value column and, for a
// Z-score variable, also the column before it, where its norm goes. Example: a Z variable with
// value column 5 marks items 5 and 4.
void CScoreSheet::SetColumns(ScoreView view) {
  const std::vector<std::string>& items = view == ScoreView::kSeries ? m_seriesItems : m_items;
  std::vector<bool> used(kMaxScoreItems, false);
  for (int i = 0; i < VariableCount(); ++i) {
    if (!Listed(i, view)) continue;
    const int c = ValueColumn(i, view);
    if (c < 1) continue;
    ++m_displayed;  // columns past the score items too
    // A column past the item count still counts as displayed but marks no item.
    if (c > kMaxScoreItems) continue;
    used[static_cast<size_t>(c - 1)] = true;
    if (HasZScore(i) && c >= 2) used[static_cast<size_t>(c - 2)] = true;
  }
  m_columns = {{"No.", true}, {"Variable", false}};
  m_itemColumn.assign(kMaxScoreItems, -1);
  // Without the group option, or with no item names, one Value column at index 2 holds every
  // value; AddBasicRow and AddNormRow write there.
  if (!m_options.groupList || items.empty()) {
    m_columns.push_back({"Value", true});
  } else {
    // Only used items get a list column, and m_itemColumn maps each item index to it. Example:
    // items A, B and C with only A and C used give No., Variable, A, C, Label, and m_itemColumn
    // starts {2, -1, 3}.
    for (size_t k = 0; k < items.size(); ++k) {
      if (!used[k]) continue;
      m_itemColumn[k] = static_cast<int>(m_columns.size());
      m_columns.push_back({items[k], true});
    }
  }
  // Label is always the last column; value writes stop before this index.
  m_labelColumn = static_cast<int>(m_columns.size());
  m_columns.push_back({"Label", false});
}

// Written into the ungrouped layout's value column (2), at the sheet's age. Its key stays 0, so
// check updates skip it.
void CScoreSheet::AddNormRow(int i) {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  const double norm = NormValueAt(i, m_age);
  ScoreRow row;
  row.cells.assign(m_columns.size(), std::string());
  row.cells[1] = "<NVAL>";
  row.cells[2] = Printf2OrDash(norm);
  row.cells[static_cast<size_t>(m_labelColumn)] = "NORM VALUE FOR: " + v.label;
  row.image = kNormRowImage;
  m_rows.push_back(row);
}

void CScoreSheet::AddBasicRow(int i) {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  const double value = m_values[static_cast<size_t>(i)];
  // The norm row goes above the variable's own row.
  if (HasNormRow(i)) AddNormRow(i);
  ScoreRow row;
  row.cells.assign(m_columns.size(), std::string());
  row.cells[0] = Number(i + 1);
  row.cells[1] = v.name;
  row.cells[2] = FormatValueOrDash(value, v.format);
  row.cells[static_cast<size_t>(m_labelColumn)] = v.label;
  row.key = i + 1;
  row.image = VariableImage(v);
  row.check = m_checks[static_cast<size_t>(i)];
  m_rows.push_back(row);
}

int CScoreSheet::GroupRowFor(int i) {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  // A variable joins the open group row only if its group name is not empty and equals that of the
  // variable listed just before it. An empty group, or a variable of another group listed in
  // between, starts a new row.
  const bool continues = m_groupRow >= 0 && !v.group.empty() && m_lastListed >= 0 &&
                         m_variables[static_cast<size_t>(m_lastListed)].group == v.group;
  if (continues) {
    if (m_continuations >= kMaxGroupContinuations) return -1;  // not listed: the row is full
    ++m_continuations;
    ScoreRow& group = m_rows[static_cast<size_t>(m_groupRow)];
    // Once the row holds two variables it shows the group: no image, no variable name and the
    // group name as its label; the first variable's number stays.
    group.image = kNoRowImage;
    group.cells[1].clear();
    group.cells[static_cast<size_t>(m_labelColumn)] = v.group;
  } else {
    ScoreRow row;
    row.cells.assign(m_columns.size(), std::string());
    row.cells[0] = Number(i + 1);
    row.cells[1] = v.name;
    row.cells[static_cast<size_t>(m_labelColumn)] = v.label;
    row.image = VariableImage(v);
    m_rows.push_back(row);
    // A new row starts with the variable's own name and label, so a group with a single listed
    // variable looks like a plain row.
    m_groupRow = static_cast<int>(m_rows.size()) - 1;
    m_continuations = 0;
  }
  m_lastListed = i;
  return m_groupRow;
}

// Returns false when the group row is full; Fill then skips the variable entirely, also in the
// print and export texts.
bool CScoreSheet::AddGroupedRow(int i, ScoreView view) {
  const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
  if (GroupRowFor(i) < 0) return false;
  const int c = ValueColumn(i, view);
  const size_t itemCount = (view == ScoreView::kSeries ? m_seriesItems : m_items).size();
  int column = -1;
  // A value column within the item names goes to that item's list column. A larger one goes to the
  // column after the row's continuations so far, so the third variable of a row (two
  // continuations) lands in column 4. Writes at or past the label column are dropped.
  if (c >= 1 && static_cast<size_t>(c) <= itemCount) {
    column = m_itemColumn[static_cast<size_t>(c - 1)];
  } else if (c > 0) {
    column = m_continuations + 2;
  }
  ScoreRow& row = m_rows[static_cast<size_t>(m_groupRow)];
  const double value = m_values[static_cast<size_t>(i)];
  if (column > 0 && column < m_labelColumn) row.cells[static_cast<size_t>(column)] = FormatValueOrDash(value, v.format);
  // The norm goes into the list column of the item before the value's item, the one SetColumns
  // marked for it; this needs c >= 2.
  if (HasNormRow(i) && c >= 2) {
    const int normColumn = m_itemColumn[static_cast<size_t>(c - 2)];
    if (normColumn > 0 && normColumn < m_labelColumn) {
      row.cells[static_cast<size_t>(normColumn)] = Printf2OrDash(NormValueAt(i, m_age));
    }
  }
  return true;
}

void CScoreSheet::Fill(ScoreView view) {
  Clear(true);
  // The changes view has its own builder; here it only empties the list.
  if (view == ScoreView::kChanges) return;
  for (int i = 0; i < VariableCount(); ++i) Count(i, view);
  SetColumns(view);
  // Has to make the same choice as SetColumns between one Value column and item columns, so that
  // rows fit the columns built.
  const bool grouped = m_options.groupList && !(view == ScoreView::kSeries ? m_seriesItems : m_items).empty();
  // Reset so that the first listed variable never continues a group.
  m_lastListed = -1;
  for (int i = 0; i < VariableCount(); ++i) {
    if (!Listed(i, view)) continue;
    const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
    const double value = m_values[static_cast<size_t>(i)];
    if (grouped) {
      if (!AddGroupedRow(i, view)) continue;
    } else {
      AddBasicRow(i);
    }
    m_names.push_back(v.name);
    // Print and export get an empty text for a value that is not written. Only variables actually
    // added appear here, in list order.
    m_valueTexts.push_back(IsWrittenValue(value) ? FormatValue(value, v.format) : std::string());
    if (HasNormRow(i) && m_task->HasZName(i)) {
      // The norm mean is the raw variable's: it goes under the raw variable's name.
      const int raw = m_task->GetZSourceIndex(i);
      const double norm = NormValueAt(i, m_age);
      m_normNames.push_back(raw >= 0 && raw < VariableCount() ? m_variables[static_cast<size_t>(raw)].name
                                                              : std::string());
      // A missing norm is written as "NULL", unlike the empty text of a missing value.
      m_normTexts.push_back(IsWrittenValue(norm) ? FormatValue(norm, kDefaultValueFormat) : std::string("NULL"));
    }
  }
}

void CScoreSheet::FillChanges(const ScoreChangeSides& sides) {
  // What print and export read stays that of the basic or series view
  // filled last: the changes view compares, it shows no score of its own.
  Clear(false);
  // Counting with the changes view means series variables only add to the series counter.
  for (int i = 0; i < VariableCount(); ++i) Count(i, ScoreView::kChanges);
  // The score items the compared (Z-score) variables use, as the value columns use them.
  std::vector<bool> used(kMaxScoreItems, false);
  bool anyUsed = false;
  for (int i = 0; i < VariableCount(); ++i) {
    if (!Listed(i, ScoreView::kChanges)) continue;
    const int c = ValueColumn(i, ScoreView::kChanges);
    if (c < 1) continue;
    ++m_displayed;
    if (c > kMaxScoreItems) continue;
    used[static_cast<size_t>(c - 1)] = true;
    if (HasZScore(i) && c >= 2) used[static_cast<size_t>(c - 2)] = true;
    anyUsed = true;
  }
  // The grouped layout also needs at least one used item; otherwise it falls back to the ValueOld
  // and ValueNew columns.
  const bool grouped = m_options.groupList && !m_items.empty() && anyUsed;
  m_columns = {{"No.", true}, {"Variable", false}};
  m_itemColumn.assign(kMaxScoreItems, -1);
  m_newItemColumn.assign(kMaxScoreItems, -1);
  // The column of the new side's tail texts: ValueNew (3) when ungrouped, otherwise the <NEW>
  // heading column.
  int newSide = 3;
  if (!grouped) {
    m_columns.push_back({"ValueOld", true});
    m_columns.push_back({"ValueNew", true});
  } else {
    // "<OLD>  ->  " and "<NEW>  ->  " head the two sides; they also hold the
    // dates, users and ages of the two versions.
    auto side = [&](const char* heading, std::vector<int>& map) {
      // Example with items A and B both used: No., Variable, <OLD> (2), A, B, <NEW> (5), A, B,
      // Label (8).
      const int first = static_cast<int>(m_columns.size());
      m_columns.push_back({heading, true});
      for (size_t k = 0; k < m_items.size() && k < used.size(); ++k) {
        if (!used[k]) continue;
        map[k] = static_cast<int>(m_columns.size());
        m_columns.push_back({m_items[k], true});
      }
      return first;
    };
    side("<OLD>  ->  ", m_itemColumn);
    newSide = side("<NEW>  ->  ", m_newItemColumn);
  }
  m_labelColumn = static_cast<int>(m_columns.size());
  m_columns.push_back({"Label", false});

  // A side with fewer values than variables gives no value past its end.
  auto at = [](const std::vector<double>& values, int i) {
    return i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : kNoValue;
  };
  m_lastListed = -1;
  for (int i = 0; i < VariableCount(); ++i) {
    if (!Listed(i, ScoreView::kChanges)) continue;
    const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
    const std::string oldText = FormatValueOrDash(at(sides.oldValues, i), v.format);
    const std::string newText = FormatValueOrDash(at(sides.newValues, i), v.format);
    if (grouped) {
      if (GroupRowFor(i) < 0) continue;
      ScoreRow& row = m_rows[static_cast<size_t>(m_groupRow)];
      const int c = ValueColumn(i, ScoreView::kChanges);
      // A variable with no item column joins its group row but adds no value to it.
      if (c < 1 || static_cast<size_t>(c) > m_items.size()) continue;
      auto put = [&](const std::vector<int>& map, int item, const std::string& text) {
        const int column = map[static_cast<size_t>(item)];
        if (column > 0 && column < m_labelColumn) row.cells[static_cast<size_t>(column)] = text;
      };
      put(m_itemColumn, c - 1, oldText);
      put(m_newItemColumn, c - 1, newText);
      // Norms are read at each side's own age, so the old and new norm of one variable can differ.
      if (HasNormRow(i) && c >= 2) {
        put(m_itemColumn, c - 2, Printf2OrDash(NormValueAt(i, sides.oldAge)));
        put(m_newItemColumn, c - 2, Printf2OrDash(NormValueAt(i, sides.newAge)));
      }
      continue;
    }
    if (HasNormRow(i)) {
      ScoreRow norm;
      norm.cells = {"", "<NVAL>", Printf2OrDash(NormValueAt(i, sides.oldAge)),
                    Printf2OrDash(NormValueAt(i, sides.newAge)), "NORM VALUE FOR: " + v.label};
      norm.image = kNormRowImage;
      m_rows.push_back(norm);
    }
    ScoreRow row;
    // An ungrouped row has exactly five cells, matching No., Variable, ValueOld, ValueNew and
    // Label.
    row.cells = {Number(i + 1), v.name, oldText, newText, v.label};
    row.key = i + 1;
    row.image = VariableImage(v);
    m_rows.push_back(row);
  }
  // An age of zero or less shows as empty rather than as 0.
  auto age = [](double a) { return a > 0.0 ? FormatValue(a, kDefaultValueFormat) : std::string(); };
  const std::string tail[3][3] = {{"<Date>", sides.oldDate, sides.newDate},
                                  {"<User>", sides.oldUser, sides.newUser},
                                  {"<Age>", age(sides.oldAge), age(sides.newAge)}};
  // Three tail rows numbered after the last variable, so with 40 variables they are 41, 42 and 43.
  // The old text goes to column 2, which in the grouped layout is the <OLD> heading column.
  for (int k = 0; k < 3; ++k) {
    ScoreRow row;
    row.cells.assign(m_columns.size(), std::string());
    row.cells[0] = Number(VariableCount() + 1 + k);
    row.cells[1] = tail[k][0];
    row.cells[2] = tail[k][1];
    row.cells[static_cast<size_t>(newSide)] = tail[k][2];
    m_rows.push_back(row);
  }
}

// Variables without a Z score get kCheckNone. Flagged Z variables follow the summary option and
// the rest the detailed one; when that option is off the stored state stays. A reset state is
// kCheckOff, kCheckOn when asked checked (1 + 1), or kCheckNoValue without a value. The any-value
// flags are taken from every Z variable, whatever the options.
void CScoreSheet::MarkAll(bool detailed, bool summary, bool detailedChecked, bool summaryChecked) {
  m_anyDetailed = m_anySummary = false;
  for (int i = 0; i < VariableCount(); ++i) {
    int state = kCheckNone;
    if (HasZScore(i)) {
      const bool valid = HasValue(m_values[static_cast<size_t>(i)]);
      if (valid) m_anyDetailed = true;
      state = m_checks[static_cast<size_t>(i)];
      if (m_task->IsZVariableFlagged(i)) {
        if (valid) m_anySummary = true;
        if (summary) state = (valid ? kCheckOff : kCheckNoValue) + (summaryChecked && valid ? 1 : 0);
      } else if (detailed) {
        state = (valid ? kCheckOff : kCheckNoValue) + (detailedChecked && valid ? 1 : 0);
      }
    }
    m_checks[static_cast<size_t>(i)] = state;
  }
  // Rows copy the state by key; norm, group and tail rows have key 0 and are skipped.
  for (ScoreRow& row : m_rows) {
    if (row.key > 0 && row.key <= VariableCount()) row.check = m_checks[static_cast<size_t>(row.key - 1)];
  }
}

bool CScoreSheet::SetChecked(int i, bool checked) {
  if (!HasZScore(i)) return false;
  int& state = m_checks[static_cast<size_t>(i)];
  // Refused for kCheckNoValue and for a missing value, so a row without a value never becomes
  // checked; the new state is copied into every row with that key.
  if (state >= kCheckNoValue || !HasValue(m_values[static_cast<size_t>(i)])) return false;
  state = checked ? kCheckOn : kCheckOff;
  for (ScoreRow& row : m_rows) {
    if (row.key == i + 1) row.check = state;
  }
  return true;
}

int CScoreSheet::GetCheck(int i) const {
  return i >= 0 && i < VariableCount() ? m_checks[static_cast<size_t>(i)] : kCheckNone;
}

// Looks at every variable, including those the part filter hides.
bool CScoreSheet::AnyChecked() const { return std::find(m_checks.begin(), m_checks.end(), kCheckOn) != m_checks.end(); }

std::vector<ZBarInput> CScoreSheet::MarkedBars() const {
  std::vector<ZBarInput> bars;
  for (int i = 0; i < VariableCount(); ++i) {
    const ScoreVariable& v = m_variables[static_cast<size_t>(i)];
    if (!HasZScore(i)) continue;
    if (m_partFilter != 0 && v.part != 0 && v.part != m_partFilter) continue;
    if (m_checks[static_cast<size_t>(i)] != kCheckOn) continue;
    // A bar name stops at the first underscore, so "RT_z" gives "RT"; a name without one is kept
    // whole.
    bars.push_back({v.name.substr(0, v.name.find('_')), UsableValueFormat(v.format), m_values[static_cast<size_t>(i)]});
  }
  return bars;
}

// An out-of-range index clears the selection. The Tval is taken only when the task names a source
// earlier in the table than the Z variable itself.
void CScoreSheet::SelectVariable(int i) {
  m_current = i >= 0 && i < VariableCount() ? i : -1;
  m_currentZ = m_currentTval = kNoValue;
  if (m_current < 0) return;
  m_currentZ = m_values[static_cast<size_t>(i)];
  if (m_task && HasZScore(i)) {
    const int source = m_task->GetZSourceIndex(i);
    if (source >= 0 && source < i) m_currentTval = m_values[static_cast<size_t>(source)];
  }
}

void LoadComputedScore(CScoreSheet& sheet, const ITaskRunData& runData) {
  // Takes the smaller of the two counts, clamped to 0..kMaxScoreVariables, so a negative count
  // gives an empty sheet.
  const int count = std::clamp(std::min(runData.scoreVariableCount, runData.variableCount), 0, kMaxScoreVariables);
  std::vector<ScoreVariable> variables(static_cast<size_t>(count));
  std::vector<double> values(static_cast<size_t>(count), kNoValue);
  for (int i = 0; i < count; ++i) {
    ScoreVariable& v = variables[static_cast<size_t>(i)];
    // Without a variable table each variable keeps its defaults, name "-" and the plain row image,
    // but it still gets its value.
    if (runData.scoreVariables) {
      const TaskVariableDef& row = runData.scoreVariables[i];
      v.name = row.code ? row.code : "-";
      v.group = row.group ? row.group : "";
      // An empty format string falls back to the default format, as a null one does.
      v.format = row.format && *row.format ? row.format : kDefaultValueFormat;
      v.label = row.description ? row.description : "";
      v.attr = row.flags;
      v.part = row.part;
      v.described = true;
    }
    values[static_cast<size_t>(i)] = runData.values[i];
  }
  sheet.SetVariables(std::move(variables), std::move(values));
  std::vector<std::string> items;
  for (int k = 0; runData.scoreItemNames && k < runData.scoreItemCount && k < kMaxScoreItems; ++k) {
    items.emplace_back(runData.scoreItemNames[k] ? runData.scoreItemNames[k] : "");
  }
  // No series item names are set, so the series view of such a sheet always uses the single Value
  // column.
  sheet.SetItemNames(std::move(items), {});
}

std::string FormatTesteeHeader(const ScoreHeaderData& data) {
  const ScoreHeaderData d = HeaderTexts(data);
  // Example in shown mode: testee 17, first name F, surname S and age 8.5 give "Testee:17, F S,
  // Age:8.5"; with noTesteeName the names and their comma are left out.
  const std::string names = d.noTesteeName ? std::string() : d.firstName + " " + d.surname + ", ";
  const std::string user =
      d.userId.empty() ? std::string() : ", by:" + d.userId + ", " + d.userFirstName + " " + d.userSurname;
  std::string time;
  // Only exported or printed headers carry the time and the user; the shown mode has neither.
  if (d.mode == ScoreHeaderData::Mode::kExported) time = ", Exported: " + d.nowText + user;
  if (d.mode == ScoreHeaderData::Mode::kPrinted) time = ", Printed: " + d.nowText + user;
  return "Testee:" + d.testee + ", " + names + "Age:" + d.ageText + time;
}

std::string FormatTaskHeader(const ScoreHeaderData& data) {
  const ScoreHeaderData d = HeaderTexts(data);
  const std::string tester =
      d.testerId.empty() ? std::string() : ", by:" + d.testerId + ", " + d.testerFirstName + " " + d.testerSurname;
  // Practice runs leave out the assessment number; a project name, when set, goes in front.
  const std::string task = d.practice ? "Task:" + d.task : "Task:" + d.task + ", Ano:" + std::to_string(d.assessment);
  const std::string rest = "Model:" + d.model + ", " + task + ", Tested:" + d.testedText + tester;
  return d.projectName.empty() ? rest : "Project:" + d.projectName + ", " + rest;
}

std::string FormatDuration(double days) {
  constexpr double kSecondsPerDay = 86400.0;
  constexpr int kMaxDaysAsTime = 5;
  // Adding half a second makes the truncations below round to the nearest second.
  const double t = days + 0.5 / kSecondsPerDay;
  const double wholeDays = std::trunc(t);
  char text[64];
  // Spans of under six whole days print as time, with hours past 24. Example: 1.5 days gives hours
  // 36, minutes 2160 and seconds 129600, so "Duration: 36:00:00"; 6.2 days gives "Duration, days:
  // > 6".
  if (wholeDays <= kMaxDaysAsTime) {
    const double hours = std::trunc(t * 24.0);
    const double minutesAll = std::trunc(t * 24.0 * 60.0);
    const double secondsAll = std::trunc(t * kSecondsPerDay);
    std::snprintf(text, sizeof text, "Duration: %.0f:%02.0f:%02.0f", hours, minutesAll - 60.0 * hours,
                  secondsAll - 60.0 * minutesAll);
  } else {
    std::snprintf(text, sizeof text, "Duration, days: > %.0f", wholeDays);
  }
  return text;
}

}  // namespace qel
