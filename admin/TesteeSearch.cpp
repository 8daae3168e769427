/*
 * Keeps the testee search dialog's state across pattern edits, searches, selection and marking,
 * and builds the filters handed to the list and the tree. A search runs at once through Search, or
 * in two steps: BeginSearch, then SearchFound. Both paths clear the selection and reset the marked
 * count. Enables and the count texts read this state.
 */
#include "admin/TesteeSearch.h"

#include "admin/TesteeForms.h"
#include "project/ProjectData.h"

namespace qel {

CTesteeSearch::CTesteeSearch(const CTesteeSearchOptions& options, const std::string& startId)
    : m_options(options), m_id(startId) {}

void CTesteeSearch::SetPatterns(const std::string& id, const std::string& code, const std::string& surname,
                                bool ignoreCase) {
  m_id = id;
  m_code = code;
  m_surname = surname;
  m_ignoreCase = ignoreCase;
  // Any pattern change makes a search pending again, even one back to the previous text.
  m_searchPending = true;
}

const CTesteeFilter& CTesteeSearch::BeginSearch() {
  m_filter = CTesteeFilter();
  m_selected.clear();
  m_id = TrimText(m_id);
  m_code = TrimText(m_code);
  m_surname = TrimText(m_surname);
  m_filter.m_testee = m_id;
  m_filter.m_code = m_code;
  m_filter.m_surname = m_surname;
  m_filter.m_ignoreCase = m_ignoreCase ? 1 : 0;
  m_filter.m_wholeMatch = 0;
  return m_filter;
}

void CTesteeSearch::SearchFound(int found) {
  // A negative count is stored as 0, and marks from the previous result are reset.
  m_found = found > 0 ? found : 0;
  m_marked = 0;
  m_searchPending = false;
}

std::vector<CTesteeSearchRow> CTesteeSearch::Search(const CProjectData* data) {
  const CTesteeFilter& filter = BeginSearch();
  std::vector<CTesteeSearchRow> rows;
  if (data) {
    std::vector<std::string> ids, codes, firstNames, surnames, handednessSex;
    std::vector<QelDateTime> birthDates;
    // Rows follow ids.size(); the returned count n only sizes the reservation.
    const int n = data->GetTesteeRows(ids, &filter, &codes, &firstNames, &surnames, &birthDates, &handednessSex,
                                      nullptr, nullptr, nullptr);
    rows.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (size_t i = 0; i < ids.size(); ++i)
      rows.push_back({ids[i], codes[i], firstNames[i], surnames[i], birthDates[i], handednessSex[i]});
  }
  SearchFound(static_cast<int>(rows.size()));
  return rows;
}

CTesteeSearchEnables CTesteeSearch::Enables(bool hasProject) const {
  CTesteeSearchEnables e;
  if (!hasProject) return e;
  e.patterns = true;
  e.search = m_searchPending;
  // In select-one mode OK needs a selected Id; otherwise it needs marking allowed and at least one
  // mark. Example: 5 found and 5 marked disables Mark all but enables Unmark all.
  e.ok = m_options.selectOne ? !m_selected.empty() : (m_options.marking && m_marked > 0);
  e.markAll = m_marked < m_found;
  e.unmarkAll = m_marked > 0;
  e.filterMarked = m_marked > 0;
  e.filterSelected = !m_selected.empty();
  return e;
}

std::string CTesteeSearch::FoundText() const { return "Found " + std::to_string(m_found); }

std::string CTesteeSearch::MarkedText() const { return "Marked " + std::to_string(m_marked); }

const CTesteeFilter& CTesteeSearch::FilterByMarked(const std::vector<std::string>& markedIds) {
  m_filter = CTesteeFilter();
  m_filter.m_testee = m_id;
  m_filter.m_code = m_code;
  m_filter.m_surname = m_surname;
  // Case is ignored here whatever the dialog's check box says. The patterns are the ones the last
  // search trimmed, or the typed ones if no search has run since.
  m_filter.m_ignoreCase = 1;
  m_filter.m_wholeMatch = 1;
  m_filter.m_names = markedIds;
  return m_filter;
}

const CTesteeFilter& CTesteeSearch::FilterBySelected() {
  m_filter = CTesteeFilter();
  m_filter.m_testee = m_selected;
  m_filter.m_ignoreCase = 1;
  m_filter.m_wholeMatch = 0;
  return m_filter;
}

}  // namespace qel
