// Whole writes at a file's offsets.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace qel {

// Writes all size bytes at the offset (interrupted writes go on); 0 when all
// were written, else the errno.
int WriteAllAt(int fd, const char* data, size_t size, off_t at);

}  // namespace qel
