// Precompiled for libraries that link wxWidgets: the core of the toolkit that nearly every
// window source includes. GCC loads a precompiled header whole, in time that grows with its
// size, so it holds only what most sources would parse anyway.
#pragma once

#include <wx/string.h>
#include <wx/window.h>
