/*
 * Reads a task's template for one language out of the norms database, turning the read's outcome
 * into found, missing, no store or error, and holds the one template source the program installs
 * for the export dialogs to fetch.
 */
#include "scores/ScoreTemplates.h"

#include "db/DbException.h"
#include "db/norms/NormDatabase.h"

namespace qel {

namespace {
IScoreTemplates* g_templates = nullptr;
}  // namespace

IScoreTemplates::Result CNormScoreTemplates::ReadTemplate(const std::string& task, int language, std::string* bytes,
                                                          std::string* reason) {
  if (bytes) bytes->clear();
  if (reason) reason->clear();
  // The norms file is closed again on every path that gets past this open, the exception path
  // included.
  if (!m_norms.Open(true)) return Result::kNoStore;
  int size = -1;
  std::string name;
  QelDateTime time;
  DbBytes data;
  try {
    size = m_norms.ReadDataFile(task, language, &name, &time, &data, reason);
  } catch (const DbException& e) {
    m_norms.Close();
    if (reason) *reason = "The norms file \"" + m_norms.GetPath() + "\" cannot be read (" + e.Reason() + ").";
    return Result::kError;
  }
  m_norms.Close();
  // The unreadable marker is tested before the general negative size, so it gives kError, while
  // any other negative size means the task has no template for that language.
  if (size == CNormsProvider::kDataFileUnreadable) return Result::kError;
  if (size < 0) return Result::kMissing;
  if (bytes) bytes->assign(data.begin(), data.end());
  return Result::kFound;
}

void SetScoreTemplates(IScoreTemplates* templates) { g_templates = templates; }
IScoreTemplates* GetScoreTemplates() { return g_templates; }

}  // namespace qel
