# Precompiled headers: the toolkit headers (wxWidgets, GoogleTest, the standard library) parsed
# once for each set of compile flags and shared by every target that compiles with that set,
# instead of parsed again for each source.
#
#   cmake/pch/wx.h       libraries that link wxWidgets (position-independent code)
#   cmake/pch/test.h     test sources without wxWidgets (position-independent executable code)
#   cmake/pch/test_wx.h  test sources that link wxWidgets
#
# Each header is built once, by the object library qel_pch_<name>, and the targets reuse it
# (REUSE_FROM). GCC uses a precompiled header only where the flags it was built with agree with
# the source's (it warns through -Winvalid-pch and parses the headers itself otherwise): -fPIC
# or -fPIE, the optimisation, the wxWidgets macros, _REENTRANT (every test compiles with -pthread
# through Threads::Threads). So qel_precompile_headers(), run once every folder is read, picks the
# header for each target from what it links and whether it holds test sources (qel_add_test,
# qel_add_test_objects); nothing is written per target. Other executables, the libraries without
# wxWidgets (their sources include little), targets with compile options of their own and
# generated sources keep the plain compile. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds without them (to see that a source includes what it uses).

# Every target defined in <dir> and the folders below it; into out_var.
function(_qel_targets_under dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qel_targets_under(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The targets whose usage requirements (compile definitions and options) reach <target>: those it
# links and, through them, those they link publicly; into out_var.
function(_qel_usage_closure target out_var)
  get_target_property(todo ${target} LINK_LIBRARIES)
  if(NOT todo)
    set(todo "")
  endif()
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    # Private links of static libraries travel as $<LINK_ONLY:...>: no usage requirements.
    if(NOT TARGET "${lib}" OR lib IN_LIST seen)
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    list(APPEND seen ${lib})
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(_qel_add_pch_donor name header)
  add_library(qel_pch_${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/anchor.cpp)
  target_link_libraries(qel_pch_${name} PRIVATE ${ARGN})
  target_precompile_headers(qel_pch_${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
endfunction()

function(qel_precompile_headers)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(root_options DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  _qel_targets_under(${CMAKE_SOURCE_DIR} targets)

  _qel_add_pch_donor(wx wx.h Qel::wx)
  if(QEL_BUILD_TESTS)
    _qel_add_pch_donor(test test.h GTest::gtest Threads::Threads)
    _qel_add_pch_donor(test_wx test_wx.h GTest::gtest Threads::Threads Qel::wx)
    # Compiled as test sources are: position-independent executable code, the tests' optimisation.
    foreach(donor qel_pch_test qel_pch_test_wx)
      set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${donor} PRIVATE -fPIE ${QEL_TEST_COMPILE_OPTIONS})
    endforeach()
  endif()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(test ${target} QEL_TEST)
    # Options beyond those of every target (and of every test source) change what a header means.
    get_target_property(extra ${target} COMPILE_OPTIONS)
    if(NOT extra)
      set(extra "")
    endif()
    list(REMOVE_ITEM extra -fPIE ${root_options} ${QEL_TEST_COMPILE_OPTIONS})
    if(own OR reused OR extra)
      continue()
    endif()
    _qel_usage_closure(${target} libs)
    set(wx OFF)
    if(Qel::wx IN_LIST libs OR Qel::wxbase IN_LIST libs)
      set(wx ON)
    endif()
    if(test)
      if(wx)
        set(donor qel_pch_test_wx)
      else()
        set(donor qel_pch_test)
      endif()
    elseif(type STREQUAL "EXECUTABLE")
      continue()
    elseif(wx)
      set(donor qel_pch_wx)
    else()
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()
