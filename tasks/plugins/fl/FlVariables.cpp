/*
 * Builds the Flanker task's score tables as compile-time constants. Each of the two parts gets a
 * block of rows: first the compatible displays, then the neutral ones in part 1 or the
 * incompatible ones in part 2. Each condition has left, right and combined rows for correct times
 * and for error counts. A norm table lists the Z-bearing rows in the same order, and
 * static_asserts check both counts and that order. Code lists pair each sub-category code with
 * getters for the norm rows of its Z rows. Per-part block arrays then tie each list to a scoring
 * kind: full for correct answers, short for errors.
 */
#include "tasks/plugins/fl/FlVariables.h"

#include "tasks/layers/choice/ChoiceVariables.h"

namespace qel {

namespace fl {

// One part: the compatible displays, then those of the other kind x ("n"
// neutral, "i" incompatible) in the words xw, XW in capitals. Each condition
// its own group: a grouped row of the score lists holds one condition.
#define FL_PART(D, P, x, xw, XW)                                                                                      \
  CHOICE_HEAD(D, " part " D, P, "_fl"),                                                                               \
      CHOICE_FULL("lc", "left compatible", "<LEFT COMPATIBLE>", choice::kTypeCorrect, D, " part " D, P, "_fl"),       \
      CHOICE_FULL("rc", "right compatible", "<RIGHT COMPATIBLE>", choice::kTypeCorrect, D, " part " D, P, "_fl"),     \
      CHOICE_MEAN_PAIR("c", "compatible", "<COMPATIBLE>", choice::kTypeCorrect, D, " part " D, P, "_fl"),             \
      CHOICE_SHORT("elc", "errors left compatible", "<ERRORS LEFT COMPATIBLE>", choice::kTypeError, D, " part " D, P, \
                   "_fl"),                                                                                            \
      CHOICE_SHORT("erc", "errors right compatible", "<ERRORS RIGHT COMPATIBLE>", choice::kTypeError, D, " part " D,  \
                   P, "_fl"),                                                                                         \
      CHOICE_SUM_PAIR("ec", "errors compatible", "<ERRORS COMPATIBLE>", choice::kTypeError, D, " part " D, P, "_fl"), \
      CHOICE_FULL("l" x, "left " xw, "<LEFT " XW ">", choice::kTypeCorrect, D, " part " D, P, "_fl"),                 \
      CHOICE_FULL("r" x, "right " xw, "<RIGHT " XW ">", choice::kTypeCorrect, D, " part " D, P, "_fl"),               \
      CHOICE_MEAN_PAIR(x, xw, "<" XW ">", choice::kTypeCorrect, D, " part " D, P, "_fl"),                             \
      CHOICE_SHORT("el" x, "errors left " xw, "<ERRORS LEFT " XW ">", choice::kTypeError, D, " part " D, P, "_fl"),   \
      CHOICE_SHORT("er" x, "errors right " xw, "<ERRORS RIGHT " XW ">", choice::kTypeError, D, " part " D, P, "_fl"), \
      CHOICE_SUM_PAIR("e" x, "errors " xw, "<ERRORS " XW ">", choice::kTypeError, D, " part " D, P, "_fl"),           \
      CHOICE_TAIL(D, " part " D, P, "_fl")

// Both parts share one layout: part 1 passes x = "n" and part 2 passes x = "i", so the same
// conditions appear as, for example, Zln1_fl in part 1 and Zli2_fl in part 2. The compatible rows
// exist in both parts and are told apart only by the part digit D.
constexpr TaskVariableDef kVariables[] = {
    FL_PART("1", 1, "n", "neutral", "NEUTRAL"),
    FL_PART("2", 2, "i", "incompatible", "INCOMPATIBLE"),
};
// kVariableCount is declared outside this table, so adding or dropping a row in FL_PART without
// changing that count stops the build here.
static_assert(sizeof kVariables / sizeof kVariables[0] == kVariableCount);

// Lists only the Z-bearing rows, in FL_PART's order: each side's RT or error count first, then the
// combined row. The combined row names its two side rows, e.g. "c" from "lc" and "rc". A combined
// time row uses the mean of the sides' norms and a combined error count uses their sum.
#define FL_NORMS(D, x)                                                                                            \
  CHOICE_NORM_RT(kVariables, "lc", D, "_fl"), CHOICE_NORM_RT(kVariables, "rc", D, "_fl"),                         \
      CHOICE_NORM_MEAN_PAIR(kVariables, "c", "lc", "rc", D, "_fl"), CHOICE_NORM_N(kVariables, "elc", D, "_fl"),   \
      CHOICE_NORM_N(kVariables, "erc", D, "_fl"), CHOICE_NORM_SUM_PAIR(kVariables, "ec", "elc", "erc", D, "_fl"), \
      CHOICE_NORM_RT(kVariables, "l" x, D, "_fl"), CHOICE_NORM_RT(kVariables, "r" x, D, "_fl"),                   \
      CHOICE_NORM_MEAN_PAIR(kVariables, x, "l" x, "r" x, D, "_fl"), CHOICE_NORM_N(kVariables, "el" x, D, "_fl"),  \
      CHOICE_NORM_N(kVariables, "er" x, D, "_fl"), CHOICE_NORM_SUM_PAIR(kVariables, "e" x, "el" x, "er" x, D, "_fl")

constexpr TaskNormVariable kNormVariables[] = {FL_NORMS("1", "n"), FL_NORMS("2", "i")};
static_assert(sizeof kNormVariables / sizeof kNormVariables[0] == kNormVariableCount);
// Makes the row order a compile-time rule: reordering FL_PART without FL_NORMS, or the other way
// round, fails this check.
static_assert(choice::NormRowsFollowZRows(kVariables, kNormVariables), "a norm row for every Z row, in order");

// Finds a norm row by its Z-row name, so the name must match what FL_PART builds from the
// condition, the part digit and the suffix, e.g. "Zrc2_fl".
#define FL_GETTER(code) NormGetter(kNormVariables, code)

// Sub-categories: 10 / 11 correct compatible left / right, 12 / 13 correct
// neutral or incompatible, 14-17 the matching errors.
constexpr QelCodeList kCompatible[kParts] = {{2, {10, 11}, {FL_GETTER("Zlc1_fl"), FL_GETTER("Zrc1_fl")}},
                                             {2, {10, 11}, {FL_GETTER("Zlc2_fl"), FL_GETTER("Zrc2_fl")}}};
// The codes 10-17 are the same in both parts; only the getters differ, each pointing at its own
// part's norm rows. Each error code is 4 above its correct code: 14/15 for compatible, 16/17 for
// the other kind.
constexpr QelCodeList kCompatibleErrors[kParts] = {{2, {14, 15}, {FL_GETTER("Zelc1_fl"), FL_GETTER("Zerc1_fl")}},
                                                   {2, {14, 15}, {FL_GETTER("Zelc2_fl"), FL_GETTER("Zerc2_fl")}}};
constexpr QelCodeList kOther[kParts] = {{2, {12, 13}, {FL_GETTER("Zln1_fl"), FL_GETTER("Zrn1_fl")}},
                                        {2, {12, 13}, {FL_GETTER("Zli2_fl"), FL_GETTER("Zri2_fl")}}};
constexpr QelCodeList kOtherErrors[kParts] = {{2, {16, 17}, {FL_GETTER("Zeln1_fl"), FL_GETTER("Zern1_fl")}},
                                              {2, {16, 17}, {FL_GETTER("Zeli2_fl"), FL_GETTER("Zeri2_fl")}}};

// Four blocks per part, in the order of FL_PART's rows: compatible correct answers (full), their
// errors (short), the other kind's correct answers (full), then its errors (short).
#define FL_BLOCKS(p)                                                                               \
  {                                                                                                \
    {choice::PairKind::kFull, &kCompatible[p]}, {choice::PairKind::kShort, &kCompatibleErrors[p]}, \
        {choice::PairKind::kFull, &kOther[p]}, {                                                   \
      choice::PairKind::kShort, &kOtherErrors[p]                                                   \
    }                                                                                              \
  }
constexpr choice::PairBlock kBlocks[kParts][4] = {FL_BLOCKS(0), FL_BLOCKS(1)};
// Pairs each part's block array with its length of 4 and is indexed by part, like the code lists
// above.
constexpr choice::PartBlocks kPartBlocks[kParts] = {{kBlocks[0], 4}, {kBlocks[1], 4}};

#undef FL_PART
#undef FL_NORMS
#undef FL_GETTER
#undef FL_BLOCKS

}  // namespace fl

}  // namespace qel
