/*
 * Holds the one logged-in user as a global record; each function reads one field of it or clears
 * the whole record, and an empty Id means nobody is logged in.
 */
#include "core/users/LoggedUser.h"

namespace qel {

CUserRecord g_LoggedUser;

bool IsUserLoggedIn() { return !g_LoggedUser.m_id.empty(); }
bool IsCurrentUserType1() { return g_LoggedUser.m_type == 1; }
void LogoutCurrentUser() { g_LoggedUser.Clear(); }
std::string GetCurrentUserId() { return g_LoggedUser.m_id; }
std::string GetCurrentUserFirstName() { return g_LoggedUser.m_firstName; }
std::string GetCurrentUserSurname() { return g_LoggedUser.m_surname; }

}  // namespace qel
