/*
 * Picks the help content for the score dialog. ScoreHelpTextIds turns the dialog's shown parts and
 * the language into an ordered list of text resource ids. BuildScoreHelp loads each of those ids
 * through the caller's loader and joins the texts into one RTF text. ScoreHelpTopic maps a
 * control, and for the list also the view, to the name of its help page. The three functions share
 * no state.
 */
#include "scores/ScoreHelp.h"

#include <iterator>

#include "editors/TaskTextHelpers.h"

namespace qel {

namespace {

constexpr int kDutch = 2;
constexpr int kItalian = 3;
constexpr int kViewBasic = 0;
constexpr int kViewZ = 1;
constexpr int kViewZNorm = 2;

struct HelpText {
  uint32_t english, dutch, italian;
  // Language 2 picks the Dutch id and 3 the Italian one; any other value, including 0 or a
  // negative one, falls back to English, so kBasic.For(2) gives 286 and kBasic.For(7) gives 234.
  uint32_t For(int language) const { return language == kDutch ? dutch : language == kItalian ? italian : english; }
};

constexpr HelpText kBasic{234, 286, 338};
constexpr HelpText kZ{233, 287, 339};
constexpr HelpText kZNorm{240, 288, 340};
constexpr HelpText kLongList{237, 289, 341};
constexpr HelpText kGroupList{238, 290, 342};
constexpr HelpText kFullList{236, 291, 343};
constexpr HelpText kMark{239, 292, 344};
constexpr HelpText kAgeRange{247, 293, 345};
constexpr HelpText kExport{235, 295, 346};

}  // namespace

std::vector<uint32_t> ScoreHelpTextIds(const ScoreHelpParts& p, int language) {
  std::vector<uint32_t> ids;
  auto add = [&](bool when, const HelpText& text) {
    if (when) ids.push_back(text.For(language));
  };
  const bool basic = p.view == kViewBasic;
  add(p.basicShown, kBasic);
  // The Z text is added only when the Z option is shown and Z-Norm is enabled or the view is basic
  // (0) or Z (1). Example: view 2 with zNormEnabled false and both options shown keeps the Z-Norm
  // text but drops the Z text.
  add(p.zShown && (p.zNormEnabled || basic || p.view == kViewZ), kZ);
  add(p.zNormShown && (p.zNormEnabled || basic || p.view == kViewZNorm), kZNorm);
  add(p.longListShown, kLongList);
  add(p.groupListShown, kGroupList);
  add(p.fullListShown, kFullList);
  add(p.markShown, kMark);
  add(p.ageRangeShown, kAgeRange);
  add(p.exportShown, kExport);
  return ids;
}

std::string ScoreHelpTopic(ScoreHelpControl control, int view) {
  switch (control) {
    case ScoreHelpControl::kList: {
      static const char* const kLists[] = {"DialogsScoreListB.htm", "DialogsScoreListZ.htm", "DialogsScoreListZn.htm",
                                           "DialogsScoreListS.htm"};
      // Views 0 to 3 index the four list pages; view 4 and any out-of-range value give an empty
      // name, meaning no page.
      return view >= 0 && view < static_cast<int>(std::size(kLists)) ? kLists[view] : "";
    }
    case ScoreHelpControl::kViewB:
      return "DialogsScoreB.htm";
    case ScoreHelpControl::kViewZ:
      return "DialogsScoreZ.htm";
    case ScoreHelpControl::kViewZNorm:
      return "DialogsScoreZn.htm";
    case ScoreHelpControl::kLongList:
      return "DialogsScoreLL.htm";
    case ScoreHelpControl::kGroupList:
      return "DialogsScoreGL.htm";
    case ScoreHelpControl::kFullList:
      return "DialogsScoreFL.htm";
    case ScoreHelpControl::kMarkZ:
      return "DialogsScoreMarkZ.htm";
    case ScoreHelpControl::kAgeRange:
      return "DialogsScoreAge.htm";
    case ScoreHelpControl::kExport:
      return "DialogsScoreExport.htm";
    case ScoreHelpControl::kOther:
      break;
  }
  return std::string();
}

std::string BuildScoreHelp(const std::vector<uint32_t>& ids, const std::function<std::string(uint32_t)>& load) {
  std::string text;
  // Nothing is put between the loaded texts, so any break between them has to come from the texts
  // themselves; an empty id list gives the RTF of an empty text.
  for (uint32_t id : ids) text += load(id);
  return BuildRtfText(text, false);
}

}  // namespace qel
