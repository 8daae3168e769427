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
               {"trials", TaskKindFlags(kTaskKindTrials)}};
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

}  // namespace

}  // namespace qel
