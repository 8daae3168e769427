// Whether a run can go on without a sound device. A task needs sound when
// the testee must hear it: its feedback is a sound, or its plug-in plays
// sounds of its own (tones or spoken sentences as the signals, or the beeps
// that start and end the testee's work). Any other task runs without sound
// output when none can be opened.
#pragma once

#include <string>

namespace qel {

class CExpModelTask;

bool TaskNeedsSound(const CExpModelTask& task);

// What the operator is told when a task that needs sound cannot have it.
std::string NoSoundDeviceText(const std::string& taskName);

}  // namespace qel
