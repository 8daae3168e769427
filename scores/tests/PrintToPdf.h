// Prints a printout through the program's printer device context (the
// toolkit's print context) into a PDF file, at a printer resolution of the
// test's choice and without the printer dialog: the toolkit exports the
// pages the printout draws.
#pragma once

#include <string>

class wxPrintout;

namespace qel {
namespace test {

// Prints every page of the printout on A4; false when the toolkit fails.
bool PrintToPdfAtDpi(wxPrintout& printout, const std::string& pdf, int dpi);

}  // namespace test
}  // namespace qel
