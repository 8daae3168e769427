// Whole writes and copies at a file's offsets, for the files the program
// rewrites in place.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace qel {

// Writes all size bytes at the offset (interrupted writes go on); 0 when all
// were written, else the errno.
int WriteAllAt(int fd, const char* data, size_t size, off_t at);

// Copies [from, to) of in to the same place in out; 0 or the errno (EIO when
// in ends before to).
int CopyRange(int in, int out, off_t from, off_t to);

}  // namespace qel
