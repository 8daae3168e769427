// The score dialog's help: one text made of the program's help texts on the
// parts of the dialog now on offer, in the Language setting's language.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

// Which parts of the score dialog are on offer (shown) and the state the
// texts depend on.
struct ScoreHelpParts {
  bool basicShown = false;  // "B-Score"
  bool zShown = false;      // "Z-Score"
  bool zNormShown = false;  // "Z-Norm"
  bool zNormEnabled = false;
  int view = 0;  // 0 B, 1 Z, 2 Z-Norm, 3 D, 4 C
  bool longListShown = false;
  bool groupListShown = false;
  bool fullListShown = false;
  bool markShown = false;  // "Mark Z-vars"
  bool ageRangeShown = false;
  bool exportShown = false;  // "Export", "Print"
};

// The ids of the program's TEXT resources that explain them, in the order
// the help shows them (language: 2 Dutch, 3 Italian, else English).
std::vector<uint32_t> ScoreHelpTextIds(const ScoreHelpParts& parts, int language);

// The controls of the score dialog that have a page in the program's help
// book (F1 on the control opens it); every other control has none.
enum class ScoreHelpControl {
  kOther,
  kList,       // the score list, or the graph shown in its place
  kViewB,      // "B-Score"
  kViewZ,      // "Z-Score"
  kViewZNorm,  // "Z-Norm"
  kLongList,
  kGroupList,
  kFullList,
  kMarkZ,     // "Mark Z-vars" with "Detailed" and "Summary"
  kAgeRange,  // "Age range" with its limits and arrows
  kExport,
};

// The page of the help book on a control in a view (0 B, 1 Z, 2 Z-Norm,
// 3 D, 4 C); empty when it has none (the list in view C, other controls).
std::string ScoreHelpTopic(ScoreHelpControl control, int view);

// The texts joined into one RTF document.
std::string BuildScoreHelp(const std::vector<uint32_t>& ids, const std::function<std::string(uint32_t)>& load);

}  // namespace qel
