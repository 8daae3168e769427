// The table of a module's embedded resources (include/qel/Resources.h finds and reads them); on
// its own for the table that cmake/QelResources.cmake generates for each module, which needs no
// more than this.
#pragma once

#include <cstdint>

namespace qel {

struct QelResource {
  const char* type;  // "TEXT", "WAVE", "BITMAP", "PNG", "ICON", ...
  uint32_t id;
  const unsigned char* data;
  uint32_t size;
};

struct QelResourceTable {
  const QelResource* entries;
  uint32_t count;
};

typedef const QelResourceTable* QelResModule;

// This module's own table (defined by the generated source of each module).
const QelResourceTable& QelModuleResources();

}  // namespace qel
