// The rules of the testee and testee code dialogs that need no window: what
// a new, an edited and a viewed record may change, when a record is
// complete, the captions, the questions on closing, and the comment files.
// The dialogs validate and collect; the caller writes the record through
// the project object after OK.
//
// Threads: the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "project/TesteeInfo.h"

namespace qel {

class CProjectData;

enum class RecordMode { kNew, kEdit, kView };

// Comment files hold at most this many bytes.
constexpr uint64_t kMaxCommentFileBytes = 16383;
constexpr const char* kEmptyFieldsMessage = "Empty fields must be filled!";
constexpr const char* kNotCompletedSuffix = " - NOT COMPLETED!";
constexpr const char* kFutureBirthDateMessage = "'Birth date' can not lie after today!";

// Blanks, tabs and line ends cut from both ends.
std::string TrimText(const std::string& text);

// Reads a comment file whole and trimmed into comment. False, with the
// operator's message in error ("File \"%s\" too large (max=%u bytes)!" or
// the file layer's own text), and comment unchanged, when it cannot be used.
bool ReadCommentFile(const std::string& path, std::string* comment, std::string* error);
// Creates (truncates) the file and writes the comment's characters without
// a terminator; false with the file layer's message in error.
bool WriteCommentFile(const std::string& path, const std::string& comment, std::string* error);

// "New ", "Edit " or "View " before the title.
std::string ModeCaption(RecordMode mode, const char* title);

// ---- Testee ------------------------------------------------------------------------

// The handedness entries the dialog offers: one fewer than the table holds
// ("R", "L"; "A" is shown by the lists but not offered).
constexpr int kOfferedHandednessCount = 2;
constexpr int kSexCount = 2;
constexpr const char* kTesteeCommentPrefix = "TesteeComment_";

// A new testee's starting record: code "Default", no birth date, no
// preference and no sex chosen (-1).
CTesteeInfo NewTesteeRecord();

// Which controls a testee dialog lets the operator use.
struct CTesteeFormAccess {
  bool id = false;            // Id, first name and surname editable
  bool code = false;          // the codes list and the sex combo enabled
  bool date = false;          // birth date and preference enabled
  bool comment = false;       // comment editable
  bool commentFiles = false;  // the two comment-file buttons shown
  bool notice = false;        // "After saving Testee information, ..." shown
  bool changes = false;       // "Changes" shown
};

class CTesteeForm {
 public:
  CTesteeForm(RecordMode mode, const CTesteeInfo& info);

  RecordMode Mode() const { return m_mode; }
  const CTesteeInfo& Info() const { return m_info; }
  CTesteeInfo& Edit() { return m_info; }  // the controls' values go here
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }

  // What may be used; codesAvailable: the project has testee codes (without
  // them nothing is editable).
  CTesteeFormAccess Access(bool codesAvailable) const;
  // Id, a code with a selected row, names, preference, sex and a birth
  // date: a valid one, or one typed after today (the field is filled; "Save"
  // then tells the operator why it is refused).
  bool IsComplete(bool codeRowSelected) const;
  std::string Caption(bool complete) const;
  bool SaveShown() const { return m_mode != RecordMode::kView && m_modified; }
  bool PutCommentEnabled() const { return !m_info.m_testee.empty() && !m_info.m_comment.empty(); }
  std::string DefaultCommentFile() const { return kTesteeCommentPrefix + m_info.m_testee; }
  // The texts trimmed, as "Save" does before checking.
  void TrimTexts();
  // "Apply changes of the testee \"%s\" data?" or "Complete changes ...".
  std::string CloseQuestion(bool complete) const;

  // The birth date the picker gives (its date part). A date after today
  // (typed: the picker's range ends today) is refused as the range does:
  // the testee keeps no birth date, and BirthDateRefused() tells why (the
  // record is not saved while it holds). False when refused.
  bool SetBirthDate(const QelDateTime& date, const QelDateTime& today);
  bool BirthDateRefused() const { return m_birthDateRefused; }
  // What the project's tables would refuse of a complete record, one line
  // each: a text longer than its column holds, and for a new testee an Id
  // the project has already (compared as the tables compare keys). Empty
  // when the record can be written. data: the project's cache, or null.
  std::string CheckRecord(const CProjectData* data) const;

 private:
  RecordMode m_mode;
  CTesteeInfo m_info;
  bool m_modified = false;
  bool m_birthDateRefused = false;
};

// What an edit changed in a stored testee: anything at all (an audited
// project then keeps the row as it stood), and the birth date or the
// preference in particular (score sets may then be outdated).
struct CTesteeEdit {
  bool changed = false;
  bool datesChanged = false;
};
CTesteeEdit CompareTesteeEdit(const CTesteeInfo& before, const CTesteeInfo& after);

// ---- Testee code -------------------------------------------------------------------

constexpr const char* kTesteeCodeCommentPrefix = "TesteeCodeComment_";

class CTesteeCodeForm {
 public:
  CTesteeCodeForm(RecordMode mode, const CTesteeCodeInfo& info);

  RecordMode Mode() const { return m_mode; }
  const CTesteeCodeInfo& Info() const { return m_info; }
  // The controls' values go here in the record's order: the code, the label
  // (the Comment column) and the comment (the Description column).
  CTesteeCodeInfo& Edit() { return m_info; }
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }

  // Code, label and comment are editable, and the comment files offered,
  // only for a new code.
  bool Editable() const { return m_mode == RecordMode::kNew; }
  bool IsComplete() const { return !m_info.m_code.empty(); }
  std::string Caption() const;
  bool SaveShown() const { return m_mode != RecordMode::kView && m_modified; }
  bool PutCommentEnabled() const { return !m_info.m_code.empty() && !m_info.m_description.empty(); }
  std::string DefaultCommentFile() const { return kTesteeCodeCommentPrefix + m_info.m_code; }
  void TrimTexts();
  std::string CloseQuestion() const;
  // What the project's tables would refuse of a complete code, one line
  // each: a text longer than its column holds (a plain project's columns
  // are narrower than an audited one's; without a project the narrower
  // hold), and for a new code a code the project has already. Empty when
  // the code can be written. data: the project's cache, or null.
  std::string CheckRecord(const CProjectData* data) const;

 private:
  RecordMode m_mode;
  CTesteeCodeInfo m_info;
  bool m_modified = false;
};

}  // namespace qel
