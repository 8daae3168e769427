// The title of a file as captions and names show it: its name without the
// folder and without the extension ("Study 2024" of "/data/Study 2024.qep").
#pragma once

#include <string>

namespace qel {

inline std::string FileTitle(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace qel
