# Unity builds: the sources of a target compile sixteen at a time in one unit, so the headers they
# share are read, and their templates and inline functions compiled, once for the unit instead of
# once for each source. -DCMAKE_UNITY_BUILD=OFF compiles each source alone (to see that a source
# includes what it uses).
#
# A source that gives a file-local helper, constant or fixture class the name another source of its
# target gives one (a test's Slurp, a page's kBorder) compiles alone: QEL_SEPARATE_SOURCES lists
# them from the repository root (a new source that meets such a name fails its unit with a
# redefinition or an ambiguity: list it here, or give its helper a name of its own);
# qel_separate_sources(), run once every folder is read, marks them in the targets that hold them.
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the sources of a target several at a time in one unit")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Sources in one unit")

set(QEL_SEPARATE_SOURCES
  admin/tests/project_dialog_gui_test.cpp
  admin/tests/project_form_test.cpp
  admin/tests/testee_search_gui_test.cpp
  admin/tests/user_dialog_gui_test.cpp
  admin/ui/DlgHistory.cpp
  admin/ui/DlgModelsAvailable.cpp
  admin/ui/DlgProject.cpp
  admin/ui/DlgTesteeCode.cpp
  admin/ui/DlgTesteeSearch.cpp
  admin/ui/DlgUser.cpp
  admin/ui/DlgUsers.cpp
  admin/ui/MySysCfgPages.cpp
  admin/ui/MySysCfgScr.cpp
  app/tests/road/road_steps_runs.cpp
  app/tests/road/road_steps_tree.cpp
  common/RtfHtml.cpp
  db/export/ExcelDriver.cpp
  db/export/XlsxUpdate.cpp
  db/export/tests/excel_workbook_edges_test.cpp
  db/export/tests/excel_workbook_test.cpp
  db/tests/database_file_lock_test.cpp
  db/tests/missing_indexes_test.cpp
  display/ui/GlxVblankPresenter.cpp
  editors/ui/DlgModel.cpp
  editors/ui/DlgTaskParVar.cpp
  engine/run/tests/run_part_test.cpp
  engine/sound/SoundDevices.cpp
  engine/sound/SoundService.cpp
  engine/sound/capture/VoiceCapture.cpp
  engine/timer/TimerMs.cpp
  project/ProjectDbCfr.cpp
  project/QelProject.cpp
  project/RunStoreRetry.cpp
  project/tests/cfr_convert_test.cpp
  project/tests/lazy_arrays_test.cpp
  project/tests/plain_runs_test.cpp
  project/tests/qel_project_test.cpp
  scores/ScoreSheet.cpp
  scores/ui/DlgScore.cpp
  scores/ui/DlgScoreExport.cpp
  scores/ui/DlgScoreList.cpp
  tasks/plugins/sad/tests/sad_run_test.cpp
  tasks/plugins/sao2/tests/sao2_run_test.cpp
  tasks/tests/face_task_drawing_test.cpp
  tests/gallery/data_gallery.cpp
  tests/gallery/display_gallery.cpp
  tests/gallery/models_gallery.cpp
  tests/gallery/program_gallery.cpp
  tools/pictures/PictureRenderer.cpp
  tools/triallists/ChoiceTrialLists.cpp
  tools/triallists/FaceTrialLists.cpp
  tools/triallists/SpokenAnswerLists.cpp
  tools/triallists/SustainedAttentionLists.cpp
  ui/AssessmentsPageRules.cpp
  ui/ExportPageRules.cpp
  ui/ImportPageRules.cpp
  ui/ModelsPageRules.cpp
  ui/ProjectTree.cpp
  ui/tests/assessments_page_rules_test.cpp
  ui/tests/export_page_rules_test.cpp
  ui/tests/import_page_rules_test.cpp
  ui/tests/models_page_rules_test.cpp
  ui/tests/models_page_test.cpp
  ui/tests/project_file_rows_test.cpp
  ui/tests/projects_page_rules_test.cpp
  ui/tests/projects_page_test.cpp
  ui/ui/DlgAbout.cpp
  ui/ui/DlgHelp.cpp
  ui/ui/DlgTabAssessment.cpp
  ui/ui/DlgTabData.cpp
  ui/ui/DlgTabExport.cpp
  ui/ui/DlgTabImport.cpp
  ui/ui/DlgTabModel.cpp
  ui/ui/DlgTabProject.cpp
  ui/ui/PageControls.cpp
  ui/ui/QelViewTab.cpp
)

function(qel_separate_sources)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  _qel_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      # A path relative to the target's folder; the property is set through the whole path.
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      if(relative IN_LIST QEL_SEPARATE_SOURCES)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
