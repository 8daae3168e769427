/*
 * Holds the window-free start-up state: the installed services, the run-in-progress query, and the
 * system configuration globals viewed as one SystemConfigValues. LoadNormsAndPlugins opens the
 * norms database, runs the plug-in search, and only then hands over the norm functions.
 * LoginAtStartup creates or loads the users file and then runs the login dialog. IsUserNameListed
 * and SaveWorkstationUser use the services set by SetAppServices and return false until a users
 * service is installed.
 */
#include "core/startup/AppStartup.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/Prompt.h"
#include "core/settings/SystemSettings.h"
#include "core/text/Languages.h"

namespace qel {

namespace {

AppServices g_services;

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The first snprintf only measures the result. out gets exactly that many characters, and the
// second call writes them plus the terminator. A negative size gives "".
std::string Format(const char* format, const std::string& text) {
  const int size = std::snprintf(nullptr, 0, format, text.c_str());
  std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  std::snprintf(out.data(), out.size() + 1, format, text.c_str());
  return out;
}

}  // namespace

std::string UsersFilePath(const std::string& folder) { return folder + kFileStem + kUsersFileExtension; }
std::string NormsFilePath(const std::string& folder) { return folder + kFileStem + kNormsFileExtension; }

std::string GetHelpFileName(int language) {
  // A language of 0 or below, or one without a help code, gives "Qel.htb".
  const char* code = language > 0 ? GetLanguageHelpCode(language) : nullptr;
  return std::string(kFileStem) + (code ? code : "") + kHelpFileExtension;
}

namespace {
std::function<bool()>& RunQuery() {
  static std::function<bool()> query;
  return query;
}
}  // namespace

void SetRunInProgressQuery(std::function<bool()> query) { RunQuery() = std::move(query); }
// An empty std::function means no query is installed, which counts as no run in progress.
bool IsAnyRunInProgress() { return RunQuery() && RunQuery()(); }
bool CanUserAct() { return IsUserLoggedIn() && !IsAnyRunInProgress(); }

void SetAppServices(const AppServices& services) { g_services = services; }
const AppServices& GetAppServices() { return g_services; }

SystemConfigValues CurrentSystemConfig() {
  return {g_ButtonType, g_ButtonInd, g_ScreenInd, g_VideoMode, g_SoundInd, g_FeedbackDevice, g_SignalSync, g_Language};
}

void ApplySystemConfig(const SystemConfigValues& v) {
  g_ButtonType = v.buttonType;
  g_ButtonInd = v.buttonInd;
  g_ScreenInd = v.screenInd;
  g_VideoMode = v.videoMode;
  g_SoundInd = v.soundInd;
  g_FeedbackDevice = v.feedbackDevice;
  g_SignalSync = v.signalSync;
  g_Language = v.language;
}

// The sheet edits a copy, and the eight globals change together only when Run returns true.
bool RunSystemConfig(ISystemConfigSheet* sheet) {
  if (!sheet) return false;
  SystemConfigValues values = CurrentSystemConfig();
  if (!sheet->Run(&values)) return false;
  ApplySystemConfig(values);
  return true;
}

bool IsUserNameListed(const std::string& name) {
  if (name.empty() || !g_services.users) return false;
  for (const CUserRecord& user : g_services.users->Users()) {
    if (user.m_id == name) return true;
  }
  return false;
}

bool SaveWorkstationUser(const CUserRecord& user, const std::string& actingUserId, bool add) {
  IWorkstationUsers* users = g_services.users;
  if (!users) return false;
  // The path is taken before SaveUser so the list is reloaded from the file the user was saved to.
  const std::string path = users->GetFilePath();
  if (!users->SaveUser(user, actingUserId, add)) return false;
  return users->Load(path);
}

bool LoadNormsAndPlugins(const std::string& folder, IStartupNorms* norms, const std::function<int()>& findPlugins) {
  const std::string path = NormsFilePath(folder);
  bool opened = false;
  if (!FileExists(path)) {
    ShowPrompt(Format("Missing Norm file :%s!", path), "Qel", kPromptIconWarning);
  } else if (norms) {
    opened = norms->Open(path);
  }
  // The plug-in search runs whether or not the database opened, and its count is not used.
  if (findPlugins) findPlugins();
  if (opened) {
    norms->LoadAllZFunctions();
    norms->Close();
  }
  return opened;
}

StartupLogin LoginAtStartup(IWorkstationUsers* users, IUserDialogs* dialogs) {
  if (!users || !dialogs) return StartupLogin::kNoLoginService;
  const std::string path = users->GetFilePath();
  // Create and the access change run only for a file that does not exist yet. A failed Create
  // skips the access change and leaves the outcome to Load.
  if (!FileExists(path) && users->Create(path)) users->SetFileAccessForUsers(path);
  if (!users->Load(path)) {
    ShowPrompt(Format("The list of workstation users \"%s\" cannot be created or loaded.\n"
                      "Nobody can log in, so Qel ends.",
                      path),
               "Qel", kPromptIconStop);
    return StartupLogin::kUsersUnavailable;
  }
  CUserRecord user;
  if (!dialogs->Login(users->Users(), &user)) return StartupLogin::kCancelled;
  // g_LoggedUser changes only on OK, so a cancelled login leaves it unchanged.
  g_LoggedUser = user;
  return StartupLogin::kLoggedIn;
}

}  // namespace qel
