// The score export windows of a Tapping run with the program's Tapping
// plug-in: the export of its Z-score bars (graph mode, the preview), the
// export of the stored scores of three testees (their ids listed), the
// export's help, and the grouped score table as the picture it saves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/settings/SystemSettings.h"
#include "core/ui/AppImageLists.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "scores/ScoreStore.h"
#include "scores/tests/EmptyScoreStore.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/DlgScoreExport.h"
#include "scores/ui/DlgScoreList.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/DlgHelp.h"

namespace qel {

using namespace test;

namespace {

// A project whose Tapping task three testees have done; nothing more is read.
class TappingStore final : public EmptyScoreStore {
 public:
  explicit TappingStore(CTaskLibrary& library) : m_library(library) {}
  std::string GetPath() const override { return "/home/clinic/Studies/Tapping.qep"; }
  std::string GetName() const override { return "Tapping"; }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask* out) override {
    out->SetFromModelTask(m_library.modelDefault);
    out->library = &m_library;
    return true;
  }

 private:
  CTaskLibrary& m_library;
};

class ScoreExportWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSystemSettings();
    // The program's icons, as its lists show them.
    m_icons.reset(CreateNodeImageList(kSmallIconSize));
    SetAppSmallImageList(m_icons.get());
    m_library.host = &Host();
    ASSERT_TRUE(m_library.Load(QEL_OUTPUT_DIR "/QelTP.qet", true));
    m_task.SetFromModelTask(m_library.modelDefault);
    m_task.library = &m_library;
    m_task.currentAssessment = 2;
    CTaskRunData& rd = RunData();
    rd.SetTask(&m_task);
    rd.testDate = QelDateTime::FromDate(2026, 3, 4, 9, 15, 0);
    const int count = std::min(rd.scoreVariableCount, kMaxVariables);
    for (int i = 0; i < count; ++i)
      rd.values[i] = m_task.HasZScore(i) ? ((i * 37) % 90 - 45) / 10.0 : 40.0 + (i * 7) % 50;
    rd.variableCount = count;
  }
  void TearDown() override {
    Pump(30);
    wxTheApp->ProcessIdle();
    m_library.Unload();
    SetAppSmallImageList(nullptr);
  }
  CDlgScore* ScoreDialog() {
    CScoreDocument::Computed computed;
    computed.runData = &RunData();
    computed.testee = "T01";
    computed.model = "Gallery model";
    computed.task = &m_task;
    computed.maySave = true;
    return new CDlgScore(nullptr,
                         std::make_unique<CScoreDocument>(computed, ScoreUser{"clin1", "Clara", "Jansen", false}));
  }

  std::unique_ptr<wxImageList> m_icons;
  CTaskLibrary m_library;
  CExpModelTask m_task;
};

TEST_F(ScoreExportWindows, GraphListHelpAndTablePicture) {
  CDlgScore* dialog = ScoreDialog();
  int checked = 0;
  for (int row = 0; row < dialog->List()->GetItemCount() && checked < 8; ++row) {
    if (dialog->CheckRow(row, true)) ++checked;
  }
  EXPECT_GT(checked, 0) << "the Tapping task has Z-scores";
  dialog->ShowView(ScoreView::kZ);
  auto* graph = new CDlgScoreExport(dialog, *dialog, true);
  ExpectDrawn(Snap(graph, "score_export_graph"), "graph export");
  graph->Destroy();
  dialog->ShowView(ScoreView::kBasic);

  TappingStore store(m_library);
  auto* list = new CDlgScoreExport(nullptr, store, {"T01", "T02", "P-0117"}, "Gallery model", "TP");
  ExpectDrawn(Snap(list, "score_export_list"), "list export");
  // The help of a table export, with the program's text as the sources hold it.
  std::ifstream in(std::string(QEL_SOURCE_DIR) + "/app/resources/texts/256.rtf");
  std::stringstream text;
  text << in.rdbuf();
  auto* help = new CDlgHelp(text.str().c_str(), "Score export Help", list, 100);
  ExpectDrawn(Snap(help, "score_export_help"), "export help");
  help->Destroy();
  list->Destroy();

  // The grouped table as the export saves it: every column, the header lines above and below.
  if (dialog->GroupListBox()->IsShown()) dialog->SetListOption(true, false, false);
  const CScoreDocument::HeaderLines lines = dialog->Document().FormatHeaders(ScoreHeaderData::Mode::kExported, false);
  auto* table = new CDlgScoreList(dialog, *dialog, lines.testee, lines.task, "/tmp/Table_TP.bmp", false);
  ExpectDrawn(Snap(table, "score_table_save"), "table to save");
  table->Destroy();
  dialog->Destroy();
}

}  // namespace

}  // namespace qel
