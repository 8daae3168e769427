/*
 * Holds the one versions dialog the program installs, not owned, for the score dialog to fetch;
 * null until one is set.
 */
#include "scores/ScoreVersions.h"

namespace qel {

namespace {
IScoreVersionsDialog* g_versions = nullptr;
}  // namespace

void SetScoreVersionsDialog(IScoreVersionsDialog* dialog) { g_versions = dialog; }
IScoreVersionsDialog* GetScoreVersionsDialog() { return g_versions; }

}  // namespace qel
