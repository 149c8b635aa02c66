# Writes the desktop entry for the prefix being installed into. Run by `cmake --install` and by cpack;
# NUBO_DESKTOP_TEMPLATE and NUBO_DESKTOP_WORK_DIR are set just before.
#
# The Exec key names <prefix>/bin/nubo. A path with anything besides plain characters is quoted as the
# desktop entry format asks: in double quotes with ", `, $ and \ escaped, then every backslash doubled
# for the string value, and "%" doubled (the installer script on the medium does the same).

set(nubo_exec "${CMAKE_INSTALL_PREFIX}/bin/nubo")
if(NOT nubo_exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" nubo_exec "${nubo_exec}")
  string(REPLACE "\"" "\\\"" nubo_exec "${nubo_exec}")
  string(REPLACE "`" "\\`" nubo_exec "${nubo_exec}")
  string(REPLACE "$" "\\$" nubo_exec "${nubo_exec}")
  set(nubo_exec "\"${nubo_exec}\"")
  string(REPLACE "\\" "\\\\" nubo_exec "${nubo_exec}")
endif()
string(REPLACE "%" "%%" nubo_exec "${nubo_exec}")

file(READ "${NUBO_DESKTOP_TEMPLATE}" nubo_entry)
string(REPLACE "@NUBO_EXEC@" "${nubo_exec}" nubo_entry "${nubo_entry}")
# The template is <desktop file id>.desktop.in; the entry keeps its name without ".in".
get_filename_component(nubo_entry_name "${NUBO_DESKTOP_TEMPLATE}" NAME)
string(REGEX REPLACE "\\.in$" "" nubo_entry_name "${nubo_entry_name}")
file(WRITE "${NUBO_DESKTOP_WORK_DIR}/${nubo_entry_name}" "${nubo_entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${NUBO_DESKTOP_WORK_DIR}/${nubo_entry_name}")
