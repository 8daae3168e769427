/*
 * Keeps an experiment model's fixed array of task slots; the header's task count decides how many
 * slots are in use. A current index serves selection, search and key mapping. Loaded and modified
 * flags live on the model and on each task. The setters can push the model's value to every used
 * task, and IsModified reports a change at either level.
 */
#include "core/model/ExpModel.h"

namespace qel {

CExpModel::CExpModel() { Reset(); }

void CExpModel::Reset() {
  m_name.clear();
  m_currentIndex = 0;
  m_loaded = 0;
  m_modified = 0;
  m_error = 0;
  m_header.Reset();
  // Clears every slot, not only the counted ones, so a later AddTask never finds stale data in a
  // slot.
  for (CExpModelTask& t : m_tasks) t.Clear();
}

CModelHeader* CExpModel::GetHeader() { return &m_header; }

CExpModelTask* CExpModel::GetTask(int i) {
  if (i < 0 || i >= GetTaskCount()) return nullptr;
  return &m_tasks[i];
}

const CExpModelTask* CExpModel::GetTask(int i) const {
  if (i < 0 || i >= GetTaskCount()) return nullptr;
  return &m_tasks[i];
}

CExpModelTask* CExpModel::SelectTask(int i) {
  CExpModelTask* task = GetTask(i);
  if (task) m_currentIndex = i;
  return task;
}

CExpModelTask* CExpModel::GetCurrentTask() { return GetTask(m_currentIndex); }

int CExpModel::GetCurrentTaskIndex() const {
  // Gives -1 when the index is out of range, as after a failed FindTaskByCode, which leaves it at
  // the count.
  return m_currentIndex >= 0 && m_currentIndex < GetTaskCount() ? m_currentIndex : -1;
}

CExpModelTask* CExpModel::FindTaskByCode(const char* code) {
  if (!code) return nullptr;
  for (m_currentIndex = 0; m_currentIndex < GetTaskCount(); ++m_currentIndex) {
    if (m_tasks[m_currentIndex].TaskIdStr == code) return &m_tasks[m_currentIndex];
  }
  return nullptr;
}

int CExpModel::AddTask(const CExpModelTask& task) {
  const int count = GetTaskCount();
  // A full model (count at kMaxModelTasks) returns -1 and changes no slot, count or flag.
  if (count < 0 || count >= kMaxModelTasks) return -1;
  m_tasks[count] = task;
  // A task's loaded flag mirrors the model's: a task added to a loaded
  // model can be edited as the model's others can.
  m_tasks[count].loaded = m_loaded;
  m_header.m_taskCount = static_cast<uint32_t>(count + 1);
  // The count is raised first, so marking all tasks modified includes the new one.
  SetModified(true, true);
  return count;
}

void CExpModel::ApplyKeysMapping(int hand) {
  if (CExpModelTask* task = GetCurrentTask()) task->ApplyKeysMapping(hand);
}

void CExpModel::ClearAssessmentCounts() {
  for (CExpModelTask& t : m_tasks) t.ClearAssessmentCounts();
}

void CExpModel::SelectNewAssessments() {
  for (int i = 0; i < GetTaskCount(); ++i) m_tasks[i].SelectNewAssessmentOfCurrentPart();
}

bool CExpModel::IsModified() const {
  if (m_modified) return true;
  for (int i = 0; i < GetTaskCount(); ++i) {
    if (m_tasks[i].modified) return true;
  }
  return false;
}

void CExpModel::SetModified(bool flag, bool allTasks) {
  m_modified = flag ? 1 : 0;
  if (!allTasks) return;
  for (int i = 0; i < GetTaskCount(); ++i) m_tasks[i].modified = m_modified;
}

void CExpModel::SetLoaded(bool flag, bool allTasks) {
  m_loaded = flag ? 1 : 0;
  if (!allTasks) return;
  for (int i = 0; i < GetTaskCount(); ++i) m_tasks[i].loaded = m_loaded;
}

}  // namespace qel
