# How NUBO is laid out when installed, and the ways to install it.
#
#   <prefix>/lib/nubo/                    the programs nubo, nubo-tool and nubo-xls-reader, printers.ini and
#                                         the other data
#   <prefix>/lib/nubo/driver/3/           libprnlink.so, the emulated printer's library
#   <prefix>/bin/nubo, bin/nubo-tool      links to the programs
#   <prefix>/share/man/man1/nubo.1.gz, nubo-tool.1.gz, made from the programs' --help (src/help)
#   <prefix>/share/bash-completion/completions/nubo-tool
#   <prefix>/share/doc/nubo/changelog.gz
#   <prefix>/share/applications/<id>.desktop, share/mime/packages/nubo.xml (*.zvd),
#   <prefix>/share/metainfo/<id>.metainfo.xml, share/doc/nubo/copyright,
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/nubo.png and mimetypes/application-x-nubo-zvd.png
# where <id> is the desktop file id NUBO_DESKTOP_ID (the program sets the same name at start).
#
# `cmake --install`, the Debian package (cpack) and the installation medium (target medium) all use these
# rules. Everything is in the default install component except the desktop entry, whose Exec line names
# the installed program and so is written at install time; the medium's installer writes its own.

set(NUBO_DESKTOP_ID io.github.nubo_project.nubo)

install(TARGETS prnlink LIBRARY DESTINATION lib/nubo/driver/3)

# bin/nubo and bin/nubo-tool are relative links, right in any prefix; the programs stay beside their
# data files.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging/launcher")
foreach(program nubo nubo-tool)
  file(CREATE_LINK ../lib/nubo/${program} "${CMAKE_BINARY_DIR}/packaging/launcher/${program}" SYMBOLIC)
  install(FILES "${CMAKE_BINARY_DIR}/packaging/launcher/${program}" DESTINATION bin)
endforeach()

install(FILES ${NUBO_MAN_PAGES} DESTINATION share/man/man1)
install(FILES ${NUBO_BASH_COMPLETION} DESTINATION share/bash-completion/completions)

# The changelog, compressed as Debian installs it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/changelog")
execute_process(COMMAND gzip -9nc "${CMAKE_CURRENT_LIST_DIR}/changelog"
                OUTPUT_FILE "${CMAKE_BINARY_DIR}/packaging/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz" DESTINATION share/doc/nubo)

install(FILES "${CMAKE_CURRENT_LIST_DIR}/nubo-mime.xml" DESTINATION share/mime/packages RENAME nubo.xml)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/${NUBO_DESKTOP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION share/doc/nubo)

# The desktop shows the program's own window icon when the tree has it, else the packaging's.
set(nubo_icon_dir "${CMAKE_CURRENT_LIST_DIR}/icons")
if(EXISTS "${CMAKE_SOURCE_DIR}/resources/images/nubo-256.png")
  set(nubo_icon_dir "${CMAKE_SOURCE_DIR}/resources/images")
endif()
foreach(size 16 32 48 64 128 256)
  install(FILES "${nubo_icon_dir}/nubo-${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME nubo.png)
  # The icon of .zvd documents.
  install(FILES "${CMAKE_SOURCE_DIR}/resources/images/mimetypes/application-x-nubo-zvd-${size}.png"
          DESTINATION share/icons/hicolor/${size}x${size}/mimetypes RENAME application-x-nubo-zvd.png)
endforeach()

install(CODE "set(NUBO_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/${NUBO_DESKTOP_ID}.desktop.in\")
set(NUBO_DESKTOP_WORK_DIR \"${CMAKE_BINARY_DIR}/packaging\")" COMPONENT desktop-entry)
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake" COMPONENT desktop-entry)

# The installation medium: <build>/medium/SetUp, and Application/ with the installer and the payload.
if(TARGET nubo-setup)
  add_custom_target(medium
    COMMAND "${CMAKE_COMMAND}" "-DNUBO_BUILD_DIR=${CMAKE_BINARY_DIR}" "-DNUBO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "-DNUBO_SETUP_PROGRAM=$<TARGET_FILE:nubo-setup>" "-DNUBO_MEDIUM_DIR=${CMAKE_BINARY_DIR}/medium"
            "-DNUBO_DESKTOP_ID=${NUBO_DESKTOP_ID}"
            -P "${CMAKE_CURRENT_LIST_DIR}/MakeMedium.cmake"
    COMMENT "Making the installation medium in ${CMAKE_BINARY_DIR}/medium"
    VERBATIM)
  # Every target whose files are installed.
  add_dependencies(medium nubo nubo-tool nubo-xls-reader prnlink nubo-setup nubo_help_files)
endif()

# The Debian package: cpack -G DEB in the build folder, or the target package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nubo)
set(CPACK_PACKAGE_VENDOR ZENKOR)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory manager for ORBEL PRO label printers")
# No line may start with "." (it would read as a paragraph break) or be longer than 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "NUBO (DATA memory system) manages the registered memory of ORBEL PRO label\n\
printers: label files, address and name records and user-drawn characters. It\n\
moves them between the printer and document files (.zvd), imports and exports\n\
address and name lists, and has a zoomed bitmap editor for characters. Its\n\
user interface is in Japanese. Without a printer, nubo --emulated starts it on\n\
an emulated one.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ZENKOR NUBO team <nubo@zenkor.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups and libzip are loaded when first needed, so the library scan does not see them.
# The help viewer needs Qt's SQLite driver (Debian only recommends it); Qt's own dialogs are shown in
# Japanese from Qt's translations; the forms use whichever of the two Japanese gothic fonts is there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2, libzip4, libqt6sql6-sqlite, qt6-translations-l10n, fonts-ipafont-gothic | fonts-noto-cjk")
# On a Wayland session Qt needs its Wayland plugin, or it falls back to X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
include(CPack)

# The desktop entry, the AppStream file, the document icon and the copyright file as installed, and the
# double-size pictures.
add_test(NAME package_TestPackageFiles
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/package/TestPackageFiles.sh" "${CMAKE_COMMAND}"
                 "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}" "${NUBO_DESKTOP_ID}" "${PROJECT_VERSION}")
set_tests_properties(package_TestPackageFiles PROPERTIES LABELS package TIMEOUT 120)
# The Debian package: lintian, its files, and manual pages that say what --help says.
add_test(NAME package_TestDebianPackage
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/package/TestDebianPackage.sh" "${CMAKE_CPACK_COMMAND}"
                 "${CMAKE_BINARY_DIR}" "$<TARGET_FILE:nubo-tool>" "$<TARGET_FILE:nubo>" "${NUBO_DESKTOP_ID}")
set_tests_properties(package_TestDebianPackage PROPERTIES LABELS package TIMEOUT 600)
