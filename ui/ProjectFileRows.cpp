/*
 * Builds the rows of two file lists. BuildProjectRows searches the folder for "*.qep" files (at
 * most kMostProjectFiles), sorts them with their times and sizes, and asks the probe to Check each
 * file. With project columns it also asks the probe to Open the file, which gives the counts and
 * texts shown. A password-protected file still gets a row, with the password mark in every content
 * cell. BuildPlugInRows makes one row for each non-null library, taken from its default task.
 */
#include "ui/ProjectFileRows.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/lists/ItemKeyList.h"
#include "core/text/ImageIndex.h"
#include "core/text/NumberText.h"
#include "engine/library/TaskLibrary.h"
#include "include/qel/ModelTask.h"
#include "ui/IconIndex.h"

namespace qel {

namespace {

// Shown as the version, and in every content cell, of a project that asks for a password.
constexpr const char* kPasswordMark = "<PWD>";
constexpr const char* kPasswordComment = "<Password protected>";
constexpr const char* kCfrVersion = "CFR Compliant";
constexpr const char* kProjectPattern = "*.qep";

// The file name without folder and extension.
std::string FileTitle(const std::string& path) {
  // Only '/' counts as a folder separator here.
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // The dot > 0 test keeps a name that starts with its only dot, so ".qep" stays ".qep", while
  // "a.b.qep" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

std::string FileDateText(int64_t time) {
  const time_t seconds = static_cast<time_t>(time);
  struct tm local {};
  // A time that localtime_r cannot convert gives an empty text, not a wrong date.
  if (!localtime_r(&seconds, &local)) return std::string();
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted into the shown year and month.
  std::snprintf(text, sizeof text, "%04u.%02u.%02u", static_cast<unsigned>(local.tm_year + 1900),
                static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
  return text;
}

const std::vector<CListColumn>& ProjectListColumns(bool projectColumns) {
  // Static tables, so every call returns a reference to the same vector.
  static const std::vector<CListColumn> kProjectColumns = {
      {"No.", -40},   {"File", 100},   {"Date", 60}, {"Version", -40}, {"Testees", -60}, {"Models", -60},
      {"Tasks", -60}, {"Scores", -60}, {"User", 60}, {"Date", 60},     {"Comment", 100}};
  static const std::vector<CListColumn> kFileColumns = {
      {"No.", -40}, {"File", 100}, {"Size", -60}, {"Date", -60}, {"Version", 100}};
  return projectColumns ? kProjectColumns : kFileColumns;
}

CListRows BuildProjectRows(const std::string& folder, bool projectColumns, IProjectFileProbe& probe,
                           std::vector<std::string>* paths) {
  CListRows out;
  out.columns = ProjectListColumns(projectColumns);
  if (paths) paths->clear();
  std::string pattern = folder;
  // A '/' is added only when one is missing; an empty folder gives the bare pattern "*.qep".
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += kProjectPattern;
  CStringArrayEx files;
  std::vector<int64_t> times;
  std::vector<uint64_t> sizes;
  files.FindFiles(pattern.c_str(), kMostProjectFiles, &times, &sizes);
  files.SortFiles(&times, &sizes, true, false);
  for (size_t k = 0; k < files.size(); ++k) {
    const std::string& path = files[k];
    CProjectFileFacts facts;
    // A file is skipped only when Check fails and no password is asked for; a locked file is kept.
    if (!probe.Check(path, &facts) && !facts.passwordRequired) continue;
    // For file columns the version is the password mark, else "CFR Compliant" for a CFR file, else
    // empty.
    std::string version = facts.passwordRequired ? kPasswordMark : facts.cfr ? kCfrVersion : "";
    if (projectColumns) {
      const bool cfr = facts.cfr;
      // The facts are reset so that Open starts clean, but the cfr flag learnt from Check is kept
      // across the reset.
      facts = CProjectFileFacts();
      facts.cfr = cfr;
      if (!probe.Open(path, &facts) && !facts.passwordRequired) continue;
      version = facts.passwordRequired ? kPasswordMark : facts.versionText;
    }
    // The row number comes from the rows already made, not from k, so skipped files leave no gaps.
    const int i = static_cast<int>(out.rows.size());
    CListRow row;
    row.key = FileTitle(path);
    row.image = kIconProject;
    // A file with no time or size entry shows time 0 and size 0 instead of reading past the
    // vectors.
    const std::string date = FileDateText(k < times.size() ? times[k] : 0);
    const std::string size = FormatThousands(k < sizes.size() ? sizes[k] : 0);
    if (projectColumns) {
      const bool locked = facts.passwordRequired;
      // Replaces a content text with the password mark when the file is locked.
      auto shown = [locked](const std::string& text) { return locked ? std::string(kPasswordMark) : text; };
      row.cells = {RowNumberText(i),
                   row.key,
                   date,
                   version,
                   shown(NumberText(facts.testees)),
                   shown(NumberText(facts.models)),
                   shown(NumberText(facts.tasks)),
                   shown(NumberText(facts.scores)),
                   shown(facts.user),
                   shown(facts.date),
                   locked ? kPasswordComment : facts.comment};
    } else {
      row.cells = {RowNumberText(i), row.key, size, date, version};
    }
    out.rows.push_back(std::move(row));
    // paths grows in step with rows, so paths[i] is the file of row i.
    if (paths) paths->push_back(path);
  }
  out.result = static_cast<int>(out.rows.size());
  return out;
}

const std::vector<CListColumn>& PlugInListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},  {"Id", 60},    {"Ver", -60},
                                                    {"Date", -60}, {"Name", 100}, {"File", 100}};
  return kColumns;
}

CListRows BuildPlugInRows(const std::vector<const CTaskLibrary*>& libraries) {
  CListRows out;
  out.columns = PlugInListColumns();
  for (const CTaskLibrary* library : libraries) {
    if (!library) continue;
    // A library with no default task gets image index 0 and an empty name cell.
    const QelModelTask* task = library->modelDefault;
    const int i = static_cast<int>(out.rows.size());
    CListRow row;
    row.key = library->GetShortCode();
    row.image = GetImageIndex(task ? static_cast<int>(task->TaskId) : 0);
    row.cells = {RowNumberText(i),
                 row.key,
                 NumberText(static_cast<uint32_t>(library->version)),
                 FileDateText(library->GetFileTime()),
                 task ? std::string(task->TaskName, strnlen(task->TaskName, sizeof task->TaskName)) : std::string(),
                 library->GetPath()};
    out.rows.push_back(std::move(row));
  }
  out.result = static_cast<int>(out.rows.size());
  return out;
}

}  // namespace qel
