// What the task host's key services make of one 256-byte keyboard state
// (one byte per scan code, down while the high bit is set).
#pragma once

#include <cstdint>

#include "include/qel/TaskHostInterface.h"

namespace qel {

// kKeyBitLeft while left Ctrl or left Shift is down, kKeyBitRight while
// right Ctrl or right Shift is down.
uint32_t ShiftCtrlBits(const uint8_t state[256]);
// ShiftCtrlBits plus kKeyBitSpace while Space is down.
uint32_t ResponseKeyBits(const uint8_t state[256]);
// kScanEscape while Escape is down; else kScanSpace while Space is down; else 0.
int SpaceKeyCode(const uint8_t state[256]);
// The lowest scan code that is down; -1 when none is.
int FirstKeyDown(const uint8_t state[256]);
// The character of a digit-entry key: '1'..'9', '0' for the digit row
// (2..11) and for the keypad (79, 80, 81, 75, 76, 77, 71, 72, 73, 82);
// kDigitKeyBackspace for Backspace; kDigitKeyEnter for Enter and keypad
// Enter; else kDigitKeyNone.
char DigitKeyChar(int scanCode);
inline bool KeyDown(const uint8_t state[256], int scanCode) {
  return scanCode >= 0 && scanCode < 256 && (state[scanCode] & 0x80) != 0;
}

}  // namespace qel
