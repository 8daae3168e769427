/*
 * Rules for drop-down lists that need no window. EqualStrings compares two texts, optionally
 * ignoring case, and PlanAddToTop uses it to decide how a text reaches the top of a list.
 * ChooseKeptItem picks the selection after a refill by exact match.
 */
#include "ui/ComboKeys.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

// The conversion goes through unsigned char because std::toupper is undefined for negative char
// values.
std::string Upper(const char* text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

bool EqualStrings(const char* a, const char* b, bool ignoreCase) {
  if (!a || !b) return false;
  return ignoreCase ? Upper(a) == Upper(b) : std::string(a) == b;
}

CAddToTopPlan PlanAddToTop(const std::vector<std::string>& keys, int itemCount, int selected, const char* text,
                           bool ignoreCase) {
  CAddToTopPlan plan;
  if (!text || !*text) return plan;
  // Only the first min(itemCount, keys.size()) keys are searched, and the first match wins.
  const int searched = std::min(itemCount, static_cast<int>(keys.size()));
  for (int i = 0; i < searched; ++i) {
    if (EqualStrings(keys[static_cast<size_t>(i)].c_str(), text, ignoreCase)) {
      plan.found = i;
      break;
    }
  }
  // The order of these tests matters. A match that is already selected is kept, even at 0. For
  // example, with found 0 and selected 2 the action is kSelectTop; with found 3 it is kMoveToTop;
  // with no match it is kInsertTop. A null or empty text returned earlier with kRefuse.
  if (plan.found >= 0 && plan.found == selected) plan.action = CAddToTopPlan::kKeep;
  else if (plan.found == 0) plan.action = CAddToTopPlan::kSelectTop;
  else if (plan.found > 0) plan.action = CAddToTopPlan::kMoveToTop;
  else plan.action = CAddToTopPlan::kInsertTop;
  return plan;
}

int ChooseKeptItem(const std::vector<std::string>& keys, const std::string& kept) {
  // The search is exact and case-sensitive; a missing kept text falls back to item 0.
  if (keys.empty()) return -1;
  const auto it = std::find(keys.begin(), keys.end(), kept);
  return it == keys.end() ? 0 : static_cast<int>(it - keys.begin());
}

}  // namespace qel
