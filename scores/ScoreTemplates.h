// The score templates the norms file stores: an Excel workbook per task and
// language in its table of data files, which "Template with graph" fills.
// The program installs one source over its norms database; the score
// export dialogs read the installed one.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>

#include "scores/ScoreExport.h"

namespace qel {

class CNormsProvider;

// The templates of a norms file: for each template, the norms file is
// opened for reading only (a file that cannot be opened is told as the
// norms database tells it), the task's file of the language read and the
// norms file closed again.
class CNormScoreTemplates final : public IScoreTemplates {
 public:
  explicit CNormScoreTemplates(CNormsProvider& norms) : m_norms(norms) {}
  Result ReadTemplate(const std::string& task, int language, std::string* bytes, std::string* reason) override;

 private:
  CNormsProvider& m_norms;
};

void SetScoreTemplates(IScoreTemplates* templates);  // not owned; null: none
IScoreTemplates* GetScoreTemplates();

}  // namespace qel
