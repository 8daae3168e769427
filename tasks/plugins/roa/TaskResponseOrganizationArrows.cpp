/*
 * Runs a two-button arrow task in which each trial code is one character. An upper-case L or R is
 * a compatible arrow; a lower-case r or l is an incompatible arrow, answered with the opposite
 * button and drawn in the version's second colour. SetupRun fills the run record with the lists
 * for the current version and part. ShowWarning draws the empty box, ShowSignal redraws the box
 * with the arrow, and SetTrial then ClassifyResponse turn the button pressed into sub-categories
 * 10 to 17. ComputeVariables adds the compatibility-part variables from roa::kLists.
 */
#include "tasks/plugins/roa/TaskResponseOrganizationArrows.h"

#include "include/qel/TaskEntry.h"
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/choice/ChoiceDrawing.h"
#include "tasks/layers/msfa/MemorySearchRun.h"
#include "tasks/plugins/roa/RoaTrialLists.h"
#include "tasks/plugins/roa/RoaVariables.h"

namespace qel {

namespace {

// Indexed by m_versionIndex, which also selects the row of kArrowColours.
const char* const kVersionNames[] = {"Version 1", "Version 2", "Version 3"};
const char* const kPartNames[] = {"Compatible", "Incompatible", "Mixed"};

// TEXT resources: description and the instructions of parts 1, 2 and 3.
constexpr msfa::LanguageTexts kTexts[3] = {
    {101, 0, {102, 103, 104}},  // English
    {108, 0, {106, 107, 105}},  // Dutch
    {109, 0, {110, 111, 112}},  // Italian
};

// Compatible and incompatible arrow colours by version.
constexpr COLORREF kArrowColours[CTaskResponseOrganizationArrows::kVersions][2] = {
    {QelRGB(0, 255, 0), QelRGB(255, 0, 0)},
    {QelRGB(0, 0, 255), QelRGB(255, 255, 0)},
    {QelRGB(255, 0, 0), QelRGB(255, 255, 255)},
};

// Sub-categories: correct "L", "R", "r", "l"; wrong ones 4 above.
constexpr int32_t kCorrectCompatibleLeft = 10;
constexpr int32_t kCorrectCompatibleRight = 11;
constexpr int32_t kCorrectIncompatibleLeft = 12;
constexpr int32_t kCorrectIncompatibleRight = 13;
// Each wrong answer is its correct code plus 4, giving 14 to 17. This matches the code pairs
// passed to CHOICE_COMPAT_LISTS in RoaVariables.
constexpr int32_t kWrongOffset = 4;

// Only these four characters draw an arrow. Any other code, including '\0', leaves just the box.
bool IsArrowCode(char c) { return c == 'L' || c == 'R' || c == 'l' || c == 'r'; }

}  // namespace

CTaskResponseOrganizationArrows::CTaskResponseOrganizationArrows() {
  m_modelDefault = &g_ModelDefault;
  m_versionNames = kVersionNames;
  m_versionCount = kVersions;
  m_partNames = kPartNames;
  m_partCount = kParts;
  m_variables = roa::kVariables;
  m_variableCount = roa::kVariableCount;
  m_normVariables = roa::kNormVariables;
  m_normVariableCount = roa::kNormVariableCount;
  // The box and the arrow are measured on the whole screen height.
  m_sizePercent[1] = 100;
}

// Out-of-range versions give colour value 0. For example, version 1 with an incompatible arrow
// gives QelRGB(255, 255, 0).
COLORREF CTaskResponseOrganizationArrows::ArrowColour(int version, bool incompatible) {
  if (version < 0 || version >= kVersions) return 0;
  return kArrowColours[version][incompatible ? 1 : 0];
}

// The box is outlined in the warning colour and filled with the background colour, so it covers
// whatever was drawn inside it.
void CTaskResponseOrganizationArrows::DrawBox(CDC* dc) {
  const int width = Units(kBoxWidth);
  const int height = Units(kBoxHeight);
  const int left = m_centreX - width / 2;
  const int top = m_centreY - height / 2;
  dc->SetPen(m_warningColour, 1);
  dc->SetBrush(m_backColour);
  dc->Rectangle(left, top, left + width, top + height);
}

// Direction comes from the letter ignoring case; colour comes from the case. The sizes are halved
// because ArrowPolygon takes half-extents around the centre.
void CTaskResponseOrganizationArrows::DrawArrow(CDC* dc, char code, int width, int height) {
  if (!IsArrowCode(code)) return;
  const bool right = code == 'R' || code == 'r';
  const bool incompatible = code == 'l' || code == 'r';
  const COLORREF colour = ArrowColour(m_versionIndex, incompatible);
  QelPoint points[choice::kArrowPoints];
  choice::ArrowPolygon(m_centreX, m_centreY, Units(width) / 2, Units(height) / 2, right, points);
  dc->SetPen(colour, 1);
  dc->SetBrush(colour);
  dc->Polygon(points, choice::kArrowPoints);
}

// The surface is cleared first, and it is still presented when no DC is available, so the screen
// then shows an empty background.
void CTaskResponseOrganizationArrows::ShowBox(char code) {
  if (!m_host) return;
  ClearBackSurface();
  if (CDC* dc = m_host->SurfaceGetDC(kSurfaceBack)) {
    DrawBox(dc);
    DrawArrow(dc, code, kArrowWidth, kArrowHeight);
    ReleaseBackDC(dc);
  }
  Present();
}

// Argument a carries a pointer to the code string. A null pointer draws no arrow but still returns
// true.
bool CTaskResponseOrganizationArrows::DrawStimulus(CDC* dc, intptr_t a, intptr_t) {
  if (!dc) return false;
  const char* code = reinterpret_cast<const char*>(a);
  DrawArrow(dc, code ? code[0] : '\0', kPreviewArrowWidth, kPreviewArrowHeight);
  return true;
}

void CTaskResponseOrganizationArrows::LoadTexts() { msfa::LoadPartTexts(*this, kTexts, kParts); }

// Lists come from the current version and part. The per-part words, however, are written for all
// three parts, and the norm counts are taken from the default model's 48, 48 and 96 trials.
bool CTaskResponseOrganizationArrows::SetupRun(IExpModelTask* context, intptr_t value) {
  if (!CTaskBase::SetupRun(context, value)) return false;
  const int v = m_versionIndex;
  const int p = m_partIndex;
  m_record->practiceTrialList = RoaPracticeList(v, p);
  m_record->practiceTrialCount = static_cast<uint32_t>(RoaPracticeLength(p));
  m_record->testTrialList = RoaTestList(v, p);
  m_record->testTrialCount = static_cast<uint32_t>(RoaTestLength(p));
  for (int q = 0; q < kParts; ++q) {
    m_record->partWordsA[q] = kRoaTestLengths[q];
    m_record->partWordsB[q] = kRoaPracticeLengths[q];
    m_record->normTrialCounts[q] = static_cast<int32_t>(g_ModelDefault.TaskPartTrials[q]);
  }
  // The codes that ask for the right button.
  m_record->runText = "Rl";
  // Published only after the record is fully filled.
  PublishTrialList();
  return true;
}

// Draws straight onto the front surface with no clear or present, so the box appears over what is
// already shown.
bool CTaskResponseOrganizationArrows::ShowWarning() {
  if (!m_host) return false;
  if (CDC* dc = m_host->SurfaceGetDC(kSurfaceFront)) {
    DrawBox(dc);
    m_host->SurfaceReleaseDC(kSurfaceFront, dc);
  }
  return true;
}

bool CTaskResponseOrganizationArrows::ShowSignal(const char* code, IDDDisplay*, intptr_t) {
  if (!m_host) return false;
  ShowBox(code ? code[0] : '\0');
  return true;
}

// Returns true only for R and l, the codes answered with the right button, as runText lists.
bool CTaskResponseOrganizationArrows::SetTrial(const char* code) {
  m_code = code ? code[0] : '\0';
  m_trialSet = m_code == 'R' || m_code == 'l';
  return m_trialSet;
}

int32_t CTaskResponseOrganizationArrows::ClassifyResponse(int32_t category, int32_t code) {
  // Categories outside hit..miss, or any category with no host, pass through unchanged. With code
  // 'r', a left press gives 12 and any other code gives 16.
  if (category < kCatHit || category > kCatMiss || !m_host) return category;
  const int32_t left = m_host->leftCode;
  const int32_t right = m_host->rightCode;
  switch (m_code) {
    case 'L':
      return code == left ? kCorrectCompatibleLeft : kCorrectCompatibleLeft + kWrongOffset;
    case 'R':
      return code == right ? kCorrectCompatibleRight : kCorrectCompatibleRight + kWrongOffset;
    case 'r':
      return code == left ? kCorrectIncompatibleLeft : kCorrectIncompatibleLeft + kWrongOffset;
    case 'l':
      return code == right ? kCorrectIncompatibleRight : kCorrectIncompatibleRight + kWrongOffset;
    default:
      return category;
  }
}

// Shows the empty box and then the part's arrows, waiting for a space change each time. Part 0
// skips l and r, part 1 skips L and R, and part 2 shows all four. Escape ends the sequence early,
// but EndRun still follows the successful BeginRun.
bool CTaskResponseOrganizationArrows::Demonstrate(ITaskRunData* runData) {
  if (!CTaskBase::BeginRun(runData)) return false;
  const auto run = [&]() {
    ShowBox('\0');
    if (WaitSpaceChange() == kScanEscape) return;
    for (const char code : {'L', 'R', 'l', 'r'}) {
      const bool incompatible = code == 'l' || code == 'r';
      if ((incompatible && m_partIndex == 0) || (!incompatible && m_partIndex == 1)) continue;
      ShowBox(code);
      if (WaitSpaceChange() == kScanEscape) return;
    }
  };
  run();
  CTaskBase::EndRun();
  return true;
}

// A negative index from the base is returned unchanged. Without a run context the method returns
// -1.
int32_t CTaskResponseOrganizationArrows::ComputeVariables(ITaskRunData* runData) {
  const int32_t index = CTaskBase::ComputeVariables(runData);
  if (index < 0) return index;
  if (!m_runContext) return -1;
  return choice::ComputeCompatibilityParts(*runData, *m_runContext, index, roa::kLists);
}

}  // namespace qel
