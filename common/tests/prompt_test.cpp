/*
 * Checks the prompt layer. DefaultPromptAnswer must turn a button set and default flag into an
 * answer. An installed handler must receive caption and text and have its answer returned. An
 * installed poster must get messages posted from another thread. FitPromptText must break message
 * lines at blanks, after folder separators or at the width. SetPromptHandler and SetPromptPoster
 * each return what was installed before, and each test puts that back so later tests see it.
 */
#include <gtest/gtest.h>

#include "common/Prompt.h"

#include <mutex>
#include <thread>
#include <vector>

namespace qel {

namespace {

TEST(Prompt, DefaultAnswerFollowsTheDefaultButton) {
  // With no default flag the first button is the default: Ok, Yes or Retry.
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptOk | qel::kPromptIconStop), qel::kAnswerOk);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptYesNo), qel::kAnswerYes);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptYesNo | qel::kPromptDefault2), qel::kAnswerNo);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptOkCancel | qel::kPromptDefault2), qel::kAnswerCancel);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptYesNoCancel | qel::kPromptDefault3), qel::kAnswerCancel);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptYesNoCancel | qel::kPromptDefault2), qel::kAnswerNo);
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptRetryDiscard | qel::kPromptIconWarning), qel::kAnswerRetry);
  // The second button of the retry set answers as Cancel.
  EXPECT_EQ(qel::DefaultPromptAnswer(qel::kPromptRetryDiscard | qel::kPromptDefault2), qel::kAnswerCancel);
}

TEST(Prompt, InstalledHandlerReceivesAndAnswers) {
  std::string seen;
  auto previous = qel::SetPromptHandler([&](const std::string& text, const std::string& caption, unsigned) {
    // Records caption and text in one string, so a single comparison shows both arrived in place.
    seen = caption + "|" + text;
    return qel::kAnswerNo;
  });
  EXPECT_EQ(qel::ShowPrompt("Stop?", "Qel", qel::kPromptYesNo), qel::kAnswerNo);
  EXPECT_EQ(seen, "Qel|Stop?");
  qel::SetPromptHandler(previous);
  // With the handler that was in place before, the test expects the default button's answer, Yes.
  EXPECT_EQ(qel::ShowPrompt("x", "Qel", qel::kPromptYesNo), qel::kAnswerYes);
}

TEST(Prompt, PostedMessagesGoToTheInstalledPosterFromAnyThread) {
  std::vector<std::string> posted;
  std::mutex m;
  auto previous = qel::SetPromptPoster([&](const std::string& text, const std::string&, unsigned) {
    // The poster is called on the worker thread, so pushes to the shared vector go under the
    // mutex.
    std::lock_guard<std::mutex> lock(m);
    posted.push_back(text);
  });
  std::thread worker([] { qel::PostPrompt("Timer not available!"); });
  // Joining first ensures the message was posted before the poster is put back and the result is
  // read.
  worker.join();
  qel::SetPromptPoster(previous);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], "Timer not available!");
}

// The lines of a message box: each breaks where it reads best, none is
// longer than the width, and nothing of the text is lost.
TEST(Prompt, FitPromptTextBreaksLongLinesAtBlanksAndBetweenFolders) {
  struct Case {
    const char* name;
    std::string text;
    size_t width;
    std::string fitted;
  };
  // Each case gives the text, the width and the exact fitted result. The last cases show that a
  // folder break beats a blank far back, that a two-byte "é" is never split at width 2, and that
  // CRLF line ends are kept.
  const Case cases[] = {
      {"short lines stay", "Project\n\"/a/b.qep\"\r\nsuccesfully created!", 20,
       "Project\n\"/a/b.qep\"\r\nsuccesfully created!"},
      {"prose breaks at blanks", "one two three four five six", 10, "one two\nthree four\nfive six"},
      {"a path breaks after its folders", "/home/clinic/Projects/Study.qep", 14, "/home/clinic/\nProjects/\nStudy.qep"},
      {"a blank far back loses to a folder", "File \"/home/clinic/Study.qep\"", 16,
       "File \"/home/\nclinic/\nStudy.qep\""},
      {"backslashes too", "C:\\Data\\Projects\\Study.qep", 12, "C:\\Data\\\nProjects\\\nStudy.qep"},
      {"a word without either breaks at the width", "abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
      {"characters are never split", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2,
       "\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"each line on its own", "aaaa bbbb\r\ncccc dddd", 5, "aaaa\nbbbb\r\ncccc\ndddd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitPromptText(c.text, c.width), c.fitted);
  }
}

TEST(Prompt, FittedMessagesOfTheProgramKeepToTheWidth) {
  const std::string path =
      "/home/clinic/Projects/2024 neuropsychology study of attention/second wave/participants of the "
      "morning group/Study.qep";
  const std::string text =
      "Project compacting: " + path + "\r\nThe file could not be read or written: Input/output error";
  // Without a width, the default kPromptLineWidth applies.
  const std::string fitted = FitPromptText(text);
  std::string joined;
  size_t start = 0;
  // The <= runs one more pass after the last break, so the final line is checked even when it is
  // empty.
  while (start <= fitted.size()) {
    size_t end = fitted.find('\n', start);
    if (end == std::string::npos) end = fitted.size();
    std::string line = fitted.substr(start, end - start);
    // The \r of a CRLF pair is not counted toward the line's width.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), kPromptLineWidth) << line;
    joined += line;
    start = end + 1;
  }
  // Only line breaks and the blanks they took the place of were changed.
  std::string bare = text;
  // The original text loses its blanks and line breaks, and the joined lines lose their blanks. If
  // the two match, fitting only replaced blanks with breaks or added breaks.
  std::erase_if(bare, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
  std::erase_if(joined, [](char c) { return c == ' '; });
  EXPECT_EQ(joined, bare);
  EXPECT_EQ(fitted,
            "Project compacting: /home/clinic/Projects/2024 neuropsychology study of\n"
            "attention/second wave/participants of the morning group/Study.qep\r\n"
            "The file could not be read or written: Input/output error");
}

}  // namespace

}  // namespace qel
