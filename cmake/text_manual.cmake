# Renders the manual page as plain text for Windows, where there is no man,
# with its Windows words (the register W, -rW1):
# UTF-8 with a byte order mark (so that every Notepad reads it as UTF-8),
# CR LF line ends, no hyphenation, no overstriking.
#   cmake -DGROFF=groff -DSOURCE=kestrelmark.1 -DOUTPUT=kestrelmark-manual.txt -P text_manual.cmake
execute_process(
  COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-u -rHY=0 -rW1 ${SOURCE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE problems
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${SOURCE}: ${problems}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
