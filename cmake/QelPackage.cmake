# The install rules of the product and its Debian package (cpack -G DEB).
# Every installed file is named here once, under the install prefix:
#   lib/qel/                      the program folder: the program, its plug-ins, the display
#                                 library, QelUninstall and the help books
#   share/applications/qel.desktop          the desktop entry (its Exec names the program in the
#                                           program folder of the prefix installed to)
#   share/applications/qel-print.desktop    "Print Qel model", the model file's print verb (the
#                                           program with --print)
#   share/icons/hicolor/scalable/apps/      the program's icon
#   share/icons/hicolor/scalable/mimetypes/ the model file's icon
#   share/mime/packages/qel.xml             the model file type
#   share/doc/qel-task-battery/             copyright and changelog.gz
# The package installs under /usr; its postinst makes the shared folder of the workstation
# users list (/var/lib/qel). Included last, when every target of the program folder is known.
set(QEL_PROGRAM_FOLDER lib/qel)
set(_package_dir ${CMAKE_SOURCE_DIR}/tools/uninstall/package)
set(_desktop_dir ${CMAKE_SOURCE_DIR}/app/desktop)
set(_package_name qel-task-battery)
set(_package_maintainer "Qel Task Battery maintainers <maintainers@qel-task-battery.org>")

get_property(_program_plugins GLOBAL PROPERTY QEL_PROGRAM_PLUGINS)
install(TARGETS Qel QelScreen QelUninstall ${_program_plugins}
        RUNTIME DESTINATION ${QEL_PROGRAM_FOLDER} LIBRARY DESTINATION ${QEL_PROGRAM_FOLDER})
install(DIRECTORY ${QEL_OUTPUT_DIR}/help DESTINATION ${QEL_PROGRAM_FOLDER} FILES_MATCHING PATTERN "*.htb")

# The desktop entry is written when it is installed: its Exec follows the prefix of that
# installation (/usr for the package, any other with cmake --install --prefix).
install(CODE "set(QEL_DESKTOP_ENTRY_IN \"${_desktop_dir}/qel.desktop.in\")
set(QEL_PRINT_ENTRY_IN \"${_desktop_dir}/qel-print.desktop.in\")
set(QEL_PROGRAM_FOLDER \"${QEL_PROGRAM_FOLDER}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/QelInstallDesktopEntry.cmake)
install(FILES ${_desktop_dir}/qel-task-battery.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${_desktop_dir}/application-x-qel-model.svg DESTINATION share/icons/hicolor/scalable/mimetypes)
install(FILES ${_desktop_dir}/qel-mime.xml DESTINATION share/mime/packages RENAME qel.xml)

# The package's documents: the copyright notice, and the changelog compressed the way Debian
# keeps it (gzip -9, no name or time stamp in the header, so the same text gives the same bytes).
file(STRINGS ${_package_dir}/changelog _changelog_top LIMIT_COUNT 1)
if(NOT _changelog_top MATCHES "^${_package_name} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${_package_dir}/changelog: its latest entry is not version ${PROJECT_VERSION}")
endif()
find_program(QEL_GZIP gzip REQUIRED)
set(_changelog_gz ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${_changelog_gz}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
                   COMMAND ${QEL_GZIP} -9nc ${_package_dir}/changelog > ${_changelog_gz}
                   DEPENDS ${_package_dir}/changelog VERBATIM)
add_custom_target(qel_package_changelog ALL DEPENDS ${_changelog_gz})
install(FILES ${_package_dir}/copyright ${_changelog_gz} DESTINATION share/doc/${_package_name})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged through DESTDIR with the package's own prefix, so that what is written when installed
# (the desktop entry) sees /usr and not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_PACKAGE_NAME ${_package_name})
set(CPACK_PACKAGE_VENDOR "Qel Task Battery")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Computer-assisted neuropsychological assessment")
# The extended description, one line of the control file each (an empty one parts paragraphs).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Qel Task Battery keeps projects of testees, builds experiment models (ordered"
  "lists of tasks with their parameters) and runs each task with the testee at"
  "the screen with millisecond timing."
  ""
  "It stores the per-trial responses and the per-task variables, computes"
  "norm-referenced Z-scores, prints reports and exports the scores as text,"
  "Excel and dBase files. Audited projects record who changed what and when.")
set(CPACK_PACKAGE_CONTACT "${_package_maintainer}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The windows and prints are laid out for Arial's metrics: Liberation Sans has them (the libraries'
# own dependencies are found from the binaries and added to this list).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS acl)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_package_dir}/postinst ${_package_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package holds stripped binaries (a RelWithDebInfo build keeps their debug symbols in the
# build's program folder).
set(CPACK_STRIP_FILES ON)
include(CPack)
