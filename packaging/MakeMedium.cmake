# Makes an installation medium: SetUp at its root; Application/ with the installer Setup, the desktop
# entry template and payload/, the installed files of NUBO laid out as in the prefix.
#
#   cmake -DNUBO_BUILD_DIR=<build> -DNUBO_SOURCE_DIR=<source> -DNUBO_SETUP_PROGRAM=<nubo-setup>
#         -DNUBO_MEDIUM_DIR=<medium> -DNUBO_DESKTOP_ID=<desktop file id> -P MakeMedium.cmake

foreach(name NUBO_BUILD_DIR NUBO_SOURCE_DIR NUBO_SETUP_PROGRAM NUBO_MEDIUM_DIR NUBO_DESKTOP_ID)
  if("${${name}}" STREQUAL "")
    message(FATAL_ERROR "MakeMedium: ${name} is not set")
  endif()
endforeach()

# An earlier medium is replaced; a folder holding anything else is left alone.
if(EXISTS "${NUBO_MEDIUM_DIR}")
  file(GLOB present RELATIVE "${NUBO_MEDIUM_DIR}" "${NUBO_MEDIUM_DIR}/*")
  list(REMOVE_ITEM present SetUp Application)
  if(present)
    message(FATAL_ERROR "MakeMedium: ${NUBO_MEDIUM_DIR} holds other files (${present})")
  endif()
  file(REMOVE_RECURSE "${NUBO_MEDIUM_DIR}")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${NUBO_BUILD_DIR}" --prefix "${NUBO_MEDIUM_DIR}/Application/payload"
          --component Unspecified --strip
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "MakeMedium: installing into the payload failed (${result})")
endif()

set(programs OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE "${NUBO_SETUP_PROGRAM}" "${NUBO_MEDIUM_DIR}/SetUp")
file(CHMOD "${NUBO_MEDIUM_DIR}/SetUp" PERMISSIONS ${programs})
file(COPY "${NUBO_SOURCE_DIR}/packaging/Setup" DESTINATION "${NUBO_MEDIUM_DIR}/Application"
     FILE_PERMISSIONS ${programs})
file(COPY "${NUBO_SOURCE_DIR}/packaging/${NUBO_DESKTOP_ID}.desktop.in" DESTINATION "${NUBO_MEDIUM_DIR}/Application")
