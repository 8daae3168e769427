// Precompiled for test programs that link wxWidgets: GoogleTest and the core of the toolkit.
#pragma once

#include <gtest/gtest.h>

#include "wx.h"
