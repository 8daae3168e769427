// The road's steps on the project menu's New command: over the project
// that is open, and with nobody logged in.
#pragma once

#include <string>

#include "app/tests/road/Road.h"

namespace qel::road {

// Step 3: Project > New typed over the open project (its name without the
// extension, its folder spelled through "./"): the program says in words
// that it is the project that is open and asks nothing; the operator
// cancels, and the file keeps the testees the Testees page shows.
void NewProjectOverTheOpenOne(Operator& op, const std::string& project);
// Step 3: the operator logs out; Project > New... and the toolbar's "New
// Qel project" are greyed, the menu's key opens nothing; the operator logs
// in again.
void NewProjectWithNobodyLoggedIn(Operator& op);

}  // namespace qel::road
