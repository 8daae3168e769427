/*
 * Implements the user dialogs over the app's top window, or no parent when there is no app. Login
 * and RegisterUser open CDlgUser with a writer callback that saves the record as a workstation
 * user and then reloads the dialog's user list; the other methods open modal view, list or
 * comparison dialogs. InstallUserDialogs registers one instance in the app services.
 */
#include "admin/ui/UserDialogs.h"

#include <wx/app.h>

#include <memory>

#include "admin/ui/DlgUser.h"
#include "admin/ui/DlgUsers.h"

namespace qel {

bool CUserDialogs::Login(const std::vector<CUserRecord>& users, CUserRecord* user) {
  CDlgUser dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, users, nullptr, UserDlgMode::kLogin, false);
  dialog.SetWriter([&dialog](const CUserRecord& record, bool add) {
    // The acting id is the logged-in user's when someone is logged in, else the record's own id,
    // so a user registering at the log-in prompt acts for themself.
    const std::string acting = IsUserLoggedIn() ? g_LoggedUser.m_id : record.m_id;
    if (!SaveWorkstationUser(record, acting, add)) return false;
    // Login takes its list from the caller, so with no users service the save still counts as done
    // but the list is not reloaded.
    if (IWorkstationUsers* service = GetAppServices().users) dialog.SetUsers(service->Users());
    return true;
  });
  // A user who has just registered with a new password is logged in too.
  if (dialog.ShowModal() != wxID_OK) return false;
  *user = dialog.Record();
  return true;
}

bool CUserDialogs::RegisterUser(CUserRecord* user) {
  IWorkstationUsers* service = GetAppServices().users;
  // Without a users service there is nothing to write to, so no dialog opens.
  if (!service) return false;
  CDlgUser dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, service->Users(), nullptr, UserDlgMode::kRegister,
                  false);
  dialog.SetWriter([service, &dialog](const CUserRecord& record, bool add) {
    const std::string acting = IsUserLoggedIn() ? g_LoggedUser.m_id : record.m_id;
    if (!SaveWorkstationUser(record, acting, add)) return false;
    dialog.SetUsers(service->Users());
    return true;
  });
  if (dialog.ShowModal() != wxID_OK) return false;
  *user = dialog.Record();
  return true;
}

namespace {

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// An empty list when no users service is installed.
std::vector<CUserRecord> WorkstationUsers() {
  IWorkstationUsers* service = GetAppServices().users;
  return service ? service->Users() : std::vector<CUserRecord>();
}

}  // namespace

void CUserDialogs::ShowUser(const CUserRecord& user) {
  CDlgUser dialog(TopWindow(), WorkstationUsers(), &user, UserDlgMode::kView, false);
  dialog.ShowModal();
}

void CUserDialogs::ShowProjectUsers(const std::vector<CUserRecord>& users, const std::string& projectName,
                                    const std::string& idToFind) {
  CDlgUsers dialog(TopWindow(), users, &projectName, true, idToFind);
  dialog.ShowModal();
}

void CUserDialogs::ShowWorkstationUsers(const std::string& idToFind) {
  CDlgUsers dialog(TopWindow(), WorkstationUsers(), nullptr, true, idToFind);
  dialog.ShowModal();
}

void CUserDialogs::CompareProjectUsers(const std::vector<CUserRecord>& projectUsers, const std::string& projectName,
                                       const std::string& projectPath) {
  CDlgUsersCompare dialog(TopWindow(), WorkstationUsers(), projectUsers, true, projectName, projectPath);
  dialog.ShowModal();
}

void InstallUserDialogs() {
  // Static, so the instance outlives this call; a second call replaces it and frees the one
  // installed before.
  static std::unique_ptr<CUserDialogs> dialogs;
  dialogs = std::make_unique<CUserDialogs>();
  // Copy, change one member, set back: the other services stay as they were.
  AppServices services = GetAppServices();
  services.userDialogs = dialogs.get();
  SetAppServices(services);
}

}  // namespace qel
