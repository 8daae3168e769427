/*
 * Picks the text ids for a run's break dialog and loads them. A row chosen by the kind of task and
 * a column chosen by the language index the id tables. BuildBreakTexts then joins the task name
 * and each loaded help text into one instruction.
 */
#include "engine/rundlg/RunBreakTexts.h"

namespace qel {

namespace {

// Column by language: English, Dutch, Italian.
int LanguageColumn(int language) {
  // Language values 0, 1 and any other value fall to column 0, as does English.
  switch (language) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

constexpr uint32_t kStopHelp[3][3] = {{254, 265, 326}, {251, 266, 327}, {263, 303, 328}};
constexpr uint32_t kContinueHelp[3] = {252, 268, 329};
constexpr uint32_t kShowHelp[3] = {253, 270, 330};

}  // namespace

bool StoppedRunKeepsTrials(uint32_t taskFlags) {
  return TaskKind(taskFlags) == kTaskKindTrials && (taskFlags & kTaskFlagSelfTimed) != 0;
}

RunBreakTextIds SelectBreakTexts(int language, uint32_t taskFlags) {
  const uint32_t kind = TaskKind(taskFlags);
  // Series tasks take row 1; a self-timed trial task takes row 2; anything else takes row 0. For
  // example, language 2 with a series task gives row 1 and column 1.
  const int row = kind == kTaskKindSeries ? 1 : StoppedRunKeepsTrials(taskFlags) ? 2 : 0;
  const int column = LanguageColumn(language);
  RunBreakTextIds ids;
  ids.stopQuestion = row == 1 ? 244 : row == 2 ? 264 : 245;
  ids.stopHelp = kStopHelp[row][column];
  ids.continueHelp = kContinueHelp[column];
  // The id 0 means no Show help, and BuildBreakTexts skips it.
  ids.showHelp = (taskFlags & kTaskFlagShowButton) ? kShowHelp[column] : 0;
  return ids;
}

RunBreakTexts BuildBreakTexts(const RunBreakTextIds& ids, const std::string& taskName,
                              const std::function<std::string(uint32_t)>& loadText) {
  RunBreakTexts texts;
  texts.stopQuestion = loadText(ids.stopQuestion);
  texts.instruction = taskName;
  for (const uint32_t id : {ids.stopHelp, ids.continueHelp, ids.showHelp}) {
    if (id == 0) continue;
    const std::string help = loadText(id);
    // A zero id or an empty loaded text adds nothing, so the instruction never gets a blank
    // paragraph.
    if (!help.empty()) texts.instruction += "\n\n" + help;
  }
  return texts;
}

}  // namespace qel
