// The user logged in to the program: one record that every part reads (the
// main window, the project object writing as that user, the score dialog,
// the administration dialogs). An empty Id: nobody is logged in.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>

#include "core/users/UserRecord.h"

namespace qel {

extern CUserRecord g_LoggedUser;
bool IsUserLoggedIn();
bool IsCurrentUserType1();
void LogoutCurrentUser();
std::string GetCurrentUserId();
std::string GetCurrentUserFirstName();
std::string GetCurrentUserSurname();

}  // namespace qel
