/*
 * Builds the filters that select an assessment's rows and one part's rows by bound values, fills a
 * model task slot from a stored task row, and converts response arrays to and from byte columns
 * for both project-file formats. PartFilter starts from AssessmentFilter, so a part's rows always
 * match the same testee, model, task and assessment keys.
 */
#include "project/ProjectDbSupport.h"

#include <algorithm>

#include "common/Prompt.h"
#include "core/model/ExpModelTask.h"

namespace qel::projectdb {

void ShowStop(const std::string& text) { ShowPrompt(text, kCaption, kPromptOk | kPromptIconStop); }

DbFilter AssessmentFilter(const char* assessmentColumn, const std::string& testee, const std::string& model,
                          const std::string& code, uint32_t assessment) {
  DbFilter filter;
  filter.Equal("Testee", DbValue(testee))
      .Equal("Model", DbValue(model))
      .Equal("Task", DbValue(code))
      .Equal(assessmentColumn, DbValue(assessment));
  return filter;
}

DbFilter PartFilter(const char* assessmentColumn, const std::string& testee, const std::string& model,
                    const std::string& code, uint32_t assessment, uint32_t part, uint32_t serial) {
  DbFilter filter = AssessmentFilter(assessmentColumn, testee, model, code, assessment);
  filter.Equal("PartNo", DbValue(part)).Equal("SerNo", DbValue(serial));
  return filter;
}

void FillTaskSlot(CExpModelTask* slot, int32_t taskId, const std::string& code, const std::string& name,
                  const QelTaskWords& words, const DbBytes& partTrials, const DbBytes& param) {
  slot->TaskId = static_cast<uint32_t>(taskId);
  slot->TaskIdStr = code;
  slot->TaskName = name;
  slot->w = words;
  // Zeroed first, because the conversions below may fill fewer words than the arrays hold.
  std::fill(std::begin(slot->TaskPartTrials), std::end(slot->TaskPartTrials), 0u);
  std::fill(std::begin(slot->TaskParam), std::end(slot->TaskParam), 0u);
  DWordsFromByteArray(partTrials, slot->TaskPartTrials, kMaxParts);
  DWordsFromByteArray(param, slot->TaskParam, kTaskParamWords);
}

void PackResponses(DbBytes& column, const int32_t* values, int n) {
  // Cleared first so the column starts empty, whatever the bound row held before.
  column.clear();
  ByteArrayFromDWords(column, values, n);
}

void UnpackResponses(const DbBytes& column, int32_t* part, int at, int n) {
  const int copied = DWordsFromByteArray(column, part + at, n);
  // Only the copied words come from the column. For example, with at 10 and n 5, a column of 3
  // words fills positions 10 to 12 and positions 13 and 14 are zeroed.
  std::fill(part + at + copied, part + at + n, 0);
}

}  // namespace qel::projectdb
