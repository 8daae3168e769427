/*
 * Runs one mental arithmetic task. Each trial's code is parsed into a problem, which is drawn
 * centred on the back surface. While the response is open, the operator types the spoken answer
 * into a field drawn on the front surface beside the problem. That answer is judged by the
 * problem's kind, and variable computation adds rows for pairs of kinds. ShowSignal sets m_problem
 * and m_problemWidth, OnResponse sets m_answer, and ClassifyResponse reads both. BeginRun must
 * create the font before anything is drawn, and EndRun deletes it.
 */
#include "tasks/layers/arith/TaskMentalArithmetic.h"

#include <algorithm>
#include <vector>

#include "include/qel/TaskEntry.h"
#include "tasks/layers/msfa/MemorySearchRun.h"

namespace qel {

namespace {

// The task has a single part, so every part index used below is 0.
const char* const kPartNames[] = {"All problems"};
constexpr int kParts = 1;
// TEXT resources: the family's help on its parameter page in English,
// Dutch, Italian (each plug-in of the family holds them).
constexpr uint32_t kParametersTexts[3] = {106, 107, 108};

// The demonstration's example problems.
const char* const kAdditionExamples[] = {"3 + 8 = ?", "12 + 15 = ?"};
const char* const kMultiplicationExamples[] = {"4 x 5 = ?"};

}  // namespace

// The family's problem type, trial lists, norms and pair tables stay in m_tables; only the fields
// the base class reads are copied out here.
CTaskMentalArithmetic::CTaskMentalArithmetic(const ArithmeticTables& tables) : m_tables(tables) {
  m_modelDefault = tables.modelDefault;
  m_versionNames = tables.versionNames;
  m_versionCount = tables.versionCount;
  m_partNames = kPartNames;
  m_partCount = kParts;
  m_variables = tables.variables;
  m_variableCount = tables.variableCount;
  m_normVariables = tables.norms;
  m_normVariableCount = tables.normCount;
}

void CTaskMentalArithmetic::LoadTexts() {
  msfa::LanguageTexts texts[3];
  for (int language = 0; language < 3; ++language) {
    // Each language gets the family's description text, the shared parameter help and the one part
    // text.
    texts[language] = {m_tables.descriptionTexts[language], kParametersTexts[language], {m_tables.partText, 0, 0}};
  }
  msfa::LoadPartTexts(*this, texts, kParts);
}

bool CTaskMentalArithmetic::SetupRun(IExpModelTask* context, intptr_t value) {
  if (!CTaskBase::SetupRun(context, value)) return false;
  // The lists are picked by the version and part the base SetupRun has just chosen, so this must
  // run only after that call succeeds.
  m_record->practiceTrialList = m_tables.practiceList(m_versionIndex, m_partIndex);
  m_record->practiceTrialCount = static_cast<uint32_t>(m_tables.practiceLength);
  m_record->testTrialList = m_tables.testList(m_versionIndex, m_partIndex);
  m_record->testTrialCount = static_cast<uint32_t>(m_tables.testLength);
  msfa::PublishPartWords(*m_record, kParts, &m_tables.testLength, m_tables.practiceLength,
                         m_tables.modelDefault->TaskPartTrials);
  PublishTrialList();
  return true;
}

bool CTaskMentalArithmetic::BeginRun(ITaskRunData* runData) {
  if (!CTaskBase::BeginRun(runData)) return false;
  m_problem = arith::Problem();
  m_answer = arith::kNoAnswer;
  // The standard size is the framework's second size, taken as points.
  const int percent = arith::SizePercent(m_runContext->TaskParam[arith::kSizeWord]);
  // The point size scales with the size parameter relative to kSizeDefault. A percent equal to
  // kSizeDefault gives exactly m_size[1] points, and stored values outside the range count as 50.
  m_font.CreateFromPoints(m_size[1] * percent / arith::kSizeDefault, kFwNormal);
  return Present();
}

bool CTaskMentalArithmetic::EndRun() {
  m_font.Delete();
  return CTaskBase::EndRun();
}

// Clears the back surface, draws the text centred on (m_centreX, m_centreY) and presents it. For
// example, "12 + 15" at 56 pixels wide with centre 320 starts at x 292. The width is reported for
// placing the answer field.
bool CTaskMentalArithmetic::ShowCentred(const std::string& text, int* width) {
  if (!ClearBackSurface()) return false;
  CDC* dc = m_host->SurfaceGetDC(kSurfaceBack);
  if (!dc) return false;
  m_font.Select(dc);
  dc->SetBkMode(kBkTransparent);
  dc->SetTextColor(m_textColour);
  dc->SetTextAlign(kTaLeft | kTaTop);
  int w = 0;
  int h = 0;
  GetTextSize(dc, text, &w, &h);
  TextOutString(dc, m_centreX - w / 2, m_centreY - h / 2, text);
  CTaskFont::Deselect(dc);
  ReleaseBackDC(dc);
  if (width) *width = w;
  return Present();
}

bool CTaskMentalArithmetic::ShowSignal(const char* code, IDDDisplay*, intptr_t) {
  // Every trial starts without a problem and without an answer: nothing of
  // the previous problem is judged again.
  m_problem = arith::ParseProblem(code, m_tables.type);
  m_answer = arith::kNoAnswer;
  m_problemWidth = 0;
  m_answerClearWidth = 0;
  // The state is cleared before this check, so a code too short for the type leaves no problem to
  // judge and draws nothing.
  if (!m_host || !m_problem.valid) return false;
  return ShowCentred(arith::ProblemText(m_problem, m_tables.type), &m_problemWidth);
}

bool CTaskMentalArithmetic::HideSignal(int32_t responseCode) {
  // The problem and the typed answer leave the screen with the signal.
  return CTaskBase::HideSignal(responseCode) && Present();
}

// Draws straight on the front surface, with no Present, so the problem on screen stays in place.
void CTaskMentalArithmetic::DrawAnswer(const std::string& digits, bool cursor) {
  CDC* dc = m_host->SurfaceGetDC(kSurfaceFront);
  if (!dc) return;
  m_font.Select(dc);
  dc->SetBkMode(kBkTransparent);
  dc->SetTextColor(m_textColour);
  dc->SetTextAlign(kTaLeft | kTaTop);
  const std::string text = "= " + digits + (cursor ? "_" : "");
  int w = 0;
  int h = 0;
  GetTextSize(dc, text, &w, &h);
  // The field starts at the problem's right edge, for example 320 + 56 / 2 = 348.
  const int x = m_centreX + m_problemWidth / 2;
  const int y = m_centreY - h / 2;
  // What the field showed before goes first, the cursor's ink with it.
  m_answerClearWidth = std::max(m_answerClearWidth, w);
  const QelRect erase = arith::AnswerEraseArea(x, y, m_answerClearWidth, h);
  dc->FillSolidRect(erase.left, erase.top, erase.Width(), erase.Height(), m_backColour);
  TextOutString(dc, x, y, text);
  CTaskFont::Deselect(dc);
  m_host->SurfaceReleaseDC(kSurfaceFront, dc);
}

// Blocks, polling keys every kKeyPollMs, until the field reports Enter. It always returns 0; the
// typed value is left in m_answer for ClassifyResponse.
int32_t CTaskMentalArithmetic::OnResponse(int32_t, int32_t) {
  m_answer = arith::kNoAnswer;
  // Without a valid problem no field is drawn and no key is read, so typed keys stay pending.
  if (!m_host || !m_problem.valid) return 0;
  arith::CAnswerField field;
  bool cursor = true;
  DrawAnswer(field.Text(), cursor);
  uint32_t nextBlink = GetRunTime() + kBlinkMs;
  for (;;) {
    char typed = 0;
    switch (field.Feed(m_host->ReadDigitKey(&typed))) {
      case arith::CAnswerField::Outcome::kChanged:
        DrawAnswer(field.Text(), cursor);
        break;
      // A refused key, such as a third digit, a Backspace on an empty field or Escape, gives one
      // beep and leaves the field unchanged.
      case arith::CAnswerField::Outcome::kRefused:
        BeepTrain(1);
        break;
      case arith::CAnswerField::Outcome::kDone:
        DrawAnswer(field.Text(), false);
        m_answer = field.Value();
        return 0;
      case arith::CAnswerField::Outcome::kNothing:
        break;
    }
    const uint32_t now = GetRunTime();
    // The cursor toggles every kBlinkMs even when no key arrives, and each toggle redraws the same
    // digits.
    if (now >= nextBlink) {
      cursor = !cursor;
      DrawAnswer(field.Text(), cursor);
      nextBlink = now + kBlinkMs;
    }
    m_host->SleepMs(kKeyPollMs);
  }
}

// Only a response is judged; one to a trial without a problem cannot be, and
// is left out of the scores.
int32_t CTaskMentalArithmetic::ClassifyResponse(int32_t category, int32_t) {
  // Categories other than a response pass through unchanged.
  if (category != kCatHit) return category;
  if (!m_problem.valid) return kCatExcluded;
  return arith::AnswerCategory(m_problem, m_tables.type, m_answer);
}

bool CTaskMentalArithmetic::Demonstrate(ITaskRunData* runData) {
  // Shows two addition examples or one multiplication example, each until the space-key wait
  // returns. Escape stops early, and EndRun follows any successful BeginRun.
  if (!BeginRun(runData)) return false;
  const bool addition = arith::IsAddition(m_tables.type);
  const char* const* examples = addition ? kAdditionExamples : kMultiplicationExamples;
  const int count = addition ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    ShowCentred(examples[i], nullptr);
    if (WaitSpaceChange() == kScanEscape) break;
  }
  EndRun();
  return true;
}

int32_t CTaskMentalArithmetic::ComputeVariables(ITaskRunData* runData) {
  int32_t index = CTaskBase::ComputeVariables(runData);
  if (index < 0) return index;
  if (!m_runContext) return -1;
  constexpr int part = 0;
  // The count is capped at kMaxResponses, the size of the per-part arrays read below.
  const int n = static_cast<int>(std::min<uint32_t>(m_runContext->trialCounts[part], kMaxResponses));
  // The kinds taken together (at least one entry, so the run data sees values).
  std::vector<int32_t> combined(static_cast<size_t>(std::max(n, 1)), 0);
  // Maps each kind to its pair's code; for example, categories 10 and 12 both become 18.
  for (int i = 0; i < n; ++i) combined[i] = arith::CombinedCategory(runData->taskCategory[part][i]);
  const int32_t* times = runData->reactionTime[part];

  // Number and mean RT of two kinds taken together (nothing without trials,
  // as for the single kinds), then the mean of their two Z-scores.
  const auto pairRows = [&](int32_t at, int32_t category, const int32_t(&z)[2]) {
    const QelCodeList pair = {1, {category}, {nullptr}};
    // With no trials the count and mean rows are skipped by advancing the index by 2, so later
    // rows keep their positions.
    at = n > 0 ? runData->StoreCountMeanForCodes(at, combined.data(), times, n, &pair) : at + 2;
    return runData->CombinePair(at, z[0], z[1], true);
  };

  // Rows follow a fixed order: the correct-answer rows, the correct pairs, the error rows, the
  // error pairs, then the outcome counts. A negative index stops the sequence, and pair 0 joins
  // kinds 1 and 2 while pair 1 joins kinds 3 and 4.
  index = runData->ComputePartExtended(m_runContext, index, part, m_tables.correctList);
  for (int p = 0; p < m_tables.pairCount && index >= 0; ++p) {
    index = pairRows(index, p == 0 ? arith::kCorrectTypes12 : arith::kCorrectTypes34, m_tables.pairs[p].correctZ);
  }
  if (index >= 0) index = runData->ComputePartCountMeanZ(m_runContext, index, part, m_tables.errorList);
  for (int p = 0; p < m_tables.pairCount && index >= 0; ++p) {
    index = pairRows(index, p == 0 ? arith::kErrorTypes12 : arith::kErrorTypes34, m_tables.pairs[p].errorZ);
  }
  if (index >= 0) index = runData->CountPartOutcomes(m_runContext, index, part);
  return index;
}

}  // namespace qel
