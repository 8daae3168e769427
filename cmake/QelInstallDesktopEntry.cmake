# Run when the product is installed (install(SCRIPT) of QelPackage.cmake): writes the desktop
# entry into share/applications of the prefix of this installation, so that its Exec names the
# program in the program folder under that prefix. Like every installed file it goes under
# DESTDIR, is announced and is listed in the install manifest.
#
# Set before: QEL_DESKTOP_ENTRY_IN (the template) and QEL_PROGRAM_FOLDER (relative to the prefix).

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
message(STATUS "Installing: $ENV{DESTDIR}${_qel_folder}/qel.desktop")
configure_file("${QEL_DESKTOP_ENTRY_IN}" "$ENV{DESTDIR}${_qel_folder}/qel.desktop" @ONLY NO_SOURCE_PERMISSIONS)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_qel_folder}/qel.desktop")
