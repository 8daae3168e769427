// The "Testees" page of the main view: the testee codes and the testees of
// the working project, with their new and edit actions, the testee search,
// the tree filter for the current testee and, in a CFR project, the change
// history of the testees.
#pragma once

#include <string>

#include "project/TesteeFilter.h"
#include "ui/TesteesPageRules.h"
#include "ui/ui/DlgTab.h"

class wxButton;
class wxStaticBox;

namespace qel {

class CListCtrlTestees;
class CListCtrlTesteeCodes;

class CDlgTabTestee : public CDlgTab {
 public:
  enum ControlId : int {
    kTemplateId = 191,
    kIdCodeNew = 1080,
    kIdCodeEdit = 1081,
    kIdCodeDelete = 1082,
    kIdTesteeNew = 1098,
    kIdTesteeEdit = 1099,
    kIdSearch = 1100,
    kIdFilterTree = 1101,
    kIdTesteeDelete = 1104,
    kIdCodes = 1176,
    kIdTestees = 1189,
    kIdCodesGroup = 1239,
    kIdTesteesGroup = 1240,
    kIdTesteesHelp = 1306,
    kIdCodesHelp = 1307,
    kIdHistory = 1308,
    kIdChanges = 1429,
  };
  static constexpr unsigned kHelpText = 218;
  // The help of the "Testee codes" box.
  static constexpr unsigned kCodesHelpText = 393;

  CDlgTabTestee();

  bool CreatePage(wxWindow* parent) override;
  void Refresh() override;
  void UpdateControls() override;
  // The Testee menu's "New..." and "New code...": allowed as the page's own
  // New buttons are, carried out as they are.
  bool AllowsCommand(int command) const override;
  void DoCommand(int command) override;

  // The state the controls were last updated from.
  TesteesPageState GetState() const;
  const std::string& GetCurrentTestee() const { return m_testeeId; }
  const std::string& GetCurrentCode() const { return m_code; }
  const CTesteeFilter& GetTreeFilter() const { return m_filter; }
  CListCtrlTestees* GetTesteeList() const { return m_testeesCtrl; }
  CListCtrlTesteeCodes* GetCodeList() const { return m_codesCtrl; }

  // The actions of the buttons. A record dialog is opened only while none
  // of the page's is open: a request handed over while one is (a second
  // click or double-click queued behind the first) does nothing.
  void NewTesteeCode();
  void EditTesteeCode();
  void NewTestee();
  void EditTestee();
  void SearchTestee();
  void FilterTree();

 protected:
  void OnNotify(CQelNotifyEvent& event) override;

 private:
  void RefillTestees();
  void RefillCodes();
  bool MayChangeProject() const;
  bool HasTesteeRow() const;
  bool HasCodeRow() const;
  void TellWritten(const PageWriteNotice& notice, int treeCode, bool relabel);
  intptr_t SendToTree(int code, intptr_t payload);
  void OnButton(wxCommandEvent& event);

  CListCtrlTesteeCodes* m_codesCtrl = nullptr;
  CListCtrlTestees* m_testeesCtrl = nullptr;
  wxStaticBox* m_codesGroup = nullptr;
  wxStaticBox* m_testeesGroup = nullptr;
  CTesteeFilter m_filter;
  int m_codeCount = 0;
  std::string m_code;
  bool m_recordOpen = false;  // a testee or testee code dialog of the page is open
};

}  // namespace qel
