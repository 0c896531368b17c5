# Writes the menu entry from its template with the installed program's path, quoted as the
# program does for the user's own association (DesktopExecPath), and installs it.
set(path "${CAVORA_PROGRAM}")
foreach(c [[\]] [["]] [[`]] [[$]])
  string(REPLACE "${c}" "\\${c}" path "${path}")
endforeach()
string(REPLACE [[\]] [[\\]] path "${path}")
string(REPLACE "%" "%%" path "${path}")
file(READ "${CAVORA_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@EXEC@" "\"${path}\"" entry "${entry}")
file(WRITE "${CAVORA_DESKTOP_OUT}" "${entry}")
file(INSTALL "${CAVORA_DESKTOP_OUT}" DESTINATION "${CAVORA_APPLICATIONS}")
