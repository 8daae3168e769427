/*
 * Holds the window-free rules behind the testee and testee code dialogs. Each form wraps a copy of
 * the record with its mode and a modified flag. The dialog writes control values through Edit(),
 * calls TrimTexts, then uses IsComplete and CheckRecord to decide whether Save may go on. Captions
 * and close questions come from the same state. The free functions trim texts, move a comment
 * between the record and a file, and compare a stored testee with its edited copy.
 */
#include "admin/TesteeForms.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "admin/RecordLimits.h"
#include "core/text/TextFile.h"
#include "project/ProjectData.h"

namespace qel {

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";

// The first snprintf measures the text and the second writes into a string of that length;
// size()+1 covers the terminator std::string keeps past its end. A negative measure gives an empty
// string.
std::string Printf(const char* format, const std::string& text) {
  const int n = std::snprintf(nullptr, 0, format, text.c_str());
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, text.c_str());
  return out;
}

}  // namespace

// Example: two blanks, "ab", a blank and a line feed give first 2 and last 3, so substr(2, 2) is
// "ab". An empty text, or one of blanks only, gives an empty string.
std::string TrimText(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool ReadCommentFile(const std::string& path, std::string* comment, std::string* error) {
  error->clear();
  CTextFile file;
  if (!file.Open(path, CTextFile::kRead)) {
    *error = file.GetMessage();
    return false;
  }
  struct stat info {};
  // A failed stat is refused with the same too-large message as a size over kMaxCommentFileBytes.
  // Either way comment stays unchanged.
  if (stat(path.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_size) > kMaxCommentFileBytes) {
    char text[600];
    std::snprintf(text, sizeof text, "File \"%s\" too large (max=%u bytes)!", path.c_str(),
                  static_cast<unsigned>(kMaxCommentFileBytes));
    *error = text;
    return false;
  }
  std::string whole;
  if (!file.ReadWholeFile(&whole)) {
    *error = file.GetMessage();
    return false;
  }
  *comment = TrimText(whole);
  return true;
}

bool WriteCommentFile(const std::string& path, const std::string& comment, std::string* error) {
  error->clear();
  CTextFile file;
  if (!file.Open(path, CTextFile::kCreateWrite)) {
    *error = file.GetMessage();
    return false;
  }
  // Success means the file layer reports every character as written; the message is taken before
  // Close, which runs on both outcomes.
  const bool ok = file.WriteString(comment) == comment.size();
  if (!ok) *error = file.GetMessage();
  file.Close();
  return ok;
}

std::string ModeCaption(RecordMode mode, const char* title) {
  const char* lead = mode == RecordMode::kNew ? "New " : mode == RecordMode::kView ? "View " : "Edit ";
  return std::string(lead) + title;
}

// ---- Testee ------------------------------------------------------------------------

CTesteeInfo NewTesteeRecord() {
  // -1 marks preference and sex as not chosen, and IsComplete counts that as incomplete.
  CTesteeInfo t;
  t.m_code = "Default";
  t.m_preference = -1;
  t.m_sex = -1;
  return t;
}

CTesteeForm::CTesteeForm(RecordMode mode, const CTesteeInfo& info) : m_mode(mode), m_info(info) {}

CTesteeFormAccess CTesteeForm::Access(bool codesAvailable) const {
  CTesteeFormAccess a;
  const bool isNew = m_mode == RecordMode::kNew;
  const bool view = m_mode == RecordMode::kView;
  // Without testee codes nothing is editable; the comment-file buttons, the notice and Changes
  // depend on the mode alone. Example: kEdit with codes enables date and comment but not id or
  // code.
  a.id = isNew && codesAvailable;
  a.code = isNew && codesAvailable;
  a.date = !view && codesAvailable;
  a.comment = !view && codesAvailable;
  a.commentFiles = !view;
  a.notice = isNew;
  a.changes = view;
  return a;
}

bool CTesteeForm::IsComplete(bool codeRowSelected) const {
  // A refused birth date counts as filled: SetBirthDate nulls the date when it refuses, so without
  // this term a future date would look like an empty field.
  return !m_info.m_testee.empty() && !m_info.m_code.empty() && codeRowSelected && !m_info.m_firstName.empty() &&
         !m_info.m_surname.empty() && m_info.m_preference != -1 && m_info.m_sex != -1 &&
         (m_info.m_dateBirth.IsValid() || m_birthDateRefused);
}

std::string CTesteeForm::Caption(bool complete) const {
  std::string caption = ModeCaption(m_mode, "Testee data");
  // The suffix appears only after a modification, so an untouched record keeps the plain caption.
  if (m_modified && !complete) caption += kNotCompletedSuffix;
  return caption;
}

void CTesteeForm::TrimTexts() {
  m_info.m_testee = TrimText(m_info.m_testee);
  m_info.m_code = TrimText(m_info.m_code);
  m_info.m_firstName = TrimText(m_info.m_firstName);
  m_info.m_surname = TrimText(m_info.m_surname);
  m_info.m_comment = TrimText(m_info.m_comment);
}

std::string CTesteeForm::CloseQuestion(bool complete) const {
  return Printf(complete ? "Apply changes of the testee \"%s\" data?" : "Complete changes of the testee \"%s\" data?",
                m_info.m_testee);
}

bool CTesteeForm::SetBirthDate(const QelDateTime& date, const QelDateTime& today) {
  int y = 0, m = 0, d = 0, ty = 0, tm = 0, td = 0;
  // Dates compare as year*10000 + month*100 + day; month*100 + day stays below 10000, so any later
  // date gives a larger number. For example, month 3 and day 7 add 307. A date that cannot be
  // split is never refused.
  m_birthDateRefused =
      date.Split(&y, &m, &d) && today.Split(&ty, &tm, &td) && y * 10000 + m * 100 + d > ty * 10000 + tm * 100 + td;
  m_info.m_dateBirth = m_birthDateRefused ? QelDateTime::Null() : date;
  return !m_birthDateRefused;
}

std::string CTesteeForm::CheckRecord(const CProjectData* data) const {
  std::string text;
  // Each LengthMessage adds its own line, so several overlong fields are reported together.
  text += LengthMessage(m_info.m_testee, kMaxKeyLength, "Testee Id");
  text += LengthMessage(m_info.m_firstName, kMaxNameLength, "First name");
  text += LengthMessage(m_info.m_surname, kMaxNameLength, "Surname");
  text += LengthMessage(m_info.m_comment, kMaxTesteeCommentLength, "Comment");
  // The duplicate check runs only for a new testee with a project cache. It skips null names,
  // stops at the first SameKey match and quotes the stored spelling.
  if (m_mode == RecordMode::kNew && data) {
    for (int i = 0; i < data->GetTesteeCount(); ++i) {
      const char* stored = data->GetTesteeName(i);
      if (stored && SameKey(stored, m_info.m_testee)) {
        text += Printf("Testee Id \"%s\" is in the project already!\n", stored);
        break;
      }
    }
  }
  return text;
}

// ---- Testee code -------------------------------------------------------------------

CTesteeCodeForm::CTesteeCodeForm(RecordMode mode, const CTesteeCodeInfo& info) : m_mode(mode), m_info(info) {}

std::string CTesteeCodeForm::Caption() const {
  std::string caption = ModeCaption(m_mode, "Testee code data");
  if (m_modified && !IsComplete()) caption += kNotCompletedSuffix;
  return caption;
}

void CTesteeCodeForm::TrimTexts() {
  m_info.m_code = TrimText(m_info.m_code);
  m_info.m_comment = TrimText(m_info.m_comment);
  m_info.m_description = TrimText(m_info.m_description);
}

std::string CTesteeCodeForm::CloseQuestion() const {
  return Printf(IsComplete() ? "Apply changes of the testee code \"%s\" data?"
                             : "Complete changes of the testee code \"%s\" data?",
                m_info.m_code);
}

std::string CTesteeCodeForm::CheckRecord(const CProjectData* data) const {
  // Without a project the plain limits apply.
  const bool audited = data && data->IsCfrContent();
  std::string text;
  text += LengthMessage(m_info.m_code, kMaxKeyLength, "Code");
  text += LengthMessage(m_info.m_comment, audited ? kMaxAuditedCodeLabelLength : kMaxPlainCodeLabelLength, "Label");
  text += LengthMessage(m_info.m_description, audited ? kMaxAuditedCodeCommentLength : kMaxPlainCodeCommentLength,
                        "Comment");
  if (m_mode == RecordMode::kNew && data) {
    std::vector<std::string> codes;
    data->GetTesteeCodes(&codes, nullptr, nullptr, nullptr);
    if (const std::string* stored = FindSameKey(codes, m_info.m_code)) {
      text += Printf("Testee code \"%s\" is in the project already!\n", *stored);
    }
  }
  return text;
}

namespace {

// Two invalid dates with the same status are equal whatever their values hold; values are compared
// only for valid dates.
bool SameDate(const QelDateTime& a, const QelDateTime& b) {
  return a.status == b.status && (!a.IsValid() || a.value == b.value);
}

}  // namespace

CTesteeEdit CompareTesteeEdit(const CTesteeInfo& before, const CTesteeInfo& after) {
  CTesteeEdit edit;
  // A changed preference sets datesChanged together with the birth date, and so also changed.
  edit.datesChanged = !SameDate(before.m_dateBirth, after.m_dateBirth) || before.m_preference != after.m_preference;
  edit.changed = edit.datesChanged || before.m_testee != after.m_testee || before.m_code != after.m_code ||
                 before.m_firstName != after.m_firstName || before.m_surname != after.m_surname ||
                 before.m_sex != after.m_sex || before.m_comment != after.m_comment;
  return edit;
}

}  // namespace qel
