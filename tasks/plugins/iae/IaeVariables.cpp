/*
 * Builds, at compile time, the tables of the averted-emotions task: four emotion parts, each
 * measured once for a direct and once for an averted gaze. kVariables is the row list, and
 * kNormVariables names rows of it by code. The four QelCodeList arrays pair each part's numbers
 * with norm getters, which NormGetter finds by code in kNormVariables. kCombinations holds the row
 * indices, found by RowOf, that are joined per part and gaze. Static asserts check the counts,
 * that every norm row finds its variable, and that the overall rows sit directly after the groups
 * they combine.
 */
#include "tasks/plugins/iae/IaeVariables.h"

#include "tasks/layers/identification/IdentificationRows.h"

namespace qel {

namespace iae {

// One gaze g ("d" direct, "a" averted) of part P; word and WORD name it.
#define AE_GAZE(g, word, WORD, P, name, tag)                                                                     \
  IDF_FULL("h" g, "hits", "<HI " WORD " " tag ">", kVarTypeHit, P, word " " name, "_ae"),                        \
      IDF_FULL("c" g, "correct rejections", "<CR " WORD " " tag ">", kVarTypeCorrectRejection, P, word " " name, \
               "_ae"),                                                                                           \
      IDF_MEAN_RT(g, "<" WORD " " tag ">", P, word " " name, "_ae"),                                             \
      IDF_SHORT("m" g, "misses", "<MI " WORD " " tag ">", kVarTypeMiss, P, word " " name, "_ae"),                \
      IDF_SHORT("f" g, "false alarms", "<FA " WORD " " tag ">", kVarTypeFalseAlarm, P, word " " name, "_ae"),    \
      IDF_ERRORS(g, "<ERR " WORD " " tag ">", P, word " " name, "_ae")
// Each part lays out a head, the direct rows, the averted rows and a tail, so its two gaze groups
// always keep that order inside kVariables.
#define AE_PART(P, name, tag)                                               \
  IDF_HEAD(P, name, "_ae"), AE_GAZE("d", "direct", "DIRECT", P, name, tag), \
      AE_GAZE("a", "averted", "AVERTED", P, name, tag), IDF_TAIL(P, name, "_ae")

// Parts 1 to 4 in this order; the part number P given here is the one the lookup codes below
// carry, e.g. "Zhd1_ae" for part 1 with direct gaze.
constexpr TaskVariableDef kVariables[] = {
    AE_PART(1, "happy", "HAPPY"),
    AE_PART(2, "sad", "SAD"),
    AE_PART(3, "angry", "ANGRY"),
    AE_PART(4, "fear", "FEAR"),
};
// Adding a row to any macro changes this count, so kVariableCount must be raised to match.
static_assert(sizeof kVariables / sizeof kVariables[0] == kVariableCount, "the rows the run data writes");

// Eight norm rows per part: for each gaze, RT-kind norms on the hit and correct-rejection codes
// and N-kind norms on the miss and false-alarm codes.
#define AE_NORM_PART(P)                                                                   \
  MSFA_NORM_RT(kVariables, "hd", P, "_ae"), MSFA_NORM_RT(kVariables, "cd", P, "_ae"),     \
      MSFA_NORM_N(kVariables, "md", P, "_ae"), MSFA_NORM_N(kVariables, "fd", P, "_ae"),   \
      MSFA_NORM_RT(kVariables, "ha", P, "_ae"), MSFA_NORM_RT(kVariables, "ca", P, "_ae"), \
      MSFA_NORM_N(kVariables, "ma", P, "_ae"), MSFA_NORM_N(kVariables, "fa", P, "_ae")

constexpr TaskNormVariable kNormVariables[] = {
    AE_NORM_PART(1),
    AE_NORM_PART(2),
    AE_NORM_PART(3),
    AE_NORM_PART(4),
};
static_assert(sizeof kNormVariables / sizeof kNormVariables[0] == kNormVariableCount, "a norm row per category Z");
static_assert(NormRowsFound(kNormVariables), "every norm row names a variable of the table");

#define AE_GETTER(code) NormGetter(kNormVariables, code)

// Each entry is a count of 2, then two numbers paired by position with two getters; these full
// lists carry the hit and correct-rejection norms of the direct gaze, one entry per part.
constexpr QelCodeList kDirectFull[kParts] = {
    {2, {10, 11}, {AE_GETTER("Zhd1_ae"), AE_GETTER("Zcd1_ae")}},
    {2, {10, 11}, {AE_GETTER("Zhd2_ae"), AE_GETTER("Zcd2_ae")}},
    {2, {10, 11}, {AE_GETTER("Zhd3_ae"), AE_GETTER("Zcd3_ae")}},
    {2, {10, 11}, {AE_GETTER("Zhd4_ae"), AE_GETTER("Zcd4_ae")}},
};
// In the short lists the miss getter comes first, paired with the higher number, then the
// false-alarm getter with the lower one.
constexpr QelCodeList kDirectShort[kParts] = {
    {2, {13, 12}, {AE_GETTER("Zmd1_ae"), AE_GETTER("Zfd1_ae")}},
    {2, {13, 12}, {AE_GETTER("Zmd2_ae"), AE_GETTER("Zfd2_ae")}},
    {2, {13, 12}, {AE_GETTER("Zmd3_ae"), AE_GETTER("Zfd3_ae")}},
    {2, {13, 12}, {AE_GETTER("Zmd4_ae"), AE_GETTER("Zfd4_ae")}},
};
// Same layout as kDirectFull for the averted gaze, with its own pair of numbers.
constexpr QelCodeList kAvertedFull[kParts] = {
    {2, {14, 15}, {AE_GETTER("Zha1_ae"), AE_GETTER("Zca1_ae")}},
    {2, {14, 15}, {AE_GETTER("Zha2_ae"), AE_GETTER("Zca2_ae")}},
    {2, {14, 15}, {AE_GETTER("Zha3_ae"), AE_GETTER("Zca3_ae")}},
    {2, {14, 15}, {AE_GETTER("Zha4_ae"), AE_GETTER("Zca4_ae")}},
};
constexpr QelCodeList kAvertedShort[kParts] = {
    {2, {17, 16}, {AE_GETTER("Zma1_ae"), AE_GETTER("Zfa1_ae")}},
    {2, {17, 16}, {AE_GETTER("Zma2_ae"), AE_GETTER("Zfa2_ae")}},
    {2, {17, 16}, {AE_GETTER("Zma3_ae"), AE_GETTER("Zfa3_ae")}},
    {2, {17, 16}, {AE_GETTER("Zma4_ae"), AE_GETTER("Zfa4_ae")}},
};

#define AE_ROW(code) RowOf(kVariables, code)
// For P = 3 and g = "a", the eight codes are Tha3_ae, Tca3_ae, Zha3_ae, Zca3_ae, Nma3_ae, Nfa3_ae,
// Zma3_ae and Zfa3_ae.
#define AE_COMBINE(P, g)                                                                                   \
  {                                                                                                        \
    AE_ROW("Th" g #P "_ae"), AE_ROW("Tc" g #P "_ae"), AE_ROW("Zh" g #P "_ae"), AE_ROW("Zc" g #P "_ae"),    \
        AE_ROW("Nm" g #P "_ae"), AE_ROW("Nf" g #P "_ae"), AE_ROW("Zm" g #P "_ae"), AE_ROW("Zf" g #P "_ae") \
  }

// Row indices for each part, with the direct combination first and the averted one second; as a
// constexpr initializer, every RowOf lookup is resolved when the program is built.
constexpr Combination kCombinations[kParts][2] = {
    {AE_COMBINE(1, "d"), AE_COMBINE(1, "a")},
    {AE_COMBINE(2, "d"), AE_COMBINE(2, "a")},
    {AE_COMBINE(3, "d"), AE_COMBINE(3, "a")},
    {AE_COMBINE(4, "d"), AE_COMBINE(4, "a")},
};

// The overall rows follow the groups they combine, where the run data's
// chain leaves them.
static_assert(AE_ROW("Td1_ae") == AE_ROW("Zcd1_ae") + 1 && AE_ROW("Ned1_ae") == AE_ROW("Zfd1_ae") + 1 &&
                  AE_ROW("Ta4_ae") == AE_ROW("Zca4_ae") + 1 && AE_ROW("Nea4_ae") == AE_ROW("Zfa4_ae") + 1,
              "overall rows after their groups");

}  // namespace iae

}  // namespace qel
