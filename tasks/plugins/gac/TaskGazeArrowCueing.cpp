/*
 * Runs the Gaze-Arrow Cueing task. Each trial code is parsed into a kind (face, arrow or catch), a
 * cue side and a ball side. Face and arrow trials show a neutral cue, then the directional cue,
 * then the cue with the ball and centre cross. Catch trials show two crosses and poll the buttons
 * for a fixed window, counting the trials answered with both buttons. SetTrial stores the parsed
 * code in m_parsed for ClassifyResponse, OnResponse and OnNoResponse. The catch totals go into an
 * extra summary record written by EndRun; ComputeVariables finds that record to bound the trials
 * and fill the catch rows.
 */
#include "tasks/plugins/gac/TaskGazeArrowCueing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "taskfw/TaskPlugin.h"
#include "tasks/layers/choice/ChoiceDrawing.h"
#include "tasks/layers/choice/PairScoring.h"
#include "tasks/layers/msfa/MemorySearchRun.h"
#include "tasks/plugins/gac/GacTrialLists.h"
#include "tasks/plugins/gac/GacVariables.h"

namespace qel {

namespace {

const char* const kVersionNames[] = {"Version 1", "Version 2", "Version 3"};
const char* const kPartNames[] = {"No parts"};

// TEXT resources: description, the help on the cue timing and the part
// text (the same in every language).
constexpr msfa::LanguageTexts kTexts[3] = {
    {6, 23004, {23002}},      // English
    {23001, 23005, {23002}},  // Dutch
    {23003, 23006, {23002}},  // Italian
};

// One ball colour per version; DrawBall falls back to the first entry when the version index is
// out of range.
constexpr COLORREF kBallColours[CTaskGazeArrowCueing::kVersions] = {QelRGB(0, 255, 0), QelRGB(255, 127, 0),
                                                                    QelRGB(255, 255, 255)};
constexpr COLORREF kArrowColour = QelRGB(255, 255, 0);
constexpr COLORREF kCrossColour = QelRGB(255, 0, 0);
constexpr COLORREF kMeridianColour = QelRGB(0, 0, 0);

// Sizes in 480ths of the second size. The second size is 133 % of the
// screen height (the width of a 4:3 screen): on a 480-line screen a ball of
// radius 50 whose centre lies 174 pixels beside the centre, just clear of
// the cue (241 pixels wide) so that it appears beside the cue, not on it.
constexpr int kBallSizePercent = 133;
// The catch crosses are enlarged as the ball is: the first size, 133 %.
constexpr int kCrossSizePercent = kBallSizePercent;
// Ball sizes are given in units of a 480-line design and scaled by m_size[1] / kDesignHeight in
// RunGeometry.
constexpr int kDesignHeight = 480;
constexpr int kBallRadius = 38;
// Twice the ball offset, so that the halving in RunGeometry keeps half a unit: 262 * s / 960. With
// s = 638 this gives 174.
constexpr int kBallOffsetTwice = 262;
constexpr int kMeridians = 5;
// The arrow: w x h units; 4w + 1 by 2h + 1 pixels (half that in the preview).
constexpr int kArrowW = 60;
// RunGeometry uses 2 * kArrowW = 120 as the arrow's half width and kArrowH as its half height,
// without scaling. The arrow is therefore 241 by 49 pixels on any screen.
constexpr int kArrowH = 24;

// Buttons of a response code.

// Sub-categories of the correct answers: face cue left / right with the
// ball left, face cue left / right with the ball right, then the same for
// arrows; the wrong answers 8 above.
constexpr int32_t kFaceFirst = 10;
// Arrow codes start 4 above face codes, so faces use 10-13 and arrows 14-17.
constexpr int32_t kArrowFirst = 14;
// Wrong answers fall 8 above the correct code: faces 18-21, arrows 22-25.
constexpr int32_t kWrongOffset = 8;

// Case-insensitive. A space means no side, and any other character gives -1, which ParseCode
// rejects.
int SideOf(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'L':
      return CTaskGazeArrowCueing::kSideLeft;
    case 'R':
      return CTaskGazeArrowCueing::kSideRight;
    case ' ':
      return CTaskGazeArrowCueing::kSideNone;
    default:
      return -1;
  }
}

uint32_t Clamped(uint32_t value, uint32_t low, uint32_t high) { return std::clamp(value, low, high); }

}  // namespace

// Resets *out first, so any rejected code leaves the default ParsedCode behind. The length is
// bounded by kTrialCodeSize, so a full slot without a NUL still gets a length. A catch code needs
// only its leading 'c'. An arrow code is 'a' + cue + ball, e.g. "aLR". A face code is 'm' or 'w',
// then '1' or '2', one unread character, then cue and ball. The face index is 0-1 for men and 2-3
// for women, so "w2xRL" gives face 3, cue right, ball left.
bool CTaskGazeArrowCueing::ParseCode(const char* code, ParsedCode* out) {
  *out = ParsedCode{};
  if (!code) return false;
  const size_t length = strnlen(code, kTrialCodeSize);
  if (length == 0) return false;
  ParsedCode parsed;
  switch (std::tolower(static_cast<unsigned char>(code[0]))) {
    case 'c':
      parsed.kind = kKindCatch;
      break;
    case 'a':
      if (length < 3) return false;
      parsed.kind = kKindArrow;
      parsed.cue = SideOf(code[1]);
      parsed.target = SideOf(code[2]);
      break;
    case 'm':
    case 'w': {
      if (length < 5 || (code[1] != '1' && code[1] != '2')) return false;
      const bool woman = std::tolower(static_cast<unsigned char>(code[0])) == 'w';
      parsed.kind = kKindFace;
      parsed.face = (woman ? 2 : 0) + (code[1] - '1');
      // The third character is not read.
      parsed.cue = SideOf(code[3]);
      parsed.target = SideOf(code[4]);
      break;
    }
    default:
      return false;
  }
  // Rejects any unknown side character in the cue or ball position; *out is assigned only after
  // this check.
  if (parsed.cue < 0 || parsed.target < 0) return false;
  *out = parsed;
  return true;
}

// Besides the task's tables and names, sets the second size percentage to kBallSizePercent;
// RunGeometry scales the ball from m_size[1].
CTaskGazeArrowCueing::CTaskGazeArrowCueing() {
  m_modelDefault = &g_ModelDefault;
  m_versionNames = kVersionNames;
  m_versionCount = kVersions;
  m_partNames = kPartNames;
  m_partCount = kParts;
  m_variables = gac::kVariables;
  m_variableCount = gac::kVariableCount;
  m_normVariables = gac::kNormVariables;
  m_normVariableCount = gac::kNormVariableCount;
  m_page = &m_pageObject;
  m_sizePercent[1] = kBallSizePercent;
}

// Scales the ball from the second size and the catch crosses from the first. The arrow and the
// large face bitmaps keep fixed sizes. For example, with s = 638 the ball radius is 638 * 38 / 480
// = 50.
CTaskGazeArrowCueing::Geometry CTaskGazeArrowCueing::RunGeometry() const {
  const int s = m_size[1];
  return Geometry{m_centreX,
                  m_centreY,
                  s * kBallRadius / kDesignHeight,
                  kBallOffsetTwice * s / (2 * kDesignHeight),
                  CatchCrossSize(m_size[0]),
                  2 * kArrowW,
                  kArrowH,
                  kLargeFaceFirstId,
                  kLargeFaceWidth,
                  kLargeFaceHeight};
}

// Reads TaskParam words 0-2 when a run context exists and uses the defaults otherwise. Each value
// is clamped into its range, so an out-of-range setting becomes the nearest limit.
void CTaskGazeArrowCueing::ReadTiming() {
  const uint32_t* words = m_runContext ? m_runContext->TaskParam : nullptr;
  m_cueStartMs = Clamped(words ? words[0] : kCueStartDefault, kCueMin, kCueMax);
  m_cueEndMs = Clamped(words ? words[1] : kCueEndDefault, kCueMin, kCueMax);
  m_postCatchMs = Clamped(words ? words[2] : kPostCatchDefault, kPostCatchMin, kPostCatchMax);
}

void CTaskGazeArrowCueing::LoadTexts() { msfa::LoadPartTexts(*this, kTexts, kParts); }

// After the base setup, publishes the version's practice and test lists for the single part, then
// the part words and the trial list. Returns false only when the base setup fails.
bool CTaskGazeArrowCueing::SetupRun(IExpModelTask* context, intptr_t value) {
  if (!CTaskBase::SetupRun(context, value)) return false;
  m_record->practiceTrialList = GacPracticeList(m_versionIndex, 0);
  m_record->practiceTrialCount = kGacPracticeLength;
  m_record->testTrialList = GacTestList(m_versionIndex, 0);
  m_record->testTrialCount = static_cast<uint32_t>(GacTestLength(0));
  msfa::PublishPartWords(*m_record, kParts, kGacTestLengths, kGacPracticeLength, g_ModelDefault.TaskPartTrials);
  PublishTrialList();
  return true;
}

// m_partRunning is cleared before the base BeginRun, so if that call fails EndRun writes no
// summary record. The catch counters start at zero for each run, and the flag is set only once
// everything is reset.
bool CTaskGazeArrowCueing::BeginRun(ITaskRunData* runData) {
  m_partRunning = false;
  m_summaryWritten = false;
  if (!CTaskBase::BeginRun(runData)) return false;
  ReadTiming();
  m_catchCount = 0;
  m_catchSum = 0;
  m_leftPressed = m_rightPressed = false;
  m_leftTime = m_rightTime = 0;
  m_catchActive = false;
  m_catchEnded = false;
  m_partRunning = true;
  return Present();
}

// The summary record goes after the part's last stored record: the trials
// before it stay as they were, however often trials were given again.
bool CTaskGazeArrowCueing::EndRun() {
  // Writes the summary at index responseCount, just after the last stored record, and only if that
  // index and the part index are in range. The record holds the summed slower times in
  // reactionTime and the catch count in responseCode. m_summaryWritten then makes
  // GetExtraResponseCount report it.
  if (m_partRunning && m_host && m_runArg) {
    auto* data = reinterpret_cast<ITaskRunData*>(m_runArg);
    const uint32_t at = m_host->responseCount;
    if (at < static_cast<uint32_t>(kMaxResponses) && m_partIndex >= 0 && m_partIndex < kMaxParts) {
      data->category[m_partIndex][at] = kSummaryCategory;
      data->reactionTime[m_partIndex][at] = m_catchSum;
      data->responseCode[m_partIndex][at] = m_catchCount;
      data->taskCategory[m_partIndex][at] = kCatNone;
      m_summaryWritten = true;
    }
  }
  m_partRunning = false;
  return CTaskBase::EndRun();
}

// Reports the summary record as one extra response, but only if EndRun actually wrote it.
int32_t CTaskGazeArrowCueing::GetExtraResponseCount() { return m_summaryWritten ? 1 : 0; }

// When not directional, the cue side becomes kSideNone. Each face has three bitmaps, indexed by
// cue side: id = first + face * 3 + cue. An arrow with no direction is drawn as a filled rectangle
// the size of the arrow's bounds; with a direction it is a polygon pointing right when the cue is
// right. Kinds other than face or arrow draw nothing.
void CTaskGazeArrowCueing::DrawCue(CDC* dc, const Geometry& g, const ParsedCode& code, bool directional) {
  const int cue = directional ? code.cue : kSideNone;
  if (code.kind == kKindFace) {
    const uint32_t id = g.firstFaceId + static_cast<uint32_t>(code.face * 3 + cue);
    DrawBitmap(dc, id, g.centreX - g.faceWidth / 2, g.centreY - g.faceHeight / 2, false);
    return;
  }
  if (code.kind != kKindArrow) return;
  if (cue == kSideNone) {
    m_host->FillRect(dc, g.centreX - g.arrowHalfWidth, g.centreY - g.arrowHalfHeight, 2 * g.arrowHalfWidth + 1,
                     2 * g.arrowHalfHeight + 1, kArrowColour);
    return;
  }
  QelPoint points[choice::kArrowPoints];
  choice::ArrowPolygon(g.centreX, g.centreY, g.arrowHalfWidth, g.arrowHalfHeight, cue == kSideRight, points);
  dc->SetPen(kArrowColour, 1);
  dc->SetBrush(kArrowColour);
  dc->Polygon(points, choice::kArrowPoints);
}

// With no side, the ball sits at the centre in the meridian colour. Only a ball beside the centre,
// at ± ballOffset, gets the version's colour.
void CTaskGazeArrowCueing::DrawBall(CDC* dc, const Geometry& g, int side) {
  const int r = g.ballRadius;
  int x = g.centreX;
  COLORREF colour = kMeridianColour;
  if (side != kSideNone) {
    x += side == kSideLeft ? -g.ballOffset : g.ballOffset;
    colour = kBallColours[m_versionIndex >= 0 && m_versionIndex < kVersions ? m_versionIndex : 0];
  }
  const int y = g.centreY;
  m_host->FillEllipse(dc, x - r, y - r, x + r + 1, y + r + 1, colour);
  // Meridians: ellipses through the top and the bottom, r/5, 2r/5, ... wide.
  for (int k = 1; k <= kMeridians; ++k) {
    // The arc widths grow in steps of r/5. With r = 50 the half widths are 5, 10, 15, 20 and 25,
    // so the outermost arc is as wide as the ball's radius.
    const int half = k * r / (2 * kMeridians);
    m_host->DrawArc(dc, x - half, y - r, x + half + 1, y + r + 1, kMeridianColour, 1);
  }
}

// Scales the first size by 133 percent: a first size of 90 gives 119.
int CTaskGazeArrowCueing::CatchCrossSize(int firstSize) { return firstSize * kCrossSizePercent / 100; }

// Draws two X shapes centred half a cross to the left and right of the screen centre, so they meet
// at the centre. The pen is a sixth of the cross size and at least 1. For example, size 133 gives
// half 66 and pen 22.
void CTaskGazeArrowCueing::DrawCatchCrosses(CDC* dc, const Geometry& g) {
  const int half = g.crossSize / 2;
  const int pen = std::max(g.crossSize / 6, 1);
  for (const int x : {g.centreX - half, g.centreX + half}) {
    m_host->DrawLine(dc, x - half, g.centreY - half, x + half, g.centreY + half, kCrossColour, pen);
    m_host->DrawLine(dc, x - half, g.centreY + half, x + half, g.centreY - half, kCrossColour, pen);
  }
}

// The cue-and-target phase draws the cue, then the cross, then the ball, so later shapes lie over
// earlier ones. Fixation and any unknown phase draw only the centre cross.
void CTaskGazeArrowCueing::DrawPhase(CDC* dc, const Geometry& g, int phase, const ParsedCode& code) {
  switch (phase) {
    case kPhaseNeutralCue:
      DrawCue(dc, g, code, false);
      break;
    case kPhaseDirectionalCue:
      DrawCue(dc, g, code, true);
      break;
    case kPhaseCatch:
      DrawCatchCrosses(dc, g);
      break;
    case kPhaseCueAndTarget:
      DrawCue(dc, g, code, true);
      DrawCentreCross(dc, m_warningColour);
      DrawBall(dc, g, code.target);
      break;
    default:
      DrawCentreCross(dc, m_warningColour);
      break;
  }
}

// Clears the back surface and draws on it when a DC is available. It presents in either case, so a
// missing DC shows an empty screen rather than the old one.
void CTaskGazeArrowCueing::ShowPhase(int phase, const ParsedCode& code) {
  if (!m_host) return;
  ClearBackSurface();
  if (CDC* dc = m_host->SurfaceGetDC(kSurfaceBack)) {
    DrawPhase(dc, RunGeometry(), phase, code);
    ReleaseBackDC(dc);
  }
  Present();
}

// The neutral cue stays for m_cueStartMs and the directional cue for m_cueEndMs; then the ball
// appears and stays. With the defaults the ball comes 300 ms after the neutral cue.
void CTaskGazeArrowCueing::ShowCueSequence(const ParsedCode& code) {
  ShowPhase(kPhaseNeutralCue, code);
  m_host->SleepMs(m_cueStartMs);
  ShowPhase(kPhaseDirectionalCue, code);
  m_host->SleepMs(m_cueEndMs);
  ShowPhase(kPhaseCueAndTarget, code);
}

// Ignores the parse result. An unparsable code keeps the default kind and shows only the fixation
// cross. Returns true whenever a host exists.
bool CTaskGazeArrowCueing::ShowSignal(const char* code, IDDDisplay*, intptr_t) {
  if (!m_host) return false;
  ParsedCode parsed;
  ParseCode(code, &parsed);
  switch (parsed.kind) {
    case kKindArrow:
    case kKindFace:
      ShowCueSequence(parsed);
      return true;
    case kKindCatch:
      RunCatchWindow();
      return true;
    default:
      ShowPhase(kPhaseFixation, parsed);
      return true;
  }
}

// Polls the buttons about every millisecond until m_postCatchMs + kCatchCrossesMs have passed,
// keeping each button's first press time. Once both buttons are down, the trial is counted once,
// with the slower time. For example, left at 300 ms and right at 350 ms adds 350 to m_catchSum.
// The crosses are cleared at kCatchCrossesMs, or earlier once the trial is counted. The atomic
// flags m_catchActive and m_catchEnded are read by IsTrialEnded.
void CTaskGazeArrowCueing::RunCatchWindow() {
  m_leftPressed = m_rightPressed = false;
  m_leftTime = m_rightTime = 0;
  m_catchEnded = false;
  m_catchActive = true;
  ShowPhase(kPhaseCatch, ParsedCode{kKindCatch});
  const uint32_t onset = GetRunTime();
  const uint32_t window = m_postCatchMs + kCatchCrossesMs;
  bool crossesShown = true;
  bool counted = false;
  for (;;) {
    const uint32_t elapsed = GetRunTime() - onset;
    if (elapsed >= window) break;
    // The buttons as the run reads them (the response keys when the task
    // answers with the keyboard).
    const int32_t bits = GetResponse();
    if ((bits & kButtonBitLeft) && !m_leftPressed) {
      m_leftPressed = true;
      m_leftTime = static_cast<int32_t>(elapsed);
    }
    if ((bits & kButtonBitRight) && !m_rightPressed) {
      m_rightPressed = true;
      m_rightTime = static_cast<int32_t>(elapsed);
    }
    if (m_leftPressed && m_rightPressed && !counted) {
      counted = true;
      m_catchSum += std::max(m_leftTime, m_rightTime);
      ++m_catchCount;
    }
    if (crossesShown && (elapsed >= kCatchCrossesMs || counted)) {
      crossesShown = false;
      ClearBackSurface();
      Present();
    }
    m_host->SleepMs(1);
  }
  // Clears the crosses if the loop ended before the clearing step ran.
  if (crossesShown) {
    ClearBackSurface();
    Present();
  }
  m_catchActive = false;
  m_catchEnded = true;
}

// Uses exchange so that the end of a catch window is reported once; while a window is active it
// returns 6, otherwise 0.
int32_t CTaskGazeArrowCueing::IsTrialEnded() {
  if (m_catchEnded.exchange(false)) return 1;
  return m_catchActive.load() ? 6 : 0;
}

// Catch trials are excluded from normal response scoring; other trials return 0.
int32_t CTaskGazeArrowCueing::OnResponse(int32_t, int32_t) { return m_parsed.kind == kKindCatch ? kCatExcluded : 0; }

int32_t CTaskGazeArrowCueing::OnNoResponse() { return m_parsed.kind == kKindCatch ? kCatExcluded : 0; }

// m_parsed keeps the default ParsedCode when the code is rejected, and the return value says
// whether it parsed.
bool CTaskGazeArrowCueing::SetTrial(const char* code) {
  m_trialSet = ParseCode(code, &m_parsed);
  return m_trialSet;
}

// The ball side gives the button. A catch trial, a ball with no side or an unparsable code all ask
// for both buttons.
int32_t CTaskGazeArrowCueing::GetCorrectResponse(const char* code) {
  ParsedCode parsed;
  ParseCode(code, &parsed);
  if (parsed.target == kSideLeft) return kButtonBitLeft;
  if (parsed.target == kSideRight) return kButtonBitRight;
  return kButtonBitsLeftRight;
}

// Catch trials: categories outside hit to miss pass unchanged, except kCatExcluded; otherwise the
// presses from the catch window decide between both, one and none. Other trials: for a face with
// cue right and ball left, correct = 10 + 0 + 1 = 11. Pressing left gives 11 and pressing right
// gives 19. The code is masked to the two button bits, so pressing both never matches and counts
// as wrong.
int32_t CTaskGazeArrowCueing::ClassifyResponse(int32_t category, int32_t code) {
  const bool answered = category >= kCatHit && category <= kCatMiss;
  if (m_parsed.kind == kKindCatch) {
    // A catch trial ends by the plug-in (category 8) or, when answered before
    // its crosses, as a response: its buttons are those of the catch window.
    if (!answered && category != kCatExcluded) return category;
    if (m_leftPressed && m_rightPressed) return kCatchBoth;
    return (m_leftPressed || m_rightPressed) ? kCatchOne : kCatchNone;
  }
  if (!answered || m_parsed.cue == kSideNone || m_parsed.target == kSideNone) return category;
  if (m_parsed.kind != kKindFace && m_parsed.kind != kKindArrow) return category;
  const int32_t first = m_parsed.kind == kKindFace ? kFaceFirst : kArrowFirst;
  // Cue left / right with the ball left: +0 / +1; with the ball right: +2 / +3.
  const int32_t correct = first + (m_parsed.target == kSideRight ? 2 : 0) + (m_parsed.cue == kSideRight ? 1 : 0);
  const int32_t button = m_parsed.target == kSideLeft ? kButtonBitLeft : kButtonBitRight;
  return (code & kButtonBitsLeftRight) == button ? correct : correct + kWrongOffset;
}

// True when the key waited for is Escape, which ends the demonstration.
bool CTaskGazeArrowCueing::DemoWait() { return WaitSpaceChange() == kScanEscape; }

// Calls the base BeginRun and EndRun, not this class's own, so the catch counters and
// m_partRunning stay untouched and no summary record is written. The sequence is fixation, a ball
// on each side, valid face cues left and right, valid arrow cues, then the catch crosses. Escape
// skips the rest, and EndRun still runs.
bool CTaskGazeArrowCueing::Demonstrate(ITaskRunData* runData) {
  if (!CTaskBase::BeginRun(runData)) return false;
  ReadTiming();
  const auto run = [&]() {
    ShowPhase(kPhaseFixation, ParsedCode{});
    if (DemoWait()) return;
    for (const int side : {kSideLeft, kSideRight}) {
      ParsedCode ball;
      ball.target = side;
      ShowPhase(kPhaseCueAndTarget, ball);
      if (DemoWait()) return;
    }
    for (const int kind : {kKindFace, kKindArrow}) {
      for (const int side : {kSideLeft, kSideRight}) {
        ShowCueSequence(ParsedCode{kind, 0, side, side});
        if (DemoWait()) return;
      }
    }
    ShowPhase(kPhaseCatch, ParsedCode{kKindCatch});
    m_host->SleepMs(kCatchCrossesMs);
    ShowPhase(kPhaseFixation, ParsedCode{});
    DemoWait();
  };
  run();
  CTaskBase::EndRun();
  return true;
}

// The preview halves the arrow and uses the small face bitmaps. A catch code draws the crosses;
// any other code draws the cue-and-target phase.
bool CTaskGazeArrowCueing::DrawStimulus(CDC* dc, intptr_t a, intptr_t) {
  if (!dc || !m_host) return false;
  ParsedCode parsed;
  ParseCode(reinterpret_cast<const char*>(a), &parsed);
  Geometry g = RunGeometry();
  g.arrowHalfWidth /= 2;
  g.arrowHalfHeight /= 2;
  g.firstFaceId = kSmallFaceFirstId;
  g.faceWidth = kSmallFaceWidth;
  g.faceHeight = kSmallFaceHeight;
  DrawPhase(dc, g, parsed.kind == kKindCatch ? kPhaseCatch : kPhaseCueAndTarget, parsed);
  return true;
}

// The trials are the records stored before the summary record, or all stored records if there is
// none; that number becomes the part total. The catch rows come after the pair blocks: count =
// responseCode and mean = reactionTime / count, e.g. 700 over 2 gives 350. The index moves on by 2
// even without a summary, so later rows keep their place.
int32_t CTaskGazeArrowCueing::ComputeVariables(ITaskRunData* runData) {
  int32_t index = CTaskBase::ComputeVariables(runData);
  if (index < 0) return index;
  if (!m_runContext) return -1;
  const int part = 0;
  // Caps the part's trial count at kMaxResponses, so the search never reads past the stored
  // records.
  const int stored = static_cast<int>(std::min<uint32_t>(m_runContext->trialCounts[part], kMaxResponses));
  // The trials are the records before the summary record.
  int summary = 0;
  while (summary < stored && runData->category[part][summary] != kSummaryCategory) ++summary;
  index = choice::StorePartTotal(*runData, index, summary);
  index = choice::ComputePairBlocks(*runData, *m_runContext, index, part, gac::kBlocks);
  if (index < 0) return index;
  // Catch trials answered with both buttons and their mean slower time.
  if (summary < stored) {
    const int32_t count = runData->responseCode[part][summary];
    runData->SetValue(index, count, true);
    if (count > 0) {
      runData->SetValue(index + 1, static_cast<double>(runData->reactionTime[part][summary]) / count, true);
    }
  }
  index += 2;
  return runData->CountPartOutcomes(m_runContext, index, part);
}

}  // namespace qel
