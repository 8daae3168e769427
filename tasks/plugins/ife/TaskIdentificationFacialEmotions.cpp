/*
 * Implements the facial-emotions identification task on top of CTaskIdentification. kMember gives
 * the base its part count, trial lists, trial counts and part names, and the constructor points
 * the base at the ife tables and the page object. PictureOf turns a trial code into a face
 * picture. Demonstrate shows a face of the part's emotion, one of another emotion, then the part's
 * emotion again. ComputeVariables adds per-part splits after the base computation.
 */
#include "tasks/plugins/ife/TaskIdentificationFacialEmotions.h"

#include <chrono>
#include <random>

#include "taskfw/TaskPlugin.h"
#include "tasks/layers/msfa/MemorySearchRun.h"
#include "tasks/plugins/ife/IfeTrialLists.h"
#include "tasks/plugins/ife/IfeVariables.h"

namespace qel {

namespace {

// One name per part, in the order of the ife tables: index 0 is part 1, happy.
const char* const kPartNames[] = {"Happy", "Sad", "Angry", "Fear", "Disgust", "Surprise", "Shame", "Contempt"};

const IdentificationMember kMember = {
    CTaskIdentificationFacialEmotions::kParts,
    kFaceEmotions - 1,
    false,
    CTaskIdentificationFacialEmotions::kPreviewX,
    CTaskIdentificationFacialEmotions::kPreviewY,
    IfePracticeList,
    kIfePracticeLength,
    IfeTestList,
    kIfeTestLengths,
    IfeSecondList,
    kIfeSecondLength,
    g_ModelDefault.TaskPartTrials,
    kPartNames,
};

}  // namespace

CTaskIdentificationFacialEmotions::CTaskIdentificationFacialEmotions() : CTaskIdentification(kMember) {
  m_modelDefault = &g_ModelDefault;
  m_variables = ife::kVariables;
  m_variableCount = ife::kVariableCount;
  m_normVariables = ife::kNormVariables;
  m_normVariableCount = ife::kNormVariableCount;
  m_page = &m_pageObject;
}

uint32_t CTaskIdentificationFacialEmotions::PictureOf(const char* code, int size) const {
  FaceCode face;
  // A code that does not parse, with emotions up to kFaceEmotions - 1, gives picture 0.
  if (!ParseFace(code, kFaceEmotions - 1, &face)) return 0;
  return FacePictureId(size, face.sex, face.person, face.emotion);
}

bool CTaskIdentificationFacialEmotions::Demonstrate(ITaskRunData* runData) {
  std::mt19937 random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // The method returns false only here; an escape later still ends the run and returns true.
  if (!CTaskBase::BeginRun(runData)) return false;
  m_faceX = m_centreX + kFaceX;
  m_faceY = m_centreY + kFaceY;
  HideSignal(0);
  // An escape during this opening wait skips every face, but EndRun below still runs.
  bool stop = WaitKeyUntil(GetRunTime() + kDemonstrationStartMs) == kScanEscape;
  // A face of the part's emotion, one of another emotion, then the part's again.
  const int own = m_partIndex + 1;
  // A draw below own is kept and a draw at or above own moves up by one, so other never equals
  // own; with own 3, a draw of 2 stays 2 and a draw of 3 becomes 4.
  int other = static_cast<int>(random() % (kFaceEmotions - 1));
  if (other >= own) ++other;
  for (int emotion : {own, other, own}) {
    if (stop) break;
    // The first letter alternates with the parity of the part index, the second character is '1'
    // or '2' at random, and the third is the emotion digit; any later bytes are zero.
    const char code[kTrialCodeSize] = {m_partIndex % 2 == 0 ? 'm' : 'w', random() % 2 ? '2' : '1',
                                       static_cast<char>('0' + emotion)};
    ShowSignal(code, m_host->display, 0);
    stop = WaitSpaceChange() == kScanEscape;
  }
  EndRun();
  return true;
}

int32_t CTaskIdentificationFacialEmotions::ComputeVariables(ITaskRunData* runData) {
  const int32_t index = CTaskBase::ComputeVariables(runData);
  if (index < 0) return index;
  // A negative index from the base is passed on unchanged; without a run context the splits cannot
  // be made, so the method returns -1.
  if (!m_runContext) return -1;
  return msfa::ComputePartSplits(*runData, *m_runContext, index, kParts, ife::kFullLists, ife::kShortLists);
}

}  // namespace qel
