/*
 * Routes messages to the operator. ShowPrompt calls the installed handler, or prints to the
 * standard error stream and returns DefaultPromptAnswer. PostPrompt does the same through the
 * poster, which alone is guarded by a mutex: it is copied under the lock and called outside it, so
 * a slow poster holds no lock. FitPromptText splits the text at its own line breaks and has
 * AppendFitted break each line by UTF-8 character count.
 */
#include "common/Prompt.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "common/TextEncoding.h"

namespace qel {

namespace {
PromptHandler& Handler() {
  static PromptHandler handler;
  return handler;
}
std::mutex& PosterMutex() {
  static std::mutex m;
  return m;
}
PromptPoster& Poster() {
  static PromptPoster poster;
  return poster;
}
}  // namespace

int DefaultPromptAnswer(unsigned style) {
  // The low four bits are the buttons: kPromptYesNoCancel|kPromptDefault3 (0x203) gives buttons 3
  // with third set, so kAnswerCancel.
  const unsigned buttons = style & 0xF;
  const bool second = (style & kPromptDefault2) != 0;
  const bool third = (style & kPromptDefault3) != 0;
  switch (buttons) {
    case kPromptOkCancel:
      return second ? kAnswerCancel : kAnswerOk;
    case kPromptYesNoCancel:
      if (third) return kAnswerCancel;
      return second ? kAnswerNo : kAnswerYes;
    case kPromptYesNo:
      return second ? kAnswerNo : kAnswerYes;
    case kPromptRetryDiscard:
      return second ? kAnswerCancel : kAnswerRetry;
    // kPromptOk and any unlisted button value answer Ok.
    default:
      return kAnswerOk;
  }
}

int ShowPrompt(const std::string& text, const std::string& caption, unsigned style) {
  if (Handler()) return Handler()(text, caption, style);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultPromptAnswer(style);
}

PromptHandler SetPromptHandler(PromptHandler handler) { return std::exchange(Handler(), std::move(handler)); }

bool HasPromptHandler() { return static_cast<bool>(Handler()); }

void PostPrompt(const std::string& text, const std::string& caption, unsigned style) {
  PromptPoster poster;
  {
    std::lock_guard<std::mutex> lock(PosterMutex());
    poster = Poster();
  }
  if (poster) {
    poster(text, caption, style);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

namespace {

// UTF-8 continuation bytes are 10xxxxxx; skipping them counts each multi-byte character once.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first n characters of line (its size when shorter).
size_t OffsetOfCharacter(const std::string& line, size_t n) {
  size_t at = 0;
  for (size_t count = 0; at < line.size() && count < n; ++count) {
    ++at;
    while (at < line.size() && IsContinuationByte(line[at])) ++at;
  }
  return at;
}

// Appends one line of the text (without its line break), broken to the width.
void AppendFitted(std::string line, size_t width, std::string& out) {
  while (Utf8Length(line) > width) {
    const size_t limit = OffsetOfCharacter(line, width);  // the first character past the width
    // A blank exactly at limit is found too, so width characters stay before it: width 5, "abcde
    // fg" gives "abcde" then "fg".
    const size_t blank = line.rfind(' ', limit);
    const size_t slash = line.find_last_of("/\\", limit - 1);
    const bool atBlank = blank != std::string::npos && blank > 0;
    const bool afterSlash = slash != std::string::npos && slash + 1 < line.size();
    // A blank at 0 would give an empty line. The blank wins when it gives a line at least as long
    // as breaking after the slash does.
    if (atBlank && (!afterSlash || blank >= slash + 1)) {
      out += line.substr(0, blank) + "\n";
      line.erase(0, blank + 1);
    } else if (afterSlash) {
      out += line.substr(0, slash + 1) + "\n";
      line.erase(0, slash + 1);
    } else {
      out += line.substr(0, limit) + "\n";
      line.erase(0, limit);
    }
  }
  out += line;
}

}  // namespace

std::string FitPromptText(const std::string& text, size_t width) {
  if (width == 0) return text;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string lineBreak;
    if (end != std::string::npos) {
      lineBreak = "\n";
      // A '\r' before '\n' is kept out of the line, so it neither counts toward the width nor is
      // split off, and comes back with the break.
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        lineBreak = "\r\n";
      }
    }
    AppendFitted(line, width, out);
    out += lineBreak;
    // A text ending in '\n' makes one last empty line, so its final break stays.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

PromptPoster SetPromptPoster(PromptPoster poster) {
  std::lock_guard<std::mutex> lock(PosterMutex());
  return std::exchange(Poster(), std::move(poster));
}

}  // namespace qel
