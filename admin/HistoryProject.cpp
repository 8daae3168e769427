#include "admin/HistoryProject.h"

#include "common/TextEncoding.h"

namespace qel {

// Each name as the lists show it, so that a caption joined of names stored
// in different encodings reads each one rightly.
std::string TesteeUpdatesCaption(const IAdminProject* project, const std::string& testee, const std::string& mode) {
  if (!project) return mode;
  return "Project " + TextAsUtf8(project->GetName()) + ", testee " + TextAsUtf8(testee) + ": " + mode;
}

std::string AssessmentUpdatesCaption(const IAdminProject* project, const std::string& testee, const std::string& model,
                                     const std::string& task, uint32_t assessment, const std::string& mode) {
  if (!project) return mode;
  // The number is shown as the signed "%d" of the caption.
  return "Project " + TextAsUtf8(project->GetName()) + ", testee " + TextAsUtf8(testee) + ", model " +
         TextAsUtf8(model) + ", task " + TextAsUtf8(task) + ", assno " +
         std::to_string(static_cast<int32_t>(assessment)) + ": " + mode;
}

}  // namespace qel
