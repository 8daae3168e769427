// The texts a run gives the break dialog and shows as its instruction: the
// stop question and the help texts, chosen by the language setting and by
// the kind of task (bits 24-27 of TaskFlags: 0 default, 1 series tasks, 2
// trial tasks), and the "Show" help only for tasks that offer the Show
// button (TaskFlags 0x10000000). Each tells what Stop does to the run:
// a run stopped at a break is not saved (the default texts); a series
// task keeps the series finished before the break; a trial task that runs
// its part itself (VisuoSpatial Sequencing) keeps the trials completed
// before it, and the run is offered for saving. A trial task the engine
// runs is stopped as any other and gets the default texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "include/qel/ModelTask.h"

namespace qel {

struct RunBreakTextIds {
  uint32_t stopQuestion = 0;
  uint32_t stopHelp = 0;
  uint32_t continueHelp = 0;
  uint32_t showHelp = 0;  // 0: none
};

// Whether a run of the task stopped at a break keeps its completed trials
// and stays savable: a trial task whose plug-in runs its part itself.
bool StoppedRunKeepsTrials(uint32_t taskFlags);

// language: 0 default and 1 English, 2 Dutch, 3 Italian (others: English).
RunBreakTextIds SelectBreakTexts(int language, uint32_t taskFlags);

struct RunBreakTexts {
  std::string instruction;  // title line with the task name, then the help texts
  std::string stopQuestion;
};

// The texts themselves, loaded by id (a missing text is empty).
RunBreakTexts BuildBreakTexts(const RunBreakTextIds& ids, const std::string& taskName,
                              const std::function<std::string(uint32_t)>& loadText);

}  // namespace qel
