/*
 * Turns a task's recorded taps into interval lists for a per-part sequence display and supplies
 * the geometry for drawing them. The constructor notes the earliest first reaction time over all
 * parts. Recompute then builds left and right key lists for each part, trims the one-hand parts,
 * rebuilds the two-hand bands with or without the task's overlap criteria, and sets the visible
 * window in whole seconds. StepFrom and StepTo move the window edges within that range. The free
 * functions map times to x positions and make period and overlap labels, thinning out labels that
 * would collide.
 */
#include "scores/ResponseSequence.h"

#include <algorithm>
#include <limits>

#include "include/qel/ExpModelTaskInterface.h"
#include "include/qel/TaskRunDataInterface.h"

namespace qel {

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kAllowParameter = 1;   // task parameter: overlap allowed in part 3, percent
constexpr int kDemandParameter = 2;  // task parameter: overlap demanded in part 4, percent
// Index 0 of each part's key pair is the left channel, and index 1 the right.
constexpr uint32_t kChannels[2] = {CIntervalList::kLeftChannel, CIntervalList::kRightChannel};

}  // namespace

CResponseSequence::CResponseSequence(const IExpModelTask* task, const ITaskRunData* runData)
    : m_task(task), m_runData(runData) {
  if (m_task && m_runData) {
    // first starts at the largest uint32, so any reaction time lowers it. If any part has no
    // trials, m_firstTap is set to 0 instead.
    uint32_t first = std::numeric_limits<uint32_t>::max();
    bool all = true;
    for (int p = 0; p < kSequenceParts; ++p) {
      if (m_task->trialCounts[p] < 1) all = false;
      first = std::min(first, static_cast<uint32_t>(m_runData->reactionTime[p][0]));
    }
    m_firstTap = all ? static_cast<int>(first) : 0;
  }
  // The first build uses no criteria, so both overlap thresholds start at 0.
  Recompute(false);
}

void CResponseSequence::Recompute(bool useCriteria) {
  for (int p = 0; p < kSequenceParts; ++p) {
    int n = 0;
    // Taps per part are capped at kMaxResponses. Without a task or run data, every list is built
    // empty.
    if (m_task && m_runData) n = static_cast<int>(std::min<uint32_t>(m_task->trialCounts[p], kMaxResponses));
    for (int k = 0; k < 2; ++k) {
      m_keys[static_cast<size_t>(p)][static_cast<size_t>(k)].Build(n, m_runData ? m_runData->category[p] : nullptr,
                                                                   m_runData ? m_runData->reactionTime[p] : nullptr,
                                                                   kChannels[k]);
    }
  }
  // One-hand parts: part 1 counts only the left hand, part 2 only the right.
  int32_t unimanual = 0;
  // The largest GetTime of the four lists of parts 1 and 2 sets the span over which the wrong
  // hand's list of each of these parts is cleared.
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 2; ++k) unimanual = std::max(unimanual, Key(p, k).GetTime());
  m_keys[0][1].ClearInSpan(0, unimanual);
  m_keys[1][0].ClearInSpan(0, unimanual);
  // A part's valid count is one less than its interval count, never below 0. For example, 5
  // intervals give 4.
  m_valid[0] = std::max(0, Key(0, 0).GetCount() - 1);
  m_valid[1] = std::max(0, Key(1, 1).GetCount() - 1);
  RebuildBimanual(useCriteria);
  m_totalLength = 0;
  for (int p = 0; p < kSequenceParts; ++p)
    for (int k = 0; k < 2; ++k) m_totalLength = std::max(m_totalLength, static_cast<int>(Key(p, k).GetTime()));
  // The length is rounded up to whole seconds and capped at kSequenceMaxSeconds. For example,
  // 12001 ms gives 13.
  m_maximum = std::min(kSequenceMaxSeconds, (m_totalLength + kMsPerSecond - 1) / kMsPerSecond);
  m_to = m_maximum;
  // To is reset to the maximum, and From is pulled back so that it stays below To whenever To is
  // at least 1.
  m_from = std::min(m_from, std::max(0, m_to - 1));
}

void CResponseSequence::RebuildBimanual(bool useCriteria) {
  // The percentages are read from the task parameters only when criteria are on; otherwise both
  // are 0.
  m_allow = useCriteria && m_task ? static_cast<int>(m_task->TaskParam[kAllowParameter]) : 0;
  m_demand = useCriteria && m_task ? static_cast<int>(m_task->TaskParam[kDemandParameter]) : 0;
  // Parts 3 and 4 are built afresh from the run data on every call.
  for (int p = 2; p < kSequenceParts; ++p) {
    int n = 0;
    if (m_task && m_runData) n = static_cast<int>(std::min<uint32_t>(m_task->trialCounts[p], kMaxResponses));
    for (int k = 0; k < 2; ++k) {
      m_keys[static_cast<size_t>(p)][static_cast<size_t>(k)].Build(n, m_runData ? m_runData->category[p] : nullptr,
                                                                   m_runData ? m_runData->reactionTime[p] : nullptr,
                                                                   kChannels[k]);
    }
  }
  // Part 3 combines both keys into an alternating band using the allow threshold, and part 4 into
  // a simultaneous band using the demand threshold.
  m_alternating.BuildAlternating(m_keys[2][0], m_keys[2][1], m_allow);
  m_simultaneous.BuildSimultaneous(m_keys[3][0], m_keys[3][1], m_demand);
  m_valid[2] = std::max(0, m_alternating.GetCount() - 1);
  m_valid[3] = std::max(0, m_simultaneous.GetCount() - 1);
}

// Part 1 shows its left key and part 2 its right key. Part 3 shows the alternating band, and any
// other number shows the simultaneous band.
const CIntervalList& CResponseSequence::Band(int part) const {
  switch (part) {
    case 0:
      return Key(0, 0);
    case 1:
      return Key(1, 1);
    case 2:
      return m_alternating;
    default:
      return m_simultaneous;
  }
}

std::string CResponseSequence::Title() const {
  return "Total length = " + std::to_string(m_totalLength) + "ms, First tap = " + std::to_string(m_firstTap) + "ms";
}

bool CResponseSequence::StepFrom(int step) {
  // A step of -1 moves From one second later while a gap to To remains. A step of 1 moves it one
  // second earlier, down to 0. Any other step, or a blocked move, returns false.
  if (step == -1 && m_from + 1 < m_to) {
    ++m_from;
    return true;
  }
  if (step == 1 && m_from >= 1) {
    --m_from;
    return true;
  }
  return false;
}

bool CResponseSequence::StepTo(int step) {
  // A step of -1 moves To later, up to the maximum. A step of 1 moves it earlier while it stays
  // after From.
  if (step == -1 && m_to < m_maximum) {
    ++m_to;
    return true;
  }
  if (step == 1 && m_to > m_from + 1) {
    --m_to;
    return true;
  }
  return false;
}

int SequenceX(int32_t t, int left, int width, int fromSeconds, int toSeconds) {
  // The products are computed in 64 bits so that milliseconds times width cannot overflow. For
  // example, from 2 s to 4 s with width 400, t = 3000 gives left + 200.
  const int64_t span = static_cast<int64_t>(toSeconds - fromSeconds) * kMsPerSecond;
  if (span <= 0) return left;  // no time scale: everything at the left edge
  const int64_t t0 = static_cast<int64_t>(fromSeconds) * kMsPerSecond;
  return left + static_cast<int>((static_cast<int64_t>(t) - t0) * width / span);
}

std::vector<SequenceLabel> ThinLabels(const std::vector<SequenceLabel>& labels, int width, const TextWidth& textWidth) {
  // Labels keep their given order. A label is dropped when it lies wholly outside 0 to width, or
  // starts less than one space after the right edge of the last label kept. Collisions are judged
  // only against labels already kept.
  const int space = textWidth(" ");
  std::vector<SequenceLabel> kept;
  for (const SequenceLabel& label : labels) {
    if (label.Right() <= 0 || label.left >= width) continue;
    if (!kept.empty() && label.left < kept.back().Right() + space) continue;
    kept.push_back(label);
  }
  return kept;
}

std::vector<SequenceLabel> PeriodLabels(const CIntervalList& list, int width, int fromSeconds, int toSeconds,
                                        const TextWidth& textWidth) {
  std::vector<SequenceLabel> labels;
  // Starts at 1 because each period ends at interval i. The label is centred between the previous
  // onset, onset minus period, and this onset.
  for (int i = 1; i < list.GetCount(); ++i) {
    const int32_t onset = list.GetOnset(i);
    const int32_t period = list.GetPeriod(i);
    const int at = SequenceX(onset, 0, width, fromSeconds, toSeconds);
    const int before = SequenceX(onset - period, 0, width, fromSeconds, toSeconds);
    SequenceLabel label;
    label.text = std::to_string(period);
    label.width = textWidth(label.text);
    label.left = (before + at) / 2 - label.width / 2;
    labels.push_back(std::move(label));
  }
  return ThinLabels(labels, width, textWidth);
}

std::vector<SequenceOverlap> RowOverlaps(const CIntervalList& list, const CIntervalList& other) {
  std::vector<SequenceOverlap> overlaps;
  for (int i = 0; i < list.GetCount(); ++i) {
    const int32_t off = list.GetOffset(i);
    int32_t c = list.GetOnset(i);
    // After an overlap is recorded, the search restarts just past its high end, so one tap can
    // give several overlaps. A percent below 1, or no further match, ends the search for that tap.
    for (int k = other.FindFirstOverlap(c, off); k >= 0; k = other.FindFirstOverlap(c, off)) {
      SequenceOverlap o;
      o.tap = i;
      if (GetOverlapPercent(other.GetOnset(k), other.GetOffset(k), c, off, o.low, o.high, o.percent) < 1) break;
      overlaps.push_back(o);
      c = o.high + 1;
    }
  }
  return overlaps;
}

std::vector<SequenceLabel> OverlapLabels(const std::vector<SequenceOverlap>& overlaps, int width, int fromSeconds,
                                         int toSeconds, const TextWidth& textWidth) {
  std::vector<SequenceLabel> labels;
  for (const SequenceOverlap& o : overlaps) {
    SequenceLabel label;
    label.text = std::to_string(o.percent) + "%";
    // The label sits one pixel right of the overlap's start, and crowded labels are thinned as the
    // period labels are.
    label.left = SequenceX(o.low, 0, width, fromSeconds, toSeconds) + 1;
    label.width = textWidth(label.text);
    labels.push_back(std::move(label));
  }
  return ThinLabels(labels, width, textWidth);
}

}  // namespace qel
