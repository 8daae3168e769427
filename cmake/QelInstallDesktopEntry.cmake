# Run when the product is installed (install(SCRIPT) of QelPackage.cmake): writes the desktop
# entries into share/applications of the prefix of this installation, so that their Exec names
# the program in the program folder under that prefix: the program's own, and "Print Qel model",
# which the file managers offer among the applications of a model file. Like every installed
# file they go under DESTDIR, are announced and are listed in the install manifest.
#
# Set before: QEL_DESKTOP_ENTRY_IN and QEL_PRINT_ENTRY_IN (the templates) and QEL_PROGRAM_FOLDER
# (relative to the prefix).

# The program as the first word of Exec: a path with characters the desktop entry reserves is
# quoted ("\", "\"", "`" and "$" escaped inside the quotes), "%" is doubled, and every backslash
# is doubled once more because Exec is a string value.
set(QEL_PROGRAM "${CMAKE_INSTALL_PREFIX}/${QEL_PROGRAM_FOLDER}/Qel")
string(REPLACE "%" "%%" QEL_PROGRAM "${QEL_PROGRAM}")
string(REGEX MATCH "[] \t\"'\\\\<>~|&;$*?#()`[]" _qel_reserved "${QEL_PROGRAM}")
if(NOT _qel_reserved STREQUAL "")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" QEL_PROGRAM "${QEL_PROGRAM}")
  set(QEL_PROGRAM "\"${QEL_PROGRAM}\"")
  string(REPLACE "\\" "\\\\" QEL_PROGRAM "${QEL_PROGRAM}")
endif()

set(_qel_folder "${CMAKE_INSTALL_PREFIX}/share/applications")
foreach(_qel_entry "qel.desktop;${QEL_DESKTOP_ENTRY_IN}" "qel-print.desktop;${QEL_PRINT_ENTRY_IN}")
  list(GET _qel_entry 0 _qel_name)
  list(GET _qel_entry 1 _qel_template)
  message(STATUS "Installing: $ENV{DESTDIR}${_qel_folder}/${_qel_name}")
  configure_file("${_qel_template}" "$ENV{DESTDIR}${_qel_folder}/${_qel_name}" @ONLY NO_SOURCE_PERMISSIONS)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_qel_folder}/${_qel_name}")
endforeach()
