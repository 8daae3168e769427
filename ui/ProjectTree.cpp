/*
 * Mirrors the open project cache as a tree of CProjectTreeNode under a root. Under the root sit
 * the groups Users (only in CFR mode), TesteeCodes, Testees, Models and Scores. Build makes nodes
 * from the cache, UpdateLabels gives them their bracketed texts, and InsertItem and ShowItem then
 * pass them to the IProjectTreeItems control, so nodes are built and labelled before their items
 * exist. Nodes under the Scores group carry m_scoresBranch, which AddChild copies to each child.
 * There, a testee's models are built only when the testee expands (EnsureBuilt). CProjectTree owns
 * the root: it rebuilds the groups picked by a mask, relabels them, and opens nodes one level at a
 * time to select one.
 */
#include "ui/ProjectTree.h"

#include <strings.h>

#include <algorithm>

#include "core/text/DateTimeText.h"
#include "core/text/ImageIndex.h"
#include "project/ProjectData.h"
#include "project/TesteeFilter.h"
#include "ui/IconIndex.h"

namespace qel {

namespace {

constexpr const char* kTesteeModified = "Testee modified";
constexpr const char* kRebuildScores = "Maybe some scores must be rebuilt";
constexpr const char* kTaskNotAvailable = "<TASK NOT AVAILABLE>";
constexpr const char* kUndefined = "<<Undefined>>";
constexpr const char* kCfrSuffix = " (21CFR part11)";
// The groups under the root.
constexpr const char* kUsersGroupName = "Users";
constexpr const char* kCodesGroupName = "TesteeCodes";
constexpr const char* kTesteesGroupName = "Testees";
constexpr const char* kModelsGroupName = "Models";
constexpr const char* kScoresGroupName = "Scores";

// Case-insensitive, and an empty name never matches, so searching for "" finds nothing.
bool SameName(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The score-set numbers of a testee's model entry (every one when model is
// null), of one task (every one when code is null).
// The number of those score sets.
int ScoreCount(const CTesteeData* testee, const char* model, const char* code) {
  // An empty CScoreRowLists asks for no numbers; only the returned count is used. A null testee
  // counts 0.
  return testee ? testee->GetScoreRows(model, code, CScoreRowLists()) : 0;
}

std::vector<uint32_t> ScoreNumbers(const CTesteeData* testee, const char* model, const char* code) {
  std::vector<uint32_t> numbers;
  if (!testee) return numbers;
  CScoreRowLists lists;
  // GetScoreRows fills the vector through this pointer.
  lists.numbers = &numbers;
  testee->GetScoreRows(model, code, lists);
  return numbers;
}

int CountOf(const std::vector<uint32_t>& numbers) { return static_cast<int>(numbers.size()); }

}  // namespace

// Depends on the loaded content, unlike m_context->cfrMode, which the context sets.
bool CProjectTreeContext::CfrProject() const { return cache && cache->IsCfrContent(); }

bool OperatorMayAct(bool loggedIn, bool cfrMode, bool runInProgress) {
  // True only when no run is in progress and the operator is logged in or CFR mode is off; a
  // logged-out operator in CFR mode gets false.
  return (loggedIn || !cfrMode) && !runInProgress;
}

// ---- nodes -----------------------------------------------------------------------------------

CProjectTreeNode::~CProjectTreeNode() = default;

// Drops m_item without deleting the control's item, so callers clear first, as BuildRoot does with
// Clear(true).
void CProjectTreeNode::Init(const CProjectTreeContext* context, int kind, const char* name, const char* label) {
  m_context = context;
  m_kind = kind;
  m_name = name ? name : "";
  m_label = label ? label : "";
  m_item = nullptr;
  m_data = 0;
  m_scoresBranch = m_expanded = m_warning = m_changed = m_pendingBuild = false;
  m_testeeIndex = -1;
  m_parent = nullptr;
  m_insertedChildren = 0;
  m_children.clear();
}

CProjectTreeNode* CProjectTreeNode::AddChild(int kind, const std::string& name, const std::string& label,
                                             uint32_t data) {
  // The parent owns the child through m_children; the returned pointer stays valid until that
  // child is cleared.
  auto child = std::make_unique<CProjectTreeNode>();
  child->Init(m_context, kind, name.c_str(), label.c_str());
  child->m_data = data;
  // Children inherit the scores-branch flag, so every node under the Scores group labels and
  // builds as a score node.
  child->m_scoresBranch = m_scoresBranch;
  child->m_parent = this;
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

CProjectTreeNode* CProjectTreeNode::FindOrAddChild(int kind, const std::string& name) {
  // FindKind searches this node and all its descendants, and returns this node itself when its
  // kind matches.
  CProjectTreeNode* found = FindKind(kind);
  return found ? found : AddChild(kind, name, std::string(), 0);
}

// Builds a group only when no node of its kind exists, so calling Build(kRoot) again adds no
// duplicate groups.
int CProjectTreeNode::AddGroup(int kind) { return FindKind(kind) ? 0 : Build(kind); }

// Returns how many nodes it created. A group case counts the group as 1 only when it is new, then
// adds the count of the children it builds into the group.
int CProjectTreeNode::Build(int kind, int testeeIndex, int modelIndex) {
  CProjectData* cache = Cache();
  if (!cache) return 0;
  int made = 0;
  switch (kind) {
    case kRoot:
      // The Users group is added only in CFR mode.
      if (m_context->cfrMode) made += AddGroup(kUsersGroup);
      for (int group : {kCodesGroup, kTesteesGroup, kModelsGroup, kScoresGroup}) made += AddGroup(group);
      break;
    case kUsersGroup: {
      if (!m_context->cfrMode) break;
      const bool isNew = !FindKind(kUsersGroup);
      CProjectTreeNode* group = FindOrAddChild(kUsersGroup, kUsersGroupName);
      made += (isNew ? 1 : 0) + group->Build(kUser);
      break;
    }
    case kUser:
      for (const CUserRecord& user : cache->GetUsers()) {
        AddChild(kUser, user.m_id, std::string(), 0);
        ++made;
      }
      break;
    case kCodesGroup: {
      // isNew must be read before FindOrAddChild creates the group. When Rebuild calls Build on
      // the group node itself, FindKind returns that node, so its own children are built anew (the
      // same holds for the other groups).
      const bool isNew = !FindKind(kCodesGroup);
      CProjectTreeNode* group = FindOrAddChild(kCodesGroup, kCodesGroupName);
      made += (isNew ? 1 : 0) + group->Build(kCode);
      break;
    }
    case kCode:
      for (int i = 0; i < cache->GetTesteeCodeCount(); ++i) {
        AddChild(kCode, cache->GetTesteeCode(i), std::string(), 0);
        ++made;
      }
      break;
    case kTesteesGroup: {
      const bool isNew = !FindKind(kTesteesGroup);
      CProjectTreeNode* group = FindOrAddChild(kTesteesGroup, kTesteesGroupName);
      made += (isNew ? 1 : 0) + group->Build(kTestee);
      break;
    }
    case kTestee:
      for (int i = 0; i < cache->GetTesteeCount(); ++i) {
        const CTesteeData* testee = cache->GetTestee(i);
        // Only testees marked selected in the cache appear.
        if (!testee || !testee->IsSelected()) continue;
        // In the scores branch, a testee with no score set is left out.
        if (m_scoresBranch && ScoreCount(testee, nullptr, nullptr) < 1) continue;
        CProjectTreeNode* node = AddChild(kTestee, testee->GetTestee(), std::string(), 0);
        ++made;
        if (m_scoresBranch) {
          // Models under a score testee wait for EnsureBuilt, which needs the testee's cache index
          // stored here.
          node->m_pendingBuild = true;
          node->m_testeeIndex = i;
        }
      }
      break;
    case kModelsGroup: {
      const bool isNew = !FindKind(kModelsGroup);
      CProjectTreeNode* group = FindOrAddChild(kModelsGroup, kModelsGroupName);
      made += (isNew ? 1 : 0) + group->Build(kModel);
      break;
    }
    case kModel: {
      // A negative testeeIndex gives no testee; in the scores branch ScoreCount is then 0 and
      // every model is skipped.
      const CTesteeData* testee = testeeIndex >= 0 ? cache->GetTestee(testeeIndex) : nullptr;
      for (int m = 0; m < cache->GetModelCount(); ++m) {
        const CModelData* model = cache->GetModel(m);
        if (!model) continue;
        if (m_scoresBranch && ScoreCount(testee, model->GetName().c_str(), nullptr) < 1) continue;
        CProjectTreeNode* node = AddChild(kModel, model->GetName(), std::string(), 0);
        ++made;
        // Each model's tasks are built at once, with the model's cache index m.
        made += node->Build(kTask, testeeIndex, m);
      }
      break;
    }
    case kTask: {
      const CModelData* model = cache->GetModel(modelIndex);
      const CTesteeData* testee = testeeIndex >= 0 ? cache->GetTestee(testeeIndex) : nullptr;
      if (!model) break;
      for (int j = 0; j < model->GetTaskCount(); ++j) {
        const CModelTaskData* task = model->GetTask(j);
        if (!task) continue;
        const std::vector<uint32_t> numbers =
            testee ? ScoreNumbers(testee, model->GetName().c_str(), task->GetTaskIdStr().c_str())
                   : std::vector<uint32_t>();
        // In the scores branch a task is kept only when the testee has score sets for it.
        if (m_scoresBranch && numbers.empty()) continue;
        // m_data holds the task id, from which GetImage picks the task's icon.
        CProjectTreeNode* node = AddChild(kTask, task->GetTaskIdStr(), std::string(), task->GetTaskId());
        ++made;
        if (!m_scoresBranch) continue;
        for (uint32_t number : numbers) {
          // A score-set node is named by the decimal number, which SelectScoreSet looks up with
          // the same std::to_string text; m_data keeps the number.
          node->AddChild(kScoreSet, std::to_string(number), std::string(), number);
          ++made;
        }
      }
      break;
    }
    case kScoresGroup: {
      const bool isNew = !FindKind(kScoresGroup);
      CProjectTreeNode* group = FindOrAddChild(kScoresGroup, kScoresGroupName);
      // Set before the testees are built, so AddChild passes the flag down to them.
      group->m_scoresBranch = true;
      made += (isNew ? 1 : 0) + group->Build(kTestee);
      break;
    }
    default:
      break;
  }
  return made;
}

int CProjectTreeNode::GetImage() const {
  switch (m_kind) {
    case kRoot:
      return kIconProject;
    case kUsersGroup:
      return kIconUsersGroup;
    case kUser:
      return kIconUser;
    case kCodesGroup:
      return kIconTesteeCodesGroup;
    case kCode:
      return kIconTesteeCode;
    case kTesteesGroup:
      return kIconTesteesGroup;
    case kTestee:
      // An outdated score outranks a change: warning, then changed, then the plain icon.
      return m_warning ? kIconTesteeOutdated : m_changed ? kIconTesteeChanged : kIconTestee;
    case kModelsGroup:
      return kIconModelsGroup;
    case kModel:
      return kIconModel;
    case kTask:
      return GetImageIndex(static_cast<int>(m_data));
    case kScoresGroup:
      return kIconScoresGroup;
    case kScoreSet:
      return m_warning ? kIconScoreOutdated : m_changed ? kIconScoreChanged : kIconScore;
    // Unknown kinds give -1.
    default:
      return -1;
  }
}

int CProjectTreeNode::EnsureBuilt() {
  // Runs once per pending node; the flag is cleared before building.
  if (!m_pendingBuild) return 0;
  m_pendingBuild = false;
  const int made = Build(kModel, m_testeeIndex);
  // The new nodes get their labels (and their parent its children indicator).
  UpdateLabels(m_name.c_str());
  return made;
}

// The name, followed by the label after one space when there is a label.
std::string CProjectTreeNode::GetText() const { return m_label.empty() ? m_name : m_name + " " + m_label; }

bool CProjectTreeNode::InsertItem() {
  IProjectTreeItems* items = Items();
  if (!m_item && items) {
    void* parentItem = m_parent ? m_parent->m_item : nullptr;
    if (m_parent && !parentItem) return false;  // the parent shows no item yet
    m_item = items->InsertItem(parentItem, m_kind == kUsersGroup, GetText(), GetImage(),
                               !m_children.empty() || m_pendingBuild);
    // The parent's m_insertedChildren lets OnExpanding tell whether some children still lack
    // items.
    if (m_item && m_parent) ++m_parent->m_insertedChildren;
  }
  return m_item != nullptr;
}

void CProjectTreeNode::ShowItem() {
  if (m_item && Items()) Items()->SetItem(m_item, GetText(), GetImage(), !m_children.empty() || m_pendingBuild);
}

// Returns only the items newly inserted by this call; children that already had an item are not
// counted again.
int CProjectTreeNode::InsertChildren(bool recursive) {
  int inserted = 0;
  for (auto& child : m_children) {
    const bool had = child->m_item != nullptr;
    if (child->InsertItem() && !had) ++inserted;
    if (recursive && !child->m_children.empty()) inserted += child->InsertChildren(true);
  }
  return inserted;
}

void CProjectTreeNode::Expand(bool expand) {
  if (m_item && Items()) Items()->Expand(m_item, expand);
}

bool CProjectTreeNode::IsExpanded() const { return m_item && Items() && Items()->IsExpanded(m_item); }

void CProjectTreeNode::SetCountLabel(bool onlyWhenAny) {
  // With 3 children this gives "[3]"; with none and onlyWhenAny set, the label is empty.
  m_label = onlyWhenAny && m_children.empty() ? std::string() : "[" + std::to_string(m_children.size()) + "]";
}

// With deleteItem the node's own item goes too, and the parent's count of inserted children drops
// by one.
void CProjectTreeNode::Clear(bool deleteItem) {
  IProjectTreeItems* items = Items();
  // The children's items go with them, so a rebuild never shows stale items.
  if (items && m_item) items->DeleteChildren(m_item);
  else if (items)
    for (auto& child : m_children)
      if (child->m_item) items->DeleteItem(child->m_item);
  m_children.clear();
  m_pendingBuild = false;
  m_insertedChildren = 0;
  if (deleteItem && m_item) {
    if (items) items->DeleteItem(m_item);
    if (m_parent && m_parent->m_insertedChildren > 0) --m_parent->m_insertedChildren;
    m_item = nullptr;
  }
}

// Builds this node's children from the cache, using its own kind.
void CProjectTreeNode::Rebuild(bool insertItems, bool recursive) {
  Build(m_kind);
  // Labels first: items are made with their final texts (the control
  // measures an item again at every change of its text).
  UpdateLabels();
  if (insertItems && InsertItem()) {
    InsertChildren(recursive);
    // Reapplies the stored expanded state after the items are inserted.
    Expand(m_expanded);
  }
}

// Clears the node's children but keeps its item, so the rebuilt children are inserted under the
// same place.
void CProjectTreeNode::RebuildKind(int kind, bool insertItems, bool recursive) {
  CProjectTreeNode* node = FindKind(kind);
  if (!node) return;
  node->Clear(false);
  node->Rebuild(insertItems, recursive);
}

// ---- labels ------------------------------------------------------------------------------------

int CProjectTreeNode::UpdateLabels(const char* testee, const char* model, const char* task) {
  // Returns 1 for this node plus the counts of relabelled descendants; 0 without a cache.
  CProjectData* cache = Cache();
  if (!cache) return 0;
  int updated = 1;
  switch (m_kind) {
    case kRoot:
      for (auto& child : m_children)
        if (child->m_kind != kUsersGroup || m_context->cfrMode) updated += child->UpdateLabels();
      break;
    case kUsersGroup:
      if (!m_context->cfrMode) break;
      for (auto& child : m_children) updated += child->UpdateLabels();
      SetCountLabel(true);
      break;
    case kUser:
      if (!m_context->cfrMode) break;
      m_label = "[REGISTERED:" + FormatDateDots(cache->GetUserRegistered(m_name.c_str())) + ", " +
                cache->GetUserFirstName(m_name.c_str()) + ", " + cache->GetUserSurname(m_name.c_str()) + "]";
      break;
    case kCodesGroup:
    case kModelsGroup:
    case kTesteesGroup:
      for (auto& child : m_children) {
        // A testee name limits relabelling to that child of the Testees group only.
        if (m_kind == kTesteesGroup && testee && child->m_name != testee) continue;
        updated += child->UpdateLabels();
      }
      SetCountLabel(true);
      break;
    case kCode:
      break;
    case kTestee:
      LabelTestee(testee);
      for (auto& child : m_children)
        if (m_scoresBranch) updated += child->UpdateLabels(m_name.c_str(), child->m_name.c_str());
      break;
    case kModel:
      // Tasks are labelled before their model, passing down the testee and this model's name.
      for (auto& child : m_children) updated += child->UpdateLabels(testee, m_name.c_str(), child->m_name.c_str());
      LabelModel(testee);
      break;
    case kTask:
      // A task labels only when a model name comes down from its model node.
      if (!model) break;
      for (auto& child : m_children) updated += child->UpdateLabels(testee, model, m_name.c_str());
      LabelTask(testee, model);
      break;
    case kScoresGroup:
      // Each testee under the Scores group gets its own name as the testee argument.
      for (auto& child : m_children) updated += child->UpdateLabels(child->m_name.c_str());
      LabelScoresGroup();
      break;
    case kScoreSet:
      // A score set needs the full testee, model and task path from its ancestors.
      if (!testee || !model || !task) break;
      LabelScoreSet(testee, model, task);
      break;
    default:
      break;
  }
  // Pushes the new text to the control; testee and model nodes also get their stored expanded
  // state back.
  ShowItem();
  if (m_kind == kTestee || m_kind == kModel) Expand(m_expanded);
  return updated;
}

void CProjectTreeNode::LabelTestee(const char*) {
  const CProjectData* cache = Cache();
  const CTesteeData* testee = cache->FindTestee(m_name.c_str());
  // Outdated scores set the warning (the outdated icon and the rebuild text); changes alone set
  // only the changed icon.
  m_warning = cache->GetOutdatedScoreCount(m_name.c_str()) > 0;
  m_changed = cache->GetTesteeChangeCount(m_name.c_str()) > 0;
  std::string text;
  if (testee) text = testee->GetTesteeCode() + ", " + testee->GetFirstName() + " " + testee->GetSurname();
  if (m_context->CfrProject() && testee) {
    // In a CFR project the scores branch shows the testee's description as USER, the testees
    // branch shows its date.
    text += m_scoresBranch ? ", USER:" + testee->GetDescription() : ", DATE:" + FormatDateTimeLocale(testee->GetDate());
  }
  // With a warning this gives "[code, first last] Testee modified, Maybe some scores must be
  // rebuilt!"; without one, just the bracket.
  m_label = m_warning ? "[" + text + "] " + kTesteeModified + ", " + kRebuildScores + "!" : "[" + text + "]";
}

void CProjectTreeNode::LabelModel(const char* testee) {
  const CProjectData* cache = Cache();
  const CModelData* model = cache->FindModel(m_name.c_str());
  const int tasks = model ? model->GetTaskCount() : 0;
  if (m_scoresBranch) {
    const int scores = CountOf(ScoreNumbers(testee ? cache->FindTestee(testee) : nullptr, m_name.c_str(), nullptr));
    // For example, 4 tasks and 5 score sets give "[TASKS:4, SCORES:5]".
    m_label = "[TASKS:" + std::to_string(tasks) + ", SCORES:" + std::to_string(scores) + "]";
    return;
  }
  // Under the Models group a model follows its parent's expanded state.
  if (m_parent) m_expanded = m_parent->m_expanded;
  const std::string user = m_context->CfrProject() && model ? ", USER:" + model->GetUser() : std::string();
  const uint32_t missing = model ? model->GetUnavailableTaskCount() : 0;
  // For example, 4 tasks with 1 unavailable give "[TASKS:4, TASKS NOT AVAILABLE:1]", plus a USER
  // part in a CFR project.
  m_label = "[TASKS:" + std::to_string(tasks) + user +
            (missing > 0 ? ", TASKS NOT AVAILABLE:" + std::to_string(missing) : std::string()) + "]";
}

void CProjectTreeNode::LabelTask(const char* testee, const char* model) {
  const CProjectData* cache = Cache();
  const std::string name = cache->GetModelTaskName(model, m_name.c_str());
  if (m_scoresBranch) {
    const int scores = testee ? CountOf(ScoreNumbers(cache->FindTestee(testee), model, m_name.c_str())) : 0;
    m_label = "[" + name + ", SCORES:" + std::to_string(scores) + "]";
    return;
  }
  m_label =
      cache->IsModelTaskAvailable(model, m_name.c_str()) ? "[" + name + "]" : "[" + name + "] " + kTaskNotAvailable;
}

void CProjectTreeNode::LabelScoresGroup() {
  uint32_t total = 0;
  // Returns the number of testees and writes the score total through the pointer.
  const int testees = Cache()->CountSelectedTesteesWithAssessments(&total);
  // When both counts are 0, the previous label is left as it was.
  if (testees > 0 || total > 0)
    m_label = "[TESTEES:" + std::to_string(testees) + ", SCORES:" + std::to_string(total) + "]";
}

void CProjectTreeNode::LabelScoreSet(const char* testee, const char* model, const char* task) {
  const CProjectData* cache = Cache();
  // m_data is the score-set number given to the cache.
  m_warning = cache->IsScoreOutdated(testee, model, task, m_data);
  m_changed = cache->GetScoreChangeCount(testee, model, task, m_data) > 0;
  QelDateTime tested, saved;
  std::string user;
  const CTesteeData* data = cache->FindTestee(testee);
  // An unknown testee leaves the tested date and the user at their initial values.
  if (data) data->GetScoreInfo(model, task, m_data, &tested, &user, &saved);
  const std::string by = m_context->CfrProject() ? ", BY:" + user : std::string();
  m_label = "[TESTED:" + FormatDateTimeLocale(tested) + by + "]" +
            (m_warning ? std::string(" ") + kTesteeModified + "!" : "");
}

// ---- look-ups ---------------------------------------------------------------------------------------

CProjectTreeNode* CProjectTreeNode::FindKind(int kind) {
  // Depth-first and this node first, so the first match in child order is returned.
  if (m_kind == kind) return this;
  for (auto& child : m_children)
    if (CProjectTreeNode* found = child->FindKind(kind)) return found;
  return nullptr;
}

CProjectTreeNode* CProjectTreeNode::GetChild(int i) const {
  // An index out of range gives null.
  return i >= 0 && i < GetChildCount() ? m_children[static_cast<size_t>(i)].get() : nullptr;
}

CProjectTreeNode* CProjectTreeNode::FindByItem(void* item, bool leafOnly) {
  if (!item) return nullptr;
  // In a leaf-only search, a matching item on a node with children gives null.
  if (m_item == item) return leafOnly && !m_children.empty() ? nullptr : this;
  for (auto& child : m_children)
    if (CProjectTreeNode* found = child->FindByItem(item, leafOnly)) return found;
  return nullptr;
}

namespace {

// Depth-first, this node first; a matching node with children ends a leaf-only search.
CProjectTreeNode* FindNamed(CProjectTreeNode* node, const std::string& name, bool leafOnly, bool* ended) {
  if (SameName(node->m_name, name)) {
    if (!leafOnly || node->m_children.empty()) return node;
    *ended = true;
    return nullptr;
  }
  for (auto& child : node->m_children) {
    CProjectTreeNode* found = FindNamed(child.get(), name, leafOnly, ended);
    // Once a non-leaf match has ended the search, every level returns at once.
    if (found || *ended) return found;
  }
  return nullptr;
}

}  // namespace

CProjectTreeNode* CProjectTreeNode::FindByName(const std::string& name, bool leafOnly) {
  bool ended = false;
  return FindNamed(this, name, leafOnly, &ended);
}

// Looks only at direct children; with leafOnly set, children with children are skipped.
CProjectTreeNode* CProjectTreeNode::FindChildByName(const std::string& name, bool leafOnly) const {
  for (const auto& child : m_children) {
    if (leafOnly && !child->m_children.empty()) continue;
    if (SameName(child->m_name, name)) return child.get();
  }
  return nullptr;
}

int CProjectTreeNode::GetItemInfo(void* item, bool leafOnly, ItemInfo* info) {
  *info = ItemInfo();
  CProjectTreeNode* node = FindByItem(item, leafOnly);
  // Returns kNone when no node, or no leaf under leafOnly, has the item; otherwise the node's
  // kind.
  if (!node) return kNone;
  switch (node->m_kind) {
    case kUser:
      info->user = node->m_name;
      break;
    case kCode:
      // A testee-code node reports its code in the testee field.
      info->testee = node->m_name;
      break;
    case kTestee:
      info->testee = node->m_name;
      break;
    case kModel:
      info->model = node->m_name;
      break;
    case kTask:
      info->task = node->m_name;
      if (node->m_parent) info->model = node->m_parent->m_name;
      break;
    case kScoreSet: {
      // A score set sits under task, model and testee nodes, so the path is read from three
      // parents up.
      const CProjectTreeNode* task = node->m_parent;
      const CProjectTreeNode* model = task ? task->m_parent : nullptr;
      const CProjectTreeNode* testee = model ? model->m_parent : nullptr;
      if (task) info->task = task->m_name;
      if (model) info->model = model->m_name;
      if (testee) info->testee = testee->m_name;
      info->number = node->m_data;
      break;
    }
    default:
      break;
  }
  return node->m_kind;
}

// ---- the whole tree ------------------------------------------------------------------------------------

std::string CProjectTree::RootLabel(const std::string& path, bool cfrProject) {
  // An empty path shows "<<Undefined>>"; a CFR project adds the 21CFR suffix.
  if (path.empty()) return kUndefined;
  return cfrProject ? path + kCfrSuffix : path;
}

std::vector<std::string> CProjectTree::CountedGroupTexts(int digits) {
  // Digits below 1 count as 1, so digits 3 gives "Users [000]" and the like for four groups
  // (Scores is not among them).
  const std::string count = "[" + std::string(static_cast<size_t>(std::max(digits, 1)), '0') + "]";
  std::vector<std::string> texts;
  for (const char* group : {kUsersGroupName, kCodesGroupName, kTesteesGroupName, kModelsGroupName})
    texts.push_back(std::string(group) + " " + count);
  return texts;
}

void CProjectTree::BuildRoot(const std::string& path) {
  // The old tree and every control item are removed before the root is set up again.
  m_root.Clear(true);
  if (m_context.items) m_context.items->DeleteAllItems();
  m_root.Init(&m_context, CProjectTreeNode::kRoot, "Project",
              RootLabel(m_context.cache ? path : std::string(), m_context.CfrProject()).c_str());
  m_root.m_expanded = true;
  // Not recursive: only the groups get items now, and their children get items when they expand.
  m_root.Rebuild(true, false);
}

// Returns true when the testee step found outdated scores.
bool CProjectTree::Refresh(uint32_t mask, const CTesteeFilter* filter, const std::string& path) {
  if (!IsOpen()) return false;
  CProjectData* cache = m_context.cache;
  m_root.m_label = RootLabel(path, m_context.CfrProject());
  m_root.ShowItem();
  if (mask & kTreeUsers) {
    CProjectTreeNode* users = m_root.FindKind(CProjectTreeNode::kUsersGroup);
    // The Users group is created when a CFR project lacks it, rebuilt when one has it, emptied and
    // relabelled in CFR mode without a CFR project, and otherwise removed from the root.
    if (!users && m_context.CfrProject()) {
      // Build adds the group only in CFR mode, so users can still be null here.
      m_root.Build(CProjectTreeNode::kUsersGroup);
      users = m_root.FindKind(CProjectTreeNode::kUsersGroup);
      if (users) {
        users->Clear(false);
        users->Rebuild(true, false);
      }
    } else if (users && m_context.CfrProject()) {
      users->Clear(false);
      users->Rebuild(true, false);
    } else if (users && m_context.cfrMode) {
      users->Clear(false);
      users->UpdateLabels();
    } else if (users) {
      users->Clear(true);
      for (auto it = m_root.m_children.begin(); it != m_root.m_children.end(); ++it) {
        if (it->get() == users) {
          m_root.m_children.erase(it);
          break;
        }
      }
    }
  }
  if (mask & kTreeCodes) m_root.RebuildKind(CProjectTreeNode::kCodesGroup, true, false);
  bool outdated = false;
  if (mask & kTreeTestees) {
    bool found = false;
    // Runs before the rebuild; Build keeps only testees whose IsSelected is true.
    cache->SearchTestees(filter, &found);
    outdated = cache->FindOutdatedScores();
    m_root.RebuildKind(CProjectTreeNode::kTesteesGroup, true, false);
    // Outdated scores force the Scores group to be rebuilt too.
    if (outdated) mask |= kTreeScores;
  }
  if (mask & kTreeModels) m_root.RebuildKind(CProjectTreeNode::kModelsGroup, true, false);
  if (mask & kTreeScores) {
    // Runs before the Scores group is rebuilt.
    cache->CountScores();
    m_root.RebuildKind(CProjectTreeNode::kScoresGroup, true, false);
  }
  return outdated;
}

bool CProjectTree::RefreshLabels(uint32_t mask) {
  if (!IsOpen()) return false;
  CProjectData* cache = m_context.cache;
  // Whether any selected testee is outdated, read before FindOutdatedScores runs; this is also the
  // return value.
  const bool marked = cache->AnySelectedTesteeOutdated();
  cache->FindOutdatedScores();
  auto relabel = [this](int kind) {
    if (CProjectTreeNode* node = m_root.FindKind(kind)) node->UpdateLabels();
  };
  // Testee and score labels are also refreshed whenever a selected testee is outdated, whatever
  // the mask.
  if ((mask & (kTreeTestees | kTreeScores)) || marked) {
    relabel(CProjectTreeNode::kTesteesGroup);
    relabel(CProjectTreeNode::kScoresGroup);
  }
  if (mask & kTreeUsers) relabel(CProjectTreeNode::kUsersGroup);
  if (mask & kTreeCodes) relabel(CProjectTreeNode::kCodesGroup);
  if (mask & kTreeModels) relabel(CProjectTreeNode::kModelsGroup);
  return marked;
}

void CProjectTree::OnExpanding(void* item, bool expand) {
  CProjectTreeNode* node = m_root.FindByItem(item, false);
  if (!node) return;
  node->m_expanded = expand;
  // A pending score testee builds its models on its first expansion.
  if (expand) node->EnsureBuilt();
  // Inserts items only while some children still have none.
  if (expand && node->m_insertedChildren < node->GetChildCount()) node->InsertChildren(false);
}

CProjectTreeNode* CProjectTree::OpenChild(CProjectTreeNode* node, const std::string& name, bool leafOnly) {
  // A null node gives null, so a chain of OpenChild calls stops at the first missing level.
  if (!node) return nullptr;
  node->EnsureBuilt();
  // Children need items before one of them can be selected.
  node->InsertChildren(false);
  return node->FindChildByName(name, leafOnly);
}

bool CProjectTree::Select(CProjectTreeNode* node) {
  // A node that shows no item yet cannot be selected.
  if (!node || !node->m_item || !m_context.items) return false;
  m_context.items->SelectItem(node->m_item);
  return true;
}

bool CProjectTree::SelectTestee(const std::string& testee) {
  CProjectTreeNode* group = m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  // Testees in the Testees group have no children, so they pass the leaf-only search.
  return Select(OpenChild(group, testee, true));
}

bool CProjectTree::SelectModel(const std::string& model) {
  CProjectTreeNode* group = m_root.FindKind(CProjectTreeNode::kModelsGroup);
  return Select(OpenChild(group, model, false));
}

bool CProjectTree::SelectTask(const std::string& model, const std::string& task) {
  CProjectTreeNode* group = m_root.FindKind(CProjectTreeNode::kModelsGroup);
  return Select(OpenChild(OpenChild(group, model, false), task, true));
}

bool CProjectTree::SelectScoreSet(const std::string& testee, const std::string& model, const std::string& task,
                                  uint32_t number) {
  // The path is Scores, then testee, model, task, and finally the set number.
  CProjectTreeNode* node = m_root.FindKind(CProjectTreeNode::kScoresGroup);
  node = OpenChild(node, testee, false);
  node = OpenChild(node, model, false);
  node = OpenChild(node, task, false);
  return Select(OpenChild(node, std::to_string(number), true));
}

}  // namespace qel
