/*
 * Computes the end-of-part variables that the sustained-attention tasks share.
 * ComputeSustainedVariables first finds how many leading trials form complete series. It writes
 * that trial count and blanks the five series rows. It then fills the category groups in table
 * order, each call returning the next free row. Next come the three outcome counts, which run over
 * every stored trial. Finally it walks the complete series again, times each one with
 * SeriesTimeMs, writes per-series rows while the table has room, and stores the series count,
 * mean, SD and their Z-scores. A negative index from any group, or a last category row that misses
 * layout.firstSeriesRow, ends the call with -1.
 */
#include "tasks/layers/sustained/SustainedScoring.h"

#include <algorithm>

#include "include/qel/TaskEntry.h"
#include "tasks/layers/series/TaskSeries.h"

namespace qel {

namespace sustained {

namespace {

// Rows before the first category group: trials, then the five series rows.
constexpr int kTrialsRow = 0;
constexpr int kSeriesCountRow = 1;
constexpr int kSeriesMeanRow = 2;
constexpr int kSeriesSdRow = 3;
constexpr int kSeriesMeanZRow = 4;
constexpr int kSeriesSdZRow = 5;
constexpr int kFirstCategoryRow = 6;
// The outcomes counted over every stored trial, in row order.
constexpr int32_t kOutcomeRows[] = {kCatOmission, kCatAnticipation, kCatSkipped};

// Reaction times and series times are held in ms; every series row is stored in seconds.
constexpr double kMsToSeconds = 0.001;

// Only false alarms and misses count as errors, so only the trial after one of these can be
// recoded by AfterErrorCodes.
bool IsError(int32_t hostCategory) { return hostCategory == kCatFalseAlarm || hostCategory == kCatMiss; }

// The caller must keep [first, first + n) inside the array; nothing here checks the bounds.
int CountIn(const int32_t* categories, int first, int n, int32_t category) {
  return static_cast<int>(std::count(categories + first, categories + first + n, category));
}

// Z of a series statistic (kind 0) into its row when the getter answers.
void StoreSeriesZ(ITaskRunData& data, int row, QelNormGetter getter, double value, double age) {
  // z starts as kNoValue and is stored only when a getter exists and reports success, so the row
  // keeps its earlier unvalued state otherwise.
  double z = kNoValue;
  if (getter && getter(&z, value, age, 0)) data.SetValue(row, z, true);
}

}  // namespace

SeriesCover CoverCompleteSeries(const int32_t* hostCategories, int n, int length) {
  SeriesCover cover;
  // A null array or a length below 1 gives {0, 0}, which in turn makes the category statistics run
  // over no trials.
  if (!hostCategories || length < 1) return cover;
  while (cover.trials < n) {
    int count = 0;
    // GetSeriesEnd scans from the first uncovered trial and reports how many trials the next
    // series spans, plus how many scored responses it found.
    const int end = CTaskSeries::GetSeriesEnd(hostCategories + cover.trials, n - cover.trials, length, &count);
    // The walk stops at the first incomplete series, and end < 1 stops a loop that would not
    // advance; e.g. n 25, length 10, series spanning 12 and 11 trials give {23, 2}, and the last 2
    // trials are dropped.
    if (end < 1 || count < length) break;
    cover.trials += end;
    ++cover.series;
  }
  return cover;
}

std::vector<int32_t> AfterErrorCodes(const int32_t* hostCategories, const int32_t* finalCategories, int n,
                                     const AfterErrorCode* recodes, int recodeCount) {
  std::vector<int32_t> codes;
  // An empty vector is returned for null arrays or n < 1.
  if (!hostCategories || !finalCategories || n < 1) return codes;
  // Every trial starts with its host category; only trials that follow an error can change.
  codes.assign(hostCategories, hostCategories + n);
  // The loop starts at 1 because trial 0 has no preceding trial.
  for (int i = 1; i < n; ++i) {
    if (!IsError(hostCategories[i - 1])) continue;
    for (int k = 0; k < recodeCount; ++k) {
      // The first matching table entry wins, so later duplicates are ignored; with no match the
      // host category stays.
      if (finalCategories[i] == recodes[k].finalCategory) {
        codes[static_cast<size_t>(i)] = recodes[k].code;
        break;
      }
    }
  }
  return codes;
}

int64_t SeriesTimeMs(const SustainedLayout& layout, const int32_t* hostCategories, const int32_t* finalCategories,
                     const int32_t* reactionTimes, int first, int n) {
  if (layout.seriesTime == SeriesTime::kScoredResponses) {
    return CTaskSeries::GetSeriesTime(hostCategories + first, reactionTimes + first, n);
  }
  const int hits = CountIn(finalCategories, first, n, kCatHit);
  // A series with no final-category hit gets time 0 and avoids the division below.
  if (hits == 0) return 0;
  int64_t sum = 0;
  for (int i = first; i < first + n; ++i) {
    if (hostCategories[i] == kCatHit) sum += reactionTimes[i];
  }
  // Integer division truncates; e.g. a sum of 4000 ms over 8 hits with hitsPerSeries 10 gives
  // 40000 / 8 = 5000 ms.
  return sum * layout.hitsPerSeries / hits;
}

int32_t ComputeSustainedVariables(ITaskRunData& data, const IExpModelTask& context, bool practice,
                                  const SustainedLayout& layout) {
  // The result word is cleared first, so every early -1 return leaves it at 0.
  data.resultWord = 0;
  const int part = context.currentPart;
  if (part < 0 || part >= kMaxParts) return -1;
  // The stored trial count is capped at kMaxResponses, so the trial arrays are never read past
  // that bound.
  const int n = static_cast<int>(std::min<uint32_t>(context.trialCounts[part], kMaxResponses));
  if (n <= 0) return -1;
  const int32_t* host = data.category[part];
  const int32_t* final = data.taskCategory[part];
  const int32_t* rt = data.reactionTime[part];
  // The library task word gives the series length in scored responses.
  const int length = context.GetLibraryTaskWord();

  const SeriesCover cover = CoverCompleteSeries(host, n, length);
  // m covers only the complete series and feeds the category groups, while n still feeds the
  // outcome counts below.
  const int m = cover.trials;
  data.SetValue(kTrialsRow, m, true);
  // The series rows start unvalued, so an early return or a missing mean or SD leaves them empty.
  for (int row = kSeriesCountRow; row <= kSeriesSdZRow; ++row) data.SetValue(row, kNoValue, false);

  // The category statistics over the trials of the complete series; their Z
  // rests on the first normTrials trials (none in a practice run).
  const int normTrials = context.GetThirdPartTableEntry(practice, part + 1);
  int index = data.ComputeExtendedForCodes(kFirstCategoryRow, final, rt, m, layout.fullCategories, normTrials);
  if (index >= 0) index = data.ComputeForCodes(index, final, rt, m, layout.shortCategories, normTrials);
  if (index >= 0 && layout.afterError) {
    const std::vector<int32_t> codes = AfterErrorCodes(host, final, m, layout.recodes, layout.recodeCount);
    index = layout.afterErrorSd ? data.StoreCountMeanSdForCodes(index, codes.data(), rt, m, layout.afterError)
                                : data.StoreCountMeanForCodes(index, codes.data(), rt, m, layout.afterError);
  }
  if (index < 0) return -1;
  for (const int32_t outcome : kOutcomeRows) data.SetValue(index++, data.CountCode(host, n, outcome), true);
  // The outcome rows must end exactly where the layout puts the first series; otherwise the layout
  // and the groups disagree and nothing further is written.
  if (index != layout.firstSeriesRow) return -1;

  // The first kMaxSeriesWalked complete series are walked; they are the
  // ones counted and timed for the mean and SD. Rows are written for as
  // many as the table has.
  const int series = std::min(cover.series, kMaxSeriesWalked);
  std::vector<int32_t> times;
  times.reserve(static_cast<size_t>(series));
  int first = 0;
  for (int s = 0; s < series; ++s) {
    int count = 0;
    // This walk repeats CoverCompleteSeries's steps over m trials, so each of these series is
    // complete and end is at least 1.
    const int end = CTaskSeries::GetSeriesEnd(host + first, m - first, length, &count);
    const int64_t time = SeriesTimeMs(layout, host, final, rt, first, end);
    // Times are clamped to INT32_MAX because ComputeStats takes int32 values.
    times.push_back(static_cast<int32_t>(std::min<int64_t>(time, INT32_MAX)));
    if (s < layout.tableSeries) {
      // For example, firstSeriesRow 40 with 2 series categories gives 3 rows per series, so series
      // 2 starts at row 46.
      const int row = layout.firstSeriesRow + s * layout.RowsPerSeries();
      data.SetValue(row, static_cast<double>(time) * kMsToSeconds, true);
      for (int c = 0; c < layout.seriesCategoryCount; ++c) {
        data.SetValue(row + 1 + c, CountIn(final, first, end, layout.seriesCategories[c]), true);
      }
    }
    first += end;
  }

  data.resultWord = series;
  data.SetValue(kSeriesCountRow, series, true);
  QelStats stats;
  data.ComputeStats(&stats, nullptr, times.data(), series, 0);
  double age = 0.0;
  // Z-scores need the testee's age and at least seriesForZ walked series; the mean and SD rows are
  // written either way.
  const bool zAllowed = data.GetTesteeAge(&age) && series >= layout.seriesForZ;
  if (stats.mean != kNoValue) {
    data.SetValue(kSeriesMeanRow, stats.mean * kMsToSeconds, true);
    if (zAllowed) StoreSeriesZ(data, kSeriesMeanZRow, layout.zSeriesMean, stats.mean * kMsToSeconds, age);
  }
  if (stats.sd != kNoValue) {
    data.SetValue(kSeriesSdRow, stats.sd * kMsToSeconds, true);
    if (zAllowed) StoreSeriesZ(data, kSeriesSdZRow, layout.zSeriesSd, stats.sd * kMsToSeconds, age);
  }
  // For example, firstSeriesRow 40, 3 rows per series, 5 series and tableSeries 3 give 40 + 3 * 3
  // = 49.
  return layout.firstSeriesRow + std::min(series, layout.tableSeries) * layout.RowsPerSeries();
}

}  // namespace sustained

}  // namespace qel
