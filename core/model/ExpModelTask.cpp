/*
 * Implements one model task slot in four parts: record fields copied from a plug-in's model-task
 * record, navigation over 1-based parts and assessments, read-only views of the bound plug-in
 * library, and commands forwarded to the library's task entry. Every part number is checked
 * against BoundPartCount, which is 0 without a library. A per-part lookup into the library's
 * tables is therefore reached only when a library is bound and the number lies within both its
 * part count and the slot's kMaxParts. Commands go through Send or Ask, which give false or 0 when
 * no library is bound.
 */
#include "core/model/ExpModelTask.h"

#include <algorithm>
#include <cstring>

#include "common/TextOrEmpty.h"
#include "core/model/ButtonMapping.h"
#include "core/model/ResponseCodeName.h"
#include "include/qel/TaskEntry.h"

namespace qel {

namespace {

// Copies up to size bytes and stops at the first zero. A 4-byte field holding ABCD with no
// terminator yields all four characters.
std::string FixedText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Entry n (1-based) of a plug-in's name table of count entries.
std::string NameAt(const char* const* names, int count, int n) {
  // A missing table or an n outside 1..count gives an empty string; n 1 reads names[0].
  if (!names || n < 1 || n > count) return std::string();
  return TextOrEmpty(names[n - 1]);
}

}  // namespace

CExpModelTask::CExpModelTask() {
  // Dates are first set from the value 0.0, then Clear sets them to null through ClearPartCounts.
  for (QelDateTime& d : partDates) d = QelDateTime::FromValue(0.0);
  Clear();
}

void CExpModelTask::Clear() {
  library = nullptr;
  currentPart = 0;
  // The assessment number is 1-based, while currentPart is a 0-based index.
  currentAssessment = 1;
  reserved0 = 0;
  reserved1 = 0;
  ClearPartCounts();
  ClearAssessmentCounts();
  loaded = 0;
  modified = 0;
  m_editFlags = 0;
  TaskId = 0;
  TaskIdStr.clear();
  TaskName.clear();
  w = QelTaskWords{};
  std::fill(std::begin(TaskPartTrials), std::end(TaskPartTrials), 0u);
  std::fill(std::begin(TaskParam), std::end(TaskParam), 0u);
}

void CExpModelTask::SetFromModelTask(const QelModelTask* record) {
  // Clears first, so a null record leaves an empty slot, and the library binding, loaded flag and
  // run-time counts all stay cleared.
  Clear();
  if (!record) return;
  TaskId = record->TaskId;
  // The plug-in's fields need not be terminated: never read past them.
  TaskIdStr = FixedText(record->TaskIdStr, sizeof record->TaskIdStr);
  TaskName = FixedText(record->TaskName, sizeof record->TaskName);
  w = record->w;
  // The slot's array sizes drive both copies, so the record's arrays must be at least as large.
  std::memcpy(TaskPartTrials, record->TaskPartTrials, sizeof TaskPartTrials);
  std::memcpy(TaskParam, record->TaskParam, sizeof TaskParam);
}

void CExpModelTask::SetVoiceKeyThreshold(uint8_t percent) {
  // Only the voice-key bits of TaskSSS are replaced: they are masked out and the shifted percent
  // is put in their place, keeping the other bits.
  w.TaskSSS = (w.TaskSSS & ~kSssVoiceKeyMask) | (static_cast<uint32_t>(percent) << kSssVoiceKeyShift);
}

void CExpModelTask::ApplyKeysMapping(int hand) const {
  // Without a library there is no host to set, so nothing changes.
  if (!library) return;
  ApplyButtonMapping(library->host, hand, (w.TaskFlags & kTaskFlagSwapKeys) != 0);
}

void CExpModelTask::ClearPartCounts() {
  std::fill(std::begin(partWordsA), std::end(partWordsA), 0u);
  std::fill(std::begin(trialCounts), std::end(trialCounts), 0u);
  std::fill(std::begin(partWordsB), std::end(partWordsB), 0u);
  // Part dates end null here, unlike the 0.0 value the constructor sets before calling Clear.
  for (QelDateTime& d : partDates) d = QelDateTime::Null();
}

void CExpModelTask::ClearAssessmentCounts() { std::fill(std::begin(assessmentCounts), std::end(assessmentCounts), 0u); }

// ---- parts and assessments -------------------------------------------------

int CExpModelTask::BoundPartCount() const {
  // The count comes from the plug-in: never beyond the 16 parts a slot holds.
  return library ? std::clamp<int>(library->partCount, 0, kMaxParts) : 0;
}

void CExpModelTask::ResetPart(bool allowSecond) {
  // The second part is chosen only when the caller allows it, the task's flag asks for it and the
  // library has at least two parts; otherwise the first. A new assessment of the chosen part then
  // becomes current.
  const bool second = allowSecond && (w.TaskFlags & kTaskFlagSecondPart) && BoundPartCount() > 1;
  currentPart = second ? 1 : 0;
  SelectNewAssessmentOfCurrentPart();
}

bool CExpModelTask::SelectPart(int n) {
  // n is 1-based: n 3 sets currentPart 2.
  if (n < 1 || n > BoundPartCount()) return false;
  currentPart = n - 1;
  return true;
}

bool CExpModelTask::NextPart() {
  const int next = currentPart + 1;
  // With 3 parts and currentPart 2, next is 3, so the move fails and the part is unchanged.
  if (next < 0 || next >= BoundPartCount()) return false;
  currentPart = next;
  return true;
}

bool CExpModelTask::PreviousPart() {
  const int previous = currentPart - 1;
  if (previous < 0 || previous >= BoundPartCount()) return false;
  currentPart = previous;
  return true;
}

bool CExpModelTask::StepPart(int direction, bool forceNew) {
  bool moved;
  // Direction -1 calls NextPart and 1 calls PreviousPart. Any other value, or a move past either
  // end, returns false with nothing changed.
  if (direction == -1) moved = NextPart();
  else if (direction == 1) moved = PreviousPart();
  else return false;
  if (!moved) return false;
  // With 2 stored assessments in the new part, a current 5 becomes 3; current 3 is kept unless
  // forceNew is set.
  if (forceNew || currentAssessment > GetCurrentPartAssessmentCount() + 1) {
    SelectNewAssessmentOfCurrentPart();
  }
  return true;
}

uint32_t CExpModelTask::GetPartTrialCount(int n) const {
  if (n < 1 || n > BoundPartCount()) return 0;
  return trialCounts[n - 1];
}

uint32_t CExpModelTask::GetCurrentPartTrialCount() const { return GetPartTrialCount(currentPart + 1); }

bool CExpModelTask::SelectNewAssessment(int n) {
  if (n < 1 || n > BoundPartCount()) return false;
  // The new assessment is one past those stored: 4 stored gives 5.
  currentAssessment = assessmentCounts[n - 1] + 1;
  return true;
}

bool CExpModelTask::SelectNewAssessmentOfCurrentPart() { return SelectNewAssessment(currentPart + 1); }

bool CExpModelTask::NextAssessment() {
  // Up to one past the stored assessments: a new one.
  if (currentAssessment > GetCurrentPartAssessmentCount()) return false;
  ++currentAssessment;
  return true;
}

bool CExpModelTask::PreviousAssessment() {
  // Assessment 1 is the lowest, so stepping back from it fails.
  if (currentAssessment <= 1) return false;
  --currentAssessment;
  return true;
}

bool CExpModelTask::StepAssessment(int direction) {
  if (direction == -1) return NextAssessment();
  if (direction == 1) return PreviousAssessment();
  return false;
}

uint32_t CExpModelTask::GetPartAssessmentCount(int n) const {
  if (n < 1 || n > BoundPartCount()) return 0;
  return assessmentCounts[n - 1];
}

uint32_t CExpModelTask::GetCurrentPartAssessmentCount() const { return GetPartAssessmentCount(currentPart + 1); }

// ---- virtual slots ---------------------------------------------------------

QelResModule CExpModelTask::UseLibraryResources() {
  // Returns null and leaves the global untouched when the slot has no library or no resources.
  // Otherwise the module that was current is returned so it can be put back.
  if (!library || !library->resources) return nullptr;
  const QelResModule previous = g_qelCurrentResourceModule;
  g_qelCurrentResourceModule = library->resources;
  return previous;
}

bool CExpModelTask::IsLibraryLoaded() const { return library && library->loaded; }

int CExpModelTask::GetLibraryTaskWord() const { return library ? static_cast<int>(library->seriesLength) : 0; }

int CExpModelTask::GetPartTableEntry(bool second, int n) const {
  // The range check also guards the library pointer: BoundPartCount is 0 when unbound, so no n
  // passes.
  if (n < 1 || n > BoundPartCount()) return 0;
  // The plug-in publishes one word per part, part 1 first.
  return second ? library->partWordsB[n - 1] : library->partWordsA[n - 1];
}

int CExpModelTask::GetThirdPartTableEntry(bool flag, int n) const {
  // A set flag or an out-of-range part gives -1 instead of an entry.
  if (flag || n < 1 || n > BoundPartCount()) return -1;
  return library->normTrialCounts[n - 1];
}

uint32_t CExpModelTask::GetPartTrials(int n) const {
  if (n < 1 || n > BoundPartCount()) return 0;
  return TaskPartTrials[n - 1];
}

uint32_t CExpModelTask::GetCurrentPartTrials() const {
  // Unlike GetPartTrials, only the slot's array bounds are checked, not the library's part count,
  // so this answers from the record even when no library is bound.
  if (currentPart < 0 || currentPart >= kMaxParts) return 0;
  return TaskPartTrials[currentPart];
}

// ---- library views ---------------------------------------------------------

const QelTaskDescription* CExpModelTask::GetTaskDescription() const {
  return library ? library->taskDescription : nullptr;
}

int CExpModelTask::GetCodeRowCount() const {
  const QelTaskDescription* d = GetTaskDescription();
  return d ? static_cast<int>(d->codeRowCount) : 0;
}

int CExpModelTask::FindCodeRow(int column, uint32_t value) const {
  return library ? library->FindCodeRow(column, value) : -1;
}

// texts[0] to texts[3] hold the task instruction, part instruction, parameters help and feedback
// text in that order.
std::string CExpModelTask::GetTaskInstruction() const { return library ? library->texts[0] : std::string(); }
std::string CExpModelTask::GetPartInstruction() const { return library ? library->texts[1] : std::string(); }
std::string CExpModelTask::GetParametersHelp() const { return library ? library->texts[2] : std::string(); }
std::string CExpModelTask::GetFeedbackText() const { return library ? library->texts[3] : std::string(); }

int CExpModelTask::GetVersionCount() const { return library ? library->versionCount : 0; }

std::string CExpModelTask::GetVersionName(int n) const {
  return library ? NameAt(library->versionNames, library->versionCount, n) : std::string();
}

int CExpModelTask::GetPartCount() const { return BoundPartCount(); }

std::string CExpModelTask::GetPartName(int n) const {
  // Names are bounded by the clamped part count, not by the library's own count.
  return library ? NameAt(library->partNames, BoundPartCount(), n) : std::string();
}

std::string CExpModelTask::GetCurrentPartName() const { return GetPartName(currentPart + 1); }

int CExpModelTask::GetScoreVariableCount() const {
  // The library's unsigned count is capped at INT32_MAX so it never turns negative as an int.
  return library ? static_cast<int>(std::min<uint32_t>(library->scoreVariableCount, INT32_MAX)) : 0;
}

const TaskVariableDef* CExpModelTask::GetScoreVariableTable() const {
  return library ? library->scoreVariables : nullptr;
}

const TaskVariableDef* CExpModelTask::GetScoreVariable(int i) const {
  const TaskVariableDef* table = GetScoreVariableTable();
  // A null table or an i outside 0..count-1 gives null, and the Name, Group, Label, Attr and
  // Format accessors then return their empty values.
  if (!table || i < 0 || i >= GetScoreVariableCount()) return nullptr;
  return &table[i];
}

std::string CExpModelTask::GetScoreVariableName(int i) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  return row ? TextOrEmpty(row->code) : std::string();
}

std::string CExpModelTask::GetScoreVariableGroup(int i) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  return row ? TextOrEmpty(row->group) : std::string();
}

std::string CExpModelTask::GetScoreVariableLabel(int i) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  return row ? TextOrEmpty(row->description) : std::string();
}

uint32_t CExpModelTask::GetScoreVariableAttr(int i) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  return row ? row->flags : 0;
}

std::string CExpModelTask::GetScoreVariableFormat(int i, bool forceTwoDecimals) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  if (!row) return std::string();
  const int type = row->VariableType();
  // Count, false-alarm and miss variables can be forced to two decimals. Other types, or no force,
  // use the row's own format text.
  if (forceTwoDecimals && (type == kVarTypeCount || type == kVarTypeFalseAlarm || type == kVarTypeMiss)) return "%.2f";
  return TextOrEmpty(row->format);
}

int CExpModelTask::GetScoreVariableCode(int i, bool withVariant) const {
  return GetVariableTypeCode(GetScoreVariable(i), withVariant);
}

int CExpModelTask::GetScoreVariableColumn(int i, bool allowVariant, bool excludeAlt) const {
  const TaskVariableDef* row = GetScoreVariable(i);
  return row ? row->GetColumn(allowVariant, excludeAlt) : 0;
}

bool CExpModelTask::GetVariableValue(int n, double* out, double value, double age, int kind, bool floor) const {
  // out holds kNoValue before any check, so it keeps that value when the library is missing,
  // unless the library writes its own.
  if (out) *out = kNoValue;
  if (!library || !out) return false;
  return library->GetVariableValue(n, out, value, age, kind, floor);
}

bool CExpModelTask::UsesSdFloor(int i) const { return library && library->UsesSdFloor(i); }

int CExpModelTask::GetZVariableCount() const {
  if (!library || !library->normVariables) return 0;
  // Without a norm table there are no Z variables, whatever count the library gives.
  return static_cast<int>(std::min<uint32_t>(library->normVariableCount, INT32_MAX));
}

const TaskNormVariable* CExpModelTask::FindZVariable(int i, int* position) const {
  if (position) *position = 0;
  // i is a score-variable index, and the Z table is searched in order for the first entry whose id
  // equals it. The position stays 0 when none matches.
  if (i < 0 || i >= GetScoreVariableCount()) return nullptr;
  const int count = GetZVariableCount();
  for (int k = 0; k < count; ++k) {
    const TaskNormVariable& entry = library->normVariables[k];
    if (entry.id == i) {
      if (position) *position = k;
      return &entry;
    }
  }
  return nullptr;
}

bool CExpModelTask::HasZScore(int i) const {
  const TaskNormVariable* e = FindZVariable(i);
  // A Z score exists when the entry has either a name or a getter.
  return e && (e->name || e->getter);
}

bool CExpModelTask::HasZName(int i) const {
  const TaskNormVariable* e = FindZVariable(i);
  return e && e->name;
}

bool CExpModelTask::IsZVariableFlagged(int i) const {
  const TaskNormVariable* e = FindZVariable(i);
  return e && (e->flags & kNormSummary);
}

int CExpModelTask::GetZSourceIndex(int i) const {
  const TaskNormVariable* e = FindZVariable(i);
  return e ? e->source : 0;
}

// Counts read 0 without a caption table, while the name getters return whatever pointer the
// library holds.
int CExpModelTask::GetScoreItemCount() const { return library && library->captions ? library->captionCount : 0; }
const char* const* CExpModelTask::GetScoreItemNames() const { return library ? library->captions : nullptr; }
int CExpModelTask::GetScoreItemCount2() const { return library && library->captions2 ? library->captionCount2 : 0; }
const char* const* CExpModelTask::GetScoreItemNames2() const { return library ? library->captions2 : nullptr; }

IQelTaskPage* CExpModelTask::GetPluginObject() const { return library ? library->page : nullptr; }

uint32_t CExpModelTask::GetSecondListCount() const { return library ? library->secondListCount : 0; }

std::string CExpModelTask::GetTrialListText() const { return library ? library->runText : std::string(); }

std::string CExpModelTask::GetResponseCodeText(uint32_t code, bool common) const {
  // Codes 0 to 8 take the common names when common is set. Other codes use the library's names,
  // and plain number text is used only when no library is bound.
  if (common && code < 9) return GetResponseCodeName(code);
  if (library) return library->GetCodeName(code);
  return std::to_string(code);
}

// ---- plug-in commands ------------------------------------------------------

bool CExpModelTask::Send(uint32_t command, intptr_t a, intptr_t b, intptr_t c) const {
  if (!library) return false;
  // A plug-in may write a result even where none is asked for: give it room.
  int32_t scratch = 0;
  return library->CallTaskEntry(command, a, b, c, &scratch);
}

int32_t CExpModelTask::Ask(uint32_t command, intptr_t a, intptr_t b, intptr_t c) const {
  if (!library) return 0;
  int32_t result = 0;
  // A failed call returns 0 even if the plug-in wrote a result.
  return library->CallTaskEntry(command, a, b, c, &result) ? result : 0;
}

// Pointers travel to the plug-in as intptr_t command arguments.
static intptr_t Arg(const void* p) { return reinterpret_cast<intptr_t>(p); }

bool CExpModelTask::PrepareRun(ITaskRunData* runData) {
  // The slot is passed through its IExpModelTask base, together with the run data.
  return Send(kCmdSetupRun, Arg(static_cast<IExpModelTask*>(this)), Arg(runData));
}
bool CExpModelTask::RunSignals(ITaskRunData* runData) { return Send(kCmdDemonstrate, Arg(runData)); }
bool CExpModelTask::RunWholeTask(ITaskRunData* runData) { return Send(kCmdRunSelfTimed, Arg(runData)); }
bool CExpModelTask::StartPart(ITaskRunData* runData) { return Send(kCmdBeginRun, Arg(runData)); }
bool CExpModelTask::EndPart() { return Send(kCmdEndRun); }
bool CExpModelTask::ShowWarning() { return Send(kCmdShowWarning); }
bool CExpModelTask::ShowFeedback() { return Send(kCmdFeedbackOn); }
bool CExpModelTask::HideFeedback() { return Send(kCmdFeedbackOff); }

bool CExpModelTask::PreparePreview(IDDDisplay* display, int flag) {
  // Any positive flag is sent as 1, and zero or a negative flag as 0.
  return Send(kCmdPrepareScreen, Arg(display), flag > 0 ? 1 : 0);
}

bool CExpModelTask::DrawPreview(intptr_t a, intptr_t b, intptr_t c) { return Send(kCmdDrawToSurface, a, b, c); }
bool CExpModelTask::ShowSignal(intptr_t a, intptr_t b, intptr_t c) { return Send(kCmdShowSignal, a, b, c); }
bool CExpModelTask::HideSignal(int32_t code) { return Send(kCmdHideSignal, code); }
int32_t CExpModelTask::OnBreak() { return Ask(kCmdBreakBegin); }
int32_t CExpModelTask::GetResumeDelay() { return Ask(kCmdBreakEnd); }

int32_t CExpModelTask::GetStartDelay() {
  if (!library) return kDefaultStartDelay;
  int32_t delay = kDefaultStartDelay;
  // The plug-in starts from the preset 500 in its result. A plug-in answering false yields 0, not
  // 500.
  return library->CallTaskEntry(kCmdWarningInterval, 0, 0, 0, &delay) ? delay : 0;
}

int32_t CExpModelTask::PollResponse() { return Ask(kCmdGetResponse); }
int32_t CExpModelTask::IsTrialEnded() { return Ask(kCmdIsTrialEnded); }
int32_t CExpModelTask::OnResponse(intptr_t a, intptr_t b) { return Ask(kCmdOnResponse, a, b); }
int32_t CExpModelTask::OnResponseTimeout() { return Ask(kCmdOnNoResponse); }
int32_t CExpModelTask::OnResponseRelease() { return Ask(kCmdOnResponseRelease); }
int32_t CExpModelTask::GetExtraResponseCount() { return Ask(kCmdExtraResponseCount); }
// Sends the trial code and reports only whether the plug-in answered true.
bool CExpModelTask::IsTargetTrial(const char* trialCode) { return Send(kCmdSetTrial, Arg(trialCode)); }
int32_t CExpModelTask::GetExpectedResponse(const char* trialCode) { return Ask(kCmdCorrectResponse, Arg(trialCode)); }

}  // namespace qel
