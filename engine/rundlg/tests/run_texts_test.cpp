// The break texts the program carries (its own resource table): for every
// language and kind of task the break bar's Help unfolds what Stop and
// Continue do, and Stop asks its question. Before, the program carried
// the tests' stand-ins ("Stop help EN") for some and nothing for the rest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/rundlg/RunBreakTexts.h"
#include "include/qel/ModelTask.h"
#include "include/qel/Resources.h"

namespace qel {

namespace {

std::string ProgramText(uint32_t id) { return QelLoadTextResource(&QelModuleResources(), id); }

// A sentence of the program's: plain text (it follows the task's name in
// the run's instruction), ending as a sentence does.
void ExpectSentence(uint32_t id, const std::string& text) {
  SCOPED_TRACE("text " + std::to_string(id) + ": \"" + text + "\"");
  ASSERT_GT(text.size(), 30u);
  EXPECT_NE(text.front(), '{') << "plain text, not RTF";
  EXPECT_TRUE(text.back() == '.' || text.back() == '?');
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(ProgramBreakTexts, EveryLanguageAndKindOfTaskHasItsHelpAndStopQuestion) {
  const struct {
    const char* name;
    uint32_t flags;
  } kinds[] = {{"default", TaskKindFlags(kTaskKindDefault)},
               {"series", TaskKindFlags(kTaskKindSeries)},
               {"trials", TaskKindFlags(kTaskKindTrials) | kTaskFlagSelfTimed}};
  std::set<std::string> helps;
  int pairs = 0;
  for (const int language : {1, 2, 3}) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + " task, language " + std::to_string(language));
      const RunBreakTextIds ids = SelectBreakTexts(language, kind.flags);
      for (const uint32_t id : {ids.stopQuestion, ids.stopHelp, ids.continueHelp}) ExpectSentence(id, ProgramText(id));
      const RunBreakTexts texts = BuildBreakTexts(ids, "Flanker", ProgramText);
      EXPECT_EQ(texts.stopQuestion, ProgramText(ids.stopQuestion));
      EXPECT_EQ(texts.instruction, "Flanker\n\n" + ProgramText(ids.stopHelp) + "\n\n" + ProgramText(ids.continueHelp));
      helps.insert(ProgramText(ids.stopHelp));
      ++pairs;
    }
  }
  // Each language and kind of task says it in its own words.
  EXPECT_EQ(helps.size(), static_cast<size_t>(pairs)) << "a stop help stands in for another";
}

// A task whose break offers "Show" adds what Show does, in every language,
// after what Stop and Continue do. Before, the program carried no such text
// and the instruction ended without it.
TEST(ProgramBreakTexts, ATaskOfferingShowSaysWhatShowDoesInEveryLanguage) {
  std::set<std::string> shows;
  for (const int language : {1, 2, 3}) {
    SCOPED_TRACE("language " + std::to_string(language));
    const RunBreakTextIds ids = SelectBreakTexts(language, TaskKindFlags(kTaskKindDefault) | kTaskFlagShowButton);
    ASSERT_NE(ids.showHelp, 0u);
    const std::string show = ProgramText(ids.showHelp);
    ExpectSentence(ids.showHelp, show);
    EXPECT_NE(show.find("Show"), std::string::npos) << "it names the button as the bar shows it";
    const RunBreakTexts texts = BuildBreakTexts(ids, "Flanker", ProgramText);
    EXPECT_EQ(texts.instruction,
              "Flanker\n\n" + ProgramText(ids.stopHelp) + "\n\n" + ProgramText(ids.continueHelp) + "\n\n" + show);
    shows.insert(show);
  }
  EXPECT_EQ(shows.size(), 3u) << "one language's text stands in for another";
}

// What the stop question and the help say Stop does to the run, by kind of
// task, in every language: the default texts that a stopped run cannot be
// saved; a trial task that runs its part itself (VisuoSpatial Sequencing,
// whose stopped run keeps its completed trials and is offered for saving)
// says so, and never that the run cannot be saved. Before, its question
// and help said it could not be saved, and Save followed.
TEST(ProgramBreakTexts, StopSaysWhetherTheStoppedRunCanBeSaved) {
  const uint32_t trials = TaskKindFlags(kTaskKindTrials) | kTaskFlagSelfTimed;
  const struct {
    int language;
    const char* cannot;  // "cannot be saved"
    const char* can;     // "can be saved"
  } languages[] = {{1, "cannot be saved", "can be saved"},
                   {2, "niet worden opgeslagen", "kan worden opgeslagen"},
                   {3, "non può essere salvata", "può essere salvata"}};
  for (const auto& l : languages) {
    SCOPED_TRACE("language " + std::to_string(l.language));
    const RunBreakTextIds kept = SelectBreakTexts(l.language, trials);
    const std::string help = ProgramText(kept.stopHelp);
    EXPECT_EQ(help.find(l.cannot), std::string::npos) << help;
    EXPECT_NE(help.find(l.can), std::string::npos) << help;
    const RunBreakTextIds other = SelectBreakTexts(l.language, TaskKindFlags(kTaskKindDefault));
    EXPECT_NE(ProgramText(other.stopHelp).find(l.cannot), std::string::npos);
    // A trial task the engine runs is stopped as any other.
    EXPECT_EQ(SelectBreakTexts(l.language, TaskKindFlags(kTaskKindTrials)).stopHelp, other.stopHelp);
  }
  const std::string question = ProgramText(SelectBreakTexts(1, trials).stopQuestion);
  EXPECT_EQ(question,
            "Stop the task at this trial? The trials completed before it are kept, and the run can be saved.");
  EXPECT_EQ(ProgramText(SelectBreakTexts(1, 0).stopQuestion), "Stop the task? A run that is stopped cannot be saved.");
  EXPECT_TRUE(StoppedRunKeepsTrials(trials));
  EXPECT_FALSE(StoppedRunKeepsTrials(TaskKindFlags(kTaskKindTrials)));
  EXPECT_FALSE(StoppedRunKeepsTrials(TaskKindFlags(kTaskKindSeries) | kTaskFlagSelfTimed));
}

}  // namespace

}  // namespace qel
