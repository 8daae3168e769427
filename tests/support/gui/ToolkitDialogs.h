// The toolkit's own dialogs a program opens (file choosers, the print
// dialog), read as the toolkit holds them: what a test driving the program
// through the screen can ask of windows the program itself does not know.
// On the program's thread. The GTK headers stay out of this header because
// of the macros they define.
#pragma once

#include <optional>
#include <string>

class wxPrintData;

namespace qel {

namespace test {

// The name typed into the shown file chooser with the title (a whole path
// when one was typed; in an open dialog, what its location field holds);
// none while no such dialog shows.
std::optional<std::string> FileChooserTypedName(const std::string& title);
// Whether the shown file chooser with the title takes its accepting button
// (Save, Open) now: the toolkit enables it once it has looked at what was
// typed.
bool FileChooserCanAccept(const std::string& title);
// The name of the filter the shown file chooser with the title lists its
// files by ("" when it has none); none while no such dialog shows.
std::optional<std::string> FileChooserFilterName(const std::string& title);
// The folder the shown file chooser with the title lists; none while no
// such dialog shows.
std::optional<std::string> FileChooserFolder(const std::string& title);

// The shown file chooser with the title: goes to the folder of `path` and
// holds its name, as the operator who picks that file; false while no such
// dialog shows.
bool FileChooserPick(const std::string& title, const std::string& path);
// Clicks the Save (or Open) button of the shown file chooser with the title
// as the operator does, soon after this returns (the toolkit may ask a
// question in a loop of its own); false while no such dialog shows.
bool FileChooserClickAccept(const std::string& title);
// Closes the shown file chooser with the title as its Cancel button does.
bool FileChooserCancel(const std::string& title);
// The words of a question the toolkit itself shows (as over a file chooser
// before a file is replaced): its text and, on a line below, its secondary
// text; none while no such question shows.
std::optional<std::string> ToolkitQuestion();
// Answers the toolkit's shown question with its Cancel; false without one.
bool ToolkitQuestionCancel();

// The text of the tool tip the toolkit shows now; none while it shows none.
std::optional<std::string> ShownToolTip();

// The printer chosen in the shown print dialog with the title ("" while
// none is); none while no such dialog shows.
std::optional<std::string> PrintDialogPrinter(const std::string& title);
// How many printers the shown print dialog with the title lists (its list
// fills as the toolkit finds them); 0 while no such dialog shows.
int PrintDialogPrinterCount(const std::string& title);
// Makes the toolkit's printer to a file, writing PDF into `path`, the
// printer of the print data (and of every copy of it that shares its
// toolkit settings): the print dialog opens on it, as after the operator
// chose "Print to File" and the file there, and a print without the dialog
// writes the file.
void PrintIntoPdfFile(wxPrintData& data, const std::string& path);

}  // namespace test

}  // namespace qel
