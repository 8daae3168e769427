/*
 * Keeps the report document's state: a settings store and printer set for the whole process and
 * handed to each new document's print settings, the report file's path, size text and whole text,
 * and the header and footer texts with the print line count. Opening the document opens the report
 * file and reads it whole. Closing the document closes the file, and clearing its contents also
 * resets the texts and the print state.
 */
#include "ui/ui/DocReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"

namespace qel {

wxIMPLEMENT_DYNAMIC_CLASS(CDocReport, wxDocument);

namespace {
CQelSettings* g_store = nullptr;
wxPrintData* g_printer = nullptr;
// Permission bits for a report file that open creates; the process umask may narrow them.
constexpr mode_t kNewFileMode = 0644;
}  // namespace

void CDocReport::SetSettingsStore(CQelSettings* store) { g_store = store; }

void CDocReport::SetProgramPrinter(wxPrintData* printer) { g_printer = printer; }

// The print settings get the store and printer set before this document is built; setting them
// later does not reach this document.
CDocReport::CDocReport() : m_printSettings(std::make_unique<CPrintSettings>(g_store, g_printer)) {
  ResetReportTexts();
  ResetPrintState();
}

CDocReport::~CDocReport() = default;

bool CDocReport::OpenReportFile() {
  CloseReportFile();
  if (m_reportPath.empty()) return false;
  // Made when missing, kept as it is when present.
  const int fd = ::open(m_reportPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return false;
  struct stat st;
  // The size is read from the descriptor before it closes; a failed fstat leaves the size text
  // empty while the file still opens.
  const bool sized = ::fstat(fd, &st) == 0;
  ::close(fd);
  // The text file opens on its own for reading, so the descriptor above only creates the file and
  // gives its size.
  if (!m_reportFile.Open(m_reportPath, CTextFile::kRead)) return false;
  m_fileOpen = true;
  m_sizeText = sized ? FormatSize(static_cast<uint64_t>(st.st_size), false) : std::string();
  return true;
}

void CDocReport::CloseReportFile() {
  if (!m_fileOpen) return;
  m_reportFile.Close(false);
  m_fileOpen = false;
}

bool CDocReport::OnOpenDocument(const wxString& path) {
  if (!wxDocument::OnOpenDocument(path)) return false;
  // A report file that cannot be opened does not fail the document open; the report text then
  // stays as it was.
  if (OpenReportFile()) m_reportFile.ReadWholeFile(&m_reportText);
  return true;
}

bool CDocReport::OnCloseDocument() {
  CloseReportFile();
  return wxDocument::OnCloseDocument();
}

bool CDocReport::DeleteContents() {
  // The base's result is kept but returned only after the file is closed and all texts and print
  // state are reset.
  const bool done = wxDocument::DeleteContents();
  CloseReportFile();
  ResetReportTexts();
  ResetPrintState();
  return done;
}

void CDocReport::ResetReportTexts() {
  m_reportPath.clear();
  m_sizeText.clear();
  m_reportText.clear();
  m_fileOpen = false;
  m_title = "REPORT";
  m_subtitle.clear();
  m_totalLabel = "Lines total";
  m_footerText.clear();
}

void CDocReport::ResetPrintState() {
  m_lineCount = 0;
  m_printDate = CurrentLocalDateTime();
}

}  // namespace qel
