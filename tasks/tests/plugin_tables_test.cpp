// Every task plug-in of the program folder, found when the test runs, loaded
// by the program's own loader: the counts it publishes match its tables,
// variable codes are unique, formats are printf formats of one number, norm
// rows point at Z rows (by their code, in any letter case) and at raw rows
// of the variable table, the exported default model task is the one in
// the record, and its flags are the word stored for the plug-in; and the
// score dialog's grouped rows of its variables each hold one condition,
// with a cell of its own for every value and norm.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "engine/library/TaskLibrary.h"
#include "include/qel/TaskEntry.h"
#include "scores/ScoreSheet.h"
#include "scores/ValueFormat.h"
#include "tests/support/fakes/FakeTaskHost.h"

namespace qel {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The Qel*.qet files of the program folder, in name order.
std::vector<std::string> ProgramPlugins() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(QEL_OUTPUT_DIR)) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      const std::string lower = Lower(name);
      if (lower.size() > 7 && lower.rfind("qel", 0) == 0 && lower.substr(lower.size() - 4) == ".qet") {
        names.push_back(name);
      }
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One printf conversion of a double ("%.0f", "%6.2f", "%g", ...), any other
// text around it, "%%" allowed.
bool IsNumberFormat(const char* format) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (*p && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
    ++conversions;
  }
  return conversions == 1;
}

bool Present(const char* text) { return text && text[0] != '\0'; }

class PluginTables : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    m_library.host = &m_host;
    const std::string path = std::string(QEL_OUTPUT_DIR) + "/" + GetParam();
    ASSERT_TRUE(m_library.Load(path.c_str(), false)) << "the program's loader refuses " << GetParam();
  }
  void TearDown() override {
    if (m_library.module) m_library.Unload();
  }

  // The information command with a pointer-wide answer; false when refused.
  bool Info(int type, int kind, int index, intptr_t* out) {
    return m_library.CallTaskEntry(kCmdGetInfo, type | kInfoWideAnswer, kind, index, reinterpret_cast<int32_t*>(out));
  }

  FakeTaskHost m_host;
  CTaskLibrary m_library;
};

TEST_P(PluginTables, DefaultModelTaskIsTheRecords) {
  const QelModelTask* exported = static_cast<const QelModelTask*>(dlsym(m_library.module, kModelDefaultName));
  ASSERT_NE(exported, nullptr);
  const QelModelTask* d = m_library.modelDefault;
  EXPECT_EQ(d, exported) << "the record holds the exported g_ModelDefault";
  EXPECT_GT(d->TaskId, 0u);
  EXPECT_TRUE(Present(d->TaskIdStr));
  EXPECT_TRUE(Present(d->TaskName));
  EXPECT_EQ(Lower(GetParam()), Lower("Qel" + m_library.GetShortCode() + ".qet")) << "file named by its short code";
  EXPECT_LE(ResponseTypeOf(d->w.TaskType), kResponseTwoChoice);
  EXPECT_EQ(m_library.defaultTaskType, d->w.TaskType);
  EXPECT_EQ(m_library.defaultTaskFlags, d->w.TaskFlags);
  EXPECT_EQ(m_library.defaultIntrAfterTrials, d->w.TaskIntrAfterTrials);
  EXPECT_EQ(m_library.defaultIntrContinue, d->w.TaskIntrContinue);
  EXPECT_EQ(m_library.defaultIntrReplaceTrial, d->w.TaskIntrReplaceTrial);
  EXPECT_EQ(m_library.defaultIntrDummyTrials, d->w.TaskIntrDummyTrials);
  EXPECT_GE(d->w.TaskVersion, 1u);
  EXPECT_LE(d->w.TaskVersion, static_cast<uint32_t>(m_library.versionCount));
  // Trials only for the parts the task has; VisuoSpatial Sequencing's
  // record holds 24, 16, 16, though it runs one part.
  const int stored = m_library.GetShortCode() == "VSS" ? 3 : m_library.partCount;
  for (int p = stored; p < kMaxParts; ++p) {
    EXPECT_EQ(d->TaskPartTrials[p], 0u) << "part " << p + 1 << " the task does not have";
  }
  intptr_t answer = 0;
  ASSERT_TRUE(Info(1, 0, 0, &answer));
  EXPECT_EQ(reinterpret_cast<const QelModelTask*>(answer), d);
}

// The TaskFlags word of each plug-in's default record as model files and
// project tables have always stored it: binding copies it into every model
// task of the plug-in, so the flags a record names must add up to it.
struct StoredFlags {
  const char* shortCode;
  uint32_t taskFlags;
};
constexpr StoredFlags kStoredFlags[] = {
    {"FA4L", 0x100},    {"FI", 0x100},       {"FL", 0x300},   {"GAC", 0x200},  {"IAE", 0x100},  {"IFE", 0x100},
    {"MAA1", 0x640},    {"MAA2", 0x640},     {"MAM1", 0x640}, {"MFE4", 0x100}, {"MFE6", 0x100}, {"MFE8", 0x100},
    {"MSL", 0x100},     {"MSO1", 0},         {"PR", 0x640},   {"PU", 0x3B000}, {"ROA", 0x200},  {"SAA", 0x102403A},
    {"SAD", 0x103413A}, {"SAO2", 0x103093A}, {"SSV", 0},      {"TP", 0xB000},  {"TR", 0x39000}, {"VSS", 0x2001002},
};

TEST_P(PluginTables, DefaultFlagsAreTheStoredWord) {
  const std::string code = m_library.GetShortCode();
  const auto row = std::find_if(std::begin(kStoredFlags), std::end(kStoredFlags),
                                [&](const StoredFlags& f) { return code == f.shortCode; });
  ASSERT_NE(row, std::end(kStoredFlags)) << code << " has no stored flags listed";
  EXPECT_EQ(m_library.modelDefault->w.TaskFlags, row->taskFlags);
}

TEST_P(PluginTables, VersionAndPartNamesForEveryCount) {
  ASSERT_GE(m_library.versionCount, 1);
  ASSERT_GE(m_library.partCount, 1);
  ASSERT_LE(m_library.partCount, kMaxParts);
  intptr_t answer = 0;
  ASSERT_TRUE(Info(3, 0, 0, &answer));
  EXPECT_EQ(answer, m_library.versionCount);
  ASSERT_TRUE(Info(4, 0, 0, &answer));
  EXPECT_EQ(answer, m_library.partCount);
  for (int i = 1; i <= m_library.versionCount; ++i) {
    ASSERT_TRUE(Info(3, 1, i, &answer)) << "version " << i;
    EXPECT_EQ(reinterpret_cast<const char*>(answer), m_library.versionNames[i - 1]);
    EXPECT_TRUE(Present(m_library.versionNames[i - 1])) << "version " << i;
  }
  EXPECT_FALSE(Info(3, 1, m_library.versionCount + 1, &answer));
  for (int i = 1; i <= m_library.partCount; ++i) {
    ASSERT_TRUE(Info(4, 1, i, &answer)) << "part " << i;
    EXPECT_TRUE(Present(m_library.partNames[i - 1])) << "part " << i;
  }
  EXPECT_FALSE(Info(4, 1, m_library.partCount + 1, &answer));
}

TEST_P(PluginTables, VariableRowsWhole) {
  const uint32_t count = m_library.scoreVariableCount;
  ASSERT_GE(count, 1u);
  ASSERT_LE(count, static_cast<uint32_t>(kMaxVariables));
  intptr_t answer = 0;
  ASSERT_TRUE(Info(6, 0, 0, &answer));
  EXPECT_EQ(answer, static_cast<intptr_t>(count));
  EXPECT_FALSE(Info(6, 1, static_cast<int>(count), &answer)) << "no row after the last";
  const int columns = std::max(m_library.captionCount, m_library.captionCount2);
  std::set<std::string> codes;
  for (uint32_t i = 0; i < count; ++i) {
    const TaskVariableDef& row = m_library.scoreVariables[i];
    SCOPED_TRACE("row " + std::to_string(i) + " " + (row.code ? row.code : "(null)"));
    ASSERT_TRUE(Present(row.code));
    EXPECT_TRUE(codes.insert(row.code).second) << "code used twice";
    EXPECT_TRUE(IsNumberFormat(row.format)) << (row.format ? row.format : "(null)");
    EXPECT_TRUE(Present(row.description));
    EXPECT_GE(row.part, 0);
    EXPECT_LE(row.part, m_library.partCount);
    EXPECT_LE(row.GetColumn(true, false), columns) << "a column of the caption tables";
    ASSERT_TRUE(Info(6, 1, static_cast<int>(i), &answer));
    EXPECT_EQ(reinterpret_cast<const char*>(answer), row.code);
  }
}

TEST_P(PluginTables, NormRowsPointIntoTheVariableTable) {
  const uint32_t variables = m_library.scoreVariableCount;
  ASSERT_LE(m_library.normVariableCount, variables);
  std::set<int32_t> ids;
  for (uint32_t n = 0; n < m_library.normVariableCount; ++n) {
    const TaskNormVariable& row = m_library.normVariables[n];
    SCOPED_TRACE("norm row " + std::to_string(n) + " " + (row.name ? row.name : "(combined)"));
    ASSERT_GE(row.id, 0);
    ASSERT_LT(static_cast<uint32_t>(row.id), variables);
    ASSERT_GE(row.source, 0);
    ASSERT_LT(static_cast<uint32_t>(row.source), variables);
    EXPECT_TRUE(ids.insert(row.id).second) << "one norm row per Z row";
    EXPECT_EQ(m_library.scoreVariables[row.id].code[0], 'Z') << "the id is a Z row";
    EXPECT_NE(m_library.scoreVariables[row.source].code[0], 'Z') << "the source is a raw row";
    EXPECT_NE(row.id, row.source);
    EXPECT_TRUE(Present(row.unit));
    if (row.name) {
      // The norms database may spell the code's letters in another case
      // (VisuoSpatial Sequencing's "ZTint_vs" for the row "Ztint_vs").
      EXPECT_STRCASEEQ(row.name, m_library.scoreVariables[row.id].code) << "norms are found by the Z row's code";
    } else {
      EXPECT_NE(row.getter, nullptr) << "a row without a name combines through its getter";
    }
  }
}

TEST_P(PluginTables, CaptionsAndTaskText) {
  ASSERT_GE(m_library.captionCount, 1);
  for (int i = 0; i < m_library.captionCount; ++i) EXPECT_TRUE(Present(m_library.captions[i])) << i;
  for (int i = 0; i < m_library.captionCount2; ++i) EXPECT_TRUE(Present(m_library.captions2[i])) << i;
  EXPECT_FALSE(m_library.texts[0].empty()) << "a task instruction in English";
}

// What a variable's code names besides its statistic: the condition. A
// code is the statistic letter, the condition's letters and part digit and
// the task's suffix ("Tlc1_fl": the mean RT, left compatible, part 1); a Z
// row puts "Z" before the raw code ("ZTliu_tp") or before the condition
// ("Zlc1_fl"). A few tasks give a statistic more letters: Tracking's
// absolute deviations ("Dal_tr", "Mal_tr": "Da", "Ma"), Pursuit's shares
// within 3, 6 and 12 mm ("P12l_pu", its Z "Z12l_pu"), and Tapping's counts
// and times of intervals and of valid taps ("Nliu_tp": N of the intervals,
// left unimanual; "Nva_tp": N of the valid taps, alternating).
struct StatisticLetters {
  const char* shortCode;
  const char* leading;  // letters and digits that may follow the statistic letter
  const char* among;    // letters among the condition's that belong to the statistic
};
constexpr StatisticLetters kStatisticLetters[] = {
    {"TR", "a", ""},
    {"PU", "0123456789", ""},
    {"TP", "", "iv"},
};

std::string Condition(const TaskVariableDef& row, const std::string& shortCode) {
  std::string code = row.code;
  code.erase(std::min(code.rfind('_'), code.size()));
  if (row.VariableType() == kVarTypeZScore && !code.empty() && code[0] == 'Z') code.erase(0, 1);
  if (!code.empty() && std::isupper(static_cast<unsigned char>(code[0]))) code.erase(0, 1);
  for (const StatisticLetters& s : kStatisticLetters) {
    if (shortCode != s.shortCode) continue;
    code.erase(0, code.find_first_not_of(s.leading));
    std::erase_if(code, [&](char c) { return std::strchr(s.among, c) != nullptr; });
  }
  return code;
}

// The score dialog's "Group list" over the plug-in's variables, in the basic
// and the series view, with "Long list" on and off: each grouped row holds
// one condition (the series view's rows are one series each, or one stretch
// of seconds or sectors, so there the condition is not asked), every value
// the plain list shows has a cell of its own in its grouped row (no column
// of a row is written twice, none is left out), and so has every norm value.
TEST_P(PluginTables, GroupedRowsHoldOneConditionAndAValueInEachCell) {
  const std::string shortCode = m_library.GetShortCode();
  CExpModelTask task;
  task.library = &m_library;
  const int count = static_cast<int>(m_library.scoreVariableCount);
  auto run = std::make_unique<CTaskRunData>();
  run->scoreVariables = m_library.scoreVariables;
  run->scoreVariableCount = count;
  run->variableCount = count;
  // Values that print apart in every format.
  for (int i = 0; i < count; ++i) run->values[i] = 1000.0 + i;
  CScoreSheet sheet;
  LoadComputedScore(sheet, *run);
  std::vector<std::string> items, seriesItems;
  for (int k = 0; k < m_library.captionCount; ++k) items.emplace_back(m_library.captions[k]);
  for (int k = 0; k < m_library.captionCount2; ++k) seriesItems.emplace_back(m_library.captions2[k]);
  sheet.SetItemNames(items, seriesItems);
  sheet.SetTask(&task);
  std::map<std::string, int> indexOf;
  for (int i = 0; i < count; ++i) indexOf[m_library.scoreVariables[i].code] = i;

  for (const ScoreView view : {ScoreView::kBasic, ScoreView::kSeries}) {
    const std::vector<std::string>& viewItems = view == ScoreView::kBasic ? items : seriesItems;
    for (const auto& [longList, practice] : {std::pair{false, false}, {true, false}, {false, true}}) {
      SCOPED_TRACE(std::string(view == ScoreView::kBasic ? "basic view" : "series view") +
                   (longList ? ", long list" : "") + (practice ? ", practice" : ""));
      sheet.SetPractice(practice);
      // The plain list: the variables listed and those shown with a norm row.
      sheet.Options() = {false, longList, true};
      sheet.Fill(view);
      const std::vector<std::string> listed = sheet.ListedNames();
      std::set<int> withNorm;
      for (size_t r = 0; r + 1 < sheet.Rows().size(); ++r) {
        if (sheet.Rows()[r].cells[1] == "<NVAL>") withNorm.insert(sheet.Rows()[r + 1].key - 1);
      }
      sheet.Options() = {true, longList, true};
      sheet.Fill(view);
      if (sheet.Columns().size() == 4 && sheet.Columns()[2].heading == "Value") continue;  // no grouped list
      EXPECT_EQ(sheet.ListedNames(), listed) << "the grouped list leaves out a variable";
      // The variables of each grouped row: those listed from its first on.
      const std::vector<ScoreRow>& rows = sheet.Rows();
      std::vector<std::vector<int>> members(rows.size());
      size_t row = 0;
      for (const std::string& name : sheet.ListedNames()) {
        const int i = indexOf.at(name);
        while (row + 1 < rows.size() && std::atoi(rows[row + 1].cells[0].c_str()) - 1 <= i) ++row;
        members[row].push_back(i);
      }
      for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string>& cells = rows[r].cells;
        SCOPED_TRACE("row " + cells[0] + " " + cells[static_cast<size_t>(sheet.LabelColumn())]);
        const auto first = cells.begin() + 2, last = cells.begin() + sheet.LabelColumn();
        std::set<std::string> conditions;
        int norms = 0;
        for (const int i : members[r]) {
          const TaskVariableDef& def = m_library.scoreVariables[i];
          conditions.insert(Condition(def, shortCode));
          // A practice run computes no Z-scores: the series view lists its
          // test-only rows without a column.
          if (practice && (def.flags & kVarZRow)) continue;
          const std::string value = FormatValue(run->values[i], def.format);
          EXPECT_EQ(std::count(first, last, value), 1) << def.code << " has no cell of its own";
          // A norm stands in the column before its Z-score's; a Z-score in
          // the first column has none before it.
          const auto at = std::find(first, last, value);
          const bool firstColumn = at == first && sheet.Columns()[2].heading == viewItems.front();
          if (withNorm.count(i) && !firstColumn) ++norms;
        }
        EXPECT_EQ(std::count(first, last, "-"), norms) << "a norm value without a cell of its own";
        if (view == ScoreView::kBasic) {
          EXPECT_EQ(conditions.size(), 1u) << "conditions " << testing::PrintToString(conditions);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, PluginTables, testing::ValuesIn(ProgramPlugins()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Across the plug-ins: short codes and task numbers are unique, and the
// program folder holds the plug-ins built with it.
TEST(ProgramFolder, ShortCodesAndTaskNumbersUnique) {
  const std::vector<std::string> files = ProgramPlugins();
  for (const char* expected : {"QelMSL.qet", "QelFA4L.qet", "QelMSO1.qet"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
  }
  std::set<std::string> codes;
  std::set<uint32_t> numbers;
  for (const std::string& file : files) {
    FakeTaskHost host;
    CTaskLibrary library;
    library.host = &host;
    ASSERT_TRUE(library.Load((std::string(QEL_OUTPUT_DIR) + "/" + file).c_str(), false)) << file;
    EXPECT_TRUE(codes.insert(library.GetShortCode()).second) << file << ": short code used twice";
    EXPECT_TRUE(numbers.insert(library.modelDefault->TaskId).second) << file << ": task number used twice";
    library.Unload();
  }
}

}  // namespace

}  // namespace qel
