/*
 * Builds a window caption from the project's name and a mode text.
 */
#include "project/AdminProject.h"

namespace qel {

std::string ProjectCaption(const IAdminProject* project, const std::string& mode) {
  if (!project) return mode;
  return "Project " + project->GetName() + ": " + mode;
}

}  // namespace qel
