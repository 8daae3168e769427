// The program's operator messages as message boxes: the prompt service's
// handler shows a modal box with the style's buttons and icon over the
// program's main window (or the window that stays above it), its lines broken to fit the screen
// (FitPromptText); posted messages are shown later on the user-interface
// thread.
#pragma once

#include "common/Prompt.h"

class wxWindow;

namespace qel {

// Installs both; the program does it first thing at start-up.
void InstallPromptBoxes();
// The message box style of a prompt style, and the prompt answer of a box's
// result for that style.
long PromptBoxStyle(unsigned promptStyle);
int PromptAnswerOf(int boxResult, unsigned promptStyle = kPromptOk);
// The window a message box is shown over: a shown window that stays above
// the others (the testee's screen, the run dialog), else the main window;
// the box then stays above it too, where the operator sees and answers it.
wxWindow* PromptBoxParent();

}  // namespace qel
