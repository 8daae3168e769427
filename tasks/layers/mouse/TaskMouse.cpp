/*
 * Turns each host mouse read into pointer movement scaled by the sensitivity from TaskParam word
 * 0, and keeps the pointer inside 0..m_maxX and 0..m_maxY. It gives feedback as a sound or as the
 * pointer colour, and draws a threshold circle and ruler in millimetres using the loaded pixel
 * size. BeginRun resets the colour and the carried odd counts for each run. LoadMouseParams needs
 * the run context and fills the feedback type, pixel size and sensitivity that the other methods
 * read. The break-dialog methods share the display's break state: opening registers the restore
 * callback, and a final answer removes it.
 */
#include "tasks/layers/mouse/TaskMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qel {

const char* SensitivityName(int32_t sensitivity) {
  static const char* const kNames[3] = {"Negative", "Equal", "Positive"};
  // Values outside 0..2 give an empty string instead of indexing past the table.
  return sensitivity >= 0 && sensitivity <= 2 ? kNames[sensitivity] : "";
}

// m_fullTurn reads m_quarterTurn, so it relies on m_quarterTurn being declared first in the class;
// 2 * atan2(1, 1) is a quarter turn in radians.
CTaskMouse::CTaskMouse()
    : m_quarterTurn(2.0 * std::atan2(1.0, 1.0)),
      m_fullTurn(4.0 * m_quarterTurn),
      m_feedbackPointerColour(m_feedbackColour) {}

void CTaskMouse::MovePointer(int& x, int& y) {
  if (!m_host) return;
  int dx = 0;
  int dy = 0;
  m_host->GetMouseDelta(&dx, &dy);
  switch (m_sensitivity) {
    case static_cast<int32_t>(MouseSensitivity::kNegative): {
      // The sum is taken in 64 bits so adding the carried count cannot overflow int. Division
      // truncates toward zero, so a sum of 3 gives 1 and carries 1, and -3 gives -1 and carries
      // -1. Two reads of 1 give 0 (carry 1) and then 1 (carry 0).
      const int64_t sumX = int64_t{m_unhalvedX} + dx;
      const int64_t sumY = int64_t{m_unhalvedY} + dy;
      dx = static_cast<int>(sumX / 2);
      dy = static_cast<int>(sumY / 2);
      m_unhalvedX = static_cast<int>(sumX % 2);
      m_unhalvedY = static_cast<int>(sumY % 2);
      break;
    }
    case static_cast<int32_t>(MouseSensitivity::kPositive):
      dx *= 2;
      dy *= 2;
      break;
    default:
      break;
  }
  // std::max keeps the upper bound at least 0, so clamp's lo <= hi precondition holds even when
  // m_maxX is negative.
  x = std::clamp(x + dx, 0, std::max(m_maxX, 0));
  y = std::clamp(y + dy, 0, std::max(m_maxY, 0));
}

bool CTaskMouse::BeginRun(ITaskRunData* runData) {
  if (!CTaskBase::BeginRun(runData)) return false;
  m_pointerColour = m_normalPointerColour;
  // Clearing the carried counts keeps an odd count from the previous part out of the new one.
  m_unhalvedX = 0;
  m_unhalvedY = 0;
  return true;
}

void CTaskMouse::LoadHandTaskTexts(const MouseTaskTexts (&texts)[3]) {
  // At command 2 the texts are loaded before the part is taken over.
  const int part = m_runContext ? m_runContext->currentPart : m_partIndex;
  // Only parts 0 and 1 and feedback types 0..2 index the tables; anything else gets text id 0.
  const bool knownPart = part == 0 || part == 1;
  const int feedback = FeedbackType();
  const bool knownFeedback = feedback >= 0 && feedback <= 2;
  TaskTextIds ids[3];
  for (int language = 0; language < 3; ++language) {
    const MouseTaskTexts& t = texts[language];
    ids[language] =
        TaskTextIds{t.task, knownPart ? t.parts[part] : 0u, t.parameters, knownFeedback ? t.feedback[feedback] : 0u};
  }
  LoadTextsForLanguage(ids);
}

bool CTaskMouse::LoadMouseParams() {
  if (!m_runContext) return false;
  m_feedbackType = static_cast<int32_t>(FeedbackTypeOf(m_runContext->w.TaskFbk));
  const uint32_t word = m_runContext->TaskParam[0];
  // The word holds micrometres, so 290 gives 0.29 mm per pixel.
  m_mmPerPixel = MouseWord::PixelSize(word) * 0.001;
  m_sensitivity = MouseWord::Sensitivity(word);
  return true;
}

void CTaskMouse::SetFeedback(bool on) {
  switch (m_feedbackType) {
    case kMouseFeedbackSound:
      if (on) {
        FeedbackOn();
      } else {
        FeedbackOff();
      }
      break;
    case kMouseFeedbackPointer:
      m_pointerColour = on ? m_feedbackPointerColour : m_normalPointerColour;
      break;
    default:
      break;
  }
}

void CTaskMouse::DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int width) {
  if (!dc) return;
  dc->SetPen(colour, width);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

void CTaskMouse::DrawRuler(CDC* dc, int rulerY, double thresholdMm, int targetX, int targetY, int pointerX,
                           int pointerY) {
  // The negated comparison also rejects NaN; without a positive pixel size, PixelsOf would return
  // 0 for every length.
  if (!dc || !(m_mmPerPixel > 0.0)) return;
  const int length = PixelsOf(kRulerMm);
  dc->SetBkColor(m_backColour);
  dc->SetBkMode(kBkTransparent);

  const int r = thresholdMm > 0.0 ? PixelsOf(thresholdMm) : 0;
  if (r > 0) {
    dc->SetPen(m_feedbackColour, 1);
    dc->SetNullBrush();
    // The +1 on the right and bottom edges makes the box 2r+1 pixels wide, centred on the target:
    // r 41 at x 300 gives 259..342.
    dc->Ellipse(targetX - r, targetY - r, targetX + r + 1, targetY + r + 1);
    const int64_t dx = pointerX - targetX;
    const int64_t dy = pointerY - targetY;
    // Squares are compared in 64 bits. A pointer strictly inside the circle draws the line in the
    // text colour; on or outside the circle it uses the feedback colour.
    const bool inside = dx * dx + dy * dy < static_cast<int64_t>(r) * r;
    DrawLine(dc, targetX, targetY, pointerX, pointerY, inside ? m_textColour : m_feedbackColour, 1);
    if (rulerY >= 0) {
      char label[32];
      // %1.0f rounds to whole millimetres, so 12.0 prints "12mm".
      std::snprintf(label, sizeof label, "%1.0fmm", thresholdMm);
      dc->SetTextColor(m_feedbackColour);
      dc->SetTextAlign(kTaLeft | kTaBottom);
      dc->TextOut(targetX + r + 1, targetY, label);
    }
  }

  // The ruler is centred on m_centreX: at 0.29 mm per pixel its length is 344, so a centre of 320
  // gives left 148. It is skipped when it would start left of the screen.
  const int left = m_centreX - length / 2;
  if (rulerY < 0 || left < 0) return;
  DrawLine(dc, left, rulerY, left + length + 1, rulerY, m_textColour, 1);
  for (int k = 0; k <= 10; ++k) {
    // Multiplying before dividing puts the eleventh tick exactly at left + length.
    const int x = left + k * length / 10;
    DrawLine(dc, x, rulerY, x, rulerY - 3, m_textColour, 1);
  }
  dc->SetTextColor(m_textColour);
  dc->SetTextAlign(kTaLeft | kTaBottom);
  dc->TextOut(left + length, rulerY, "100mm");
  dc->SetTextAlign(kTaRight | kTaBottom);
  dc->TextOut(left - 1, rulerY, "0");
}

bool CTaskMouse::BreakStateSaysStop() const {
  IDDDisplay* display = m_host ? m_host->display : nullptr;
  if (!display) return false;
  const int state = display->BreakGetState();
  return state == kBreakStop || state == kBreakStopSeen;
}

bool CTaskMouse::OpenBreakDialog(const std::string& title, QelRestoreCallback restore) {
  IDDDisplay* display = m_host ? m_host->display : nullptr;
  if (!display || BreakStateSaysStop()) return false;
  // The title is copied into a member before passing c_str(), so the text outlives this call.
  m_breakTitle = title;
  display->BreakSetTitle(m_breakTitle.c_str());
  display->BreakSetState(kBreakRequested);
  // The callback is registered before the post and removed again if the post returns 0.
  SetRestoreCallback(restore, this);
  if (display->PostMessageA(kDispCmdOpenBreak, 0) == 0) {
    SetRestoreCallback(nullptr, nullptr);
    return false;
  }
  return true;
}

CTaskMouse::BreakAnswer CTaskMouse::PollBreakDialog() {
  IDDDisplay* display = m_host ? m_host->display : nullptr;
  // With no display, the state counts as stop, so polling ends with kStop instead of staying
  // pending.
  const int state = display ? display->BreakGetState() : kBreakStop;
  if (state != kBreakContinue && state != kBreakStop && state != kBreakStopSeen) return BreakAnswer::kPending;
  SetRestoreCallback(nullptr, nullptr);
  return state == kBreakContinue ? BreakAnswer::kContinue : BreakAnswer::kStop;
}

}  // namespace qel
