/*
 * Reads a trial code into two operands and their sum or product, sorts a typed answer into a
 * category and folds paired categories together. ParseProblem yields the Problem that ProblemText
 * shows and AnswerCategory judges, the answer being a number such as CAnswerField::Value gives.
 * CAnswerField keeps the typed digits and whether the last key read was Escape between calls to
 * Feed.
 */
#include "tasks/layers/arith/ArithmeticProblem.h"

#include <algorithm>
#include <cstring>

#include "include/qel/TaskHostInterface.h"

namespace qel {

namespace arith {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number written by `count` digits at `text`; -1 when one is not a digit.
int Digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool IsAddition(ProblemType type) { return type == ProblemType::kAdditionOne || type == ProblemType::kAdditionTwo; }

Problem ParseProblem(const char* code, ProblemType type) {
  Problem p;
  const int width = IsAddition(type) ? 2 : 1;
  // A code slot holds at most 16 characters.
  if (!code || static_cast<int>(strnlen(code, 16)) < 2 * width) return p;
  const int a = Digits(code, width);
  const int b = Digits(code + width, width);
  if (a < 0 || b < 0) return p;
  p.valid = true;
  p.operand1 = a;
  p.operand2 = b;
  p.result = IsAddition(type) ? a + b : a * b;
  return p;
}

std::string ProblemText(const Problem& problem, ProblemType type) {
  if (!problem.valid) return std::string();
  return std::to_string(problem.operand1) + (IsAddition(type) ? " + " : " x ") + std::to_string(problem.operand2);
}

int32_t AnswerCategory(const Problem& problem, ProblemType type, int answer) {
  if (!problem.valid) return 0;
  int32_t category = kCorrectType1;
  if (IsAddition(type)) {
    // 27 + 15: 7 + 5 = 12 carries and 15 < 27, so kCorrectType3; a product such as 2 x 7 = 14
    // gives kCorrectType1.
    const bool carry = problem.operand1 % 10 + problem.operand2 % 10 > 9;
    const bool smallerSecond = problem.operand2 < problem.operand1;
    category =
        carry ? (smallerSecond ? kCorrectType3 : kCorrectType4) : (smallerSecond ? kCorrectType1 : kCorrectType2);
  } else {
    category = problem.result < 20 ? kCorrectType1 : kCorrectType2;
  }
  // A wrong answer takes the odd code one above; a result is never negative, so an answer of
  // kNoAnswer always counts as wrong.
  return answer == problem.result ? category : category + 1;
}

int32_t CombinedCategory(int32_t category) {
  switch (category) {
    case kCorrectType1:
    case kCorrectType2:
      return kCorrectTypes12;
    case kErrorType1:
    case kErrorType2:
      return kErrorTypes12;
    case kCorrectType3:
    case kCorrectType4:
      return kCorrectTypes34;
    case kErrorType3:
    case kErrorType4:
      return kErrorTypes34;
    default:
      return category;
  }
}

int SizePercent(uint32_t word) {
  // The comparison is unsigned: 0, 150 or any huge word gives 50.
  if (word < static_cast<uint32_t>(kSizeMin) || word > static_cast<uint32_t>(kSizeMax)) return kSizeDefault;
  return static_cast<int>(word);
}

QelRect AnswerEraseArea(int left, int top, int widestWidth, int height) {
  constexpr int kMinInkMargin = 2;
  // A height of 24 gives a margin of 3; a height of 10 gives 1, raised to 2.
  const int margin = std::max(height / 8, kMinInkMargin);
  return QelRect{left, top - margin, left + widestWidth + margin, top + height + margin};
}

CAnswerField::Outcome CAnswerField::Feed(int key) {
  // The reader answers Escape as long as it is held: one press, one beep.
  const bool escapeHeld = m_escapeHeld;
  // Any other key clears the held flag, so the next Escape press is refused again.
  m_escapeHeld = key == kDigitKeyEscape;
  if (key == kDigitKeyEscape) return escapeHeld ? Outcome::kNothing : Outcome::kRefused;
  if (key == kDigitKeyNone) return Outcome::kNothing;
  if (key == kDigitKeyEnter) return m_text.empty() ? Outcome::kNothing : Outcome::kDone;
  if (key == kDigitKeyBackspace) {
    if (m_text.empty()) return Outcome::kRefused;
    m_text.pop_back();
    return Outcome::kChanged;
  }
  if (key >= '0' && key <= '9' && static_cast<int>(m_text.size()) < kMaxDigits) {
    m_text += static_cast<char>(key);
    return Outcome::kChanged;
  }
  return Outcome::kRefused;
}

int CAnswerField::Value() const {
  return m_text.empty() ? kNoAnswer : Digits(m_text.c_str(), static_cast<int>(m_text.size()));
}

}  // namespace arith

}  // namespace qel
