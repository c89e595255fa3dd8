# What the Windows zip holds for its reader, beside kestrelmark.exe and the
# demo saves: README.txt, a quick start (doc/windows-readme.txt), and
# kestrelmark-manual.txt, the manual page rendered as text by groff (Debian:
# groff-base), both with CR LF line ends, as Windows' own editors expect.
find_program(KESTREL_GROFF groff)
if(NOT KESTREL_GROFF)
  message(FATAL_ERROR "groff not found: the Windows build renders its manual with it (Debian: groff-base)")
endif()
set(KESTREL_WINDOWS_README ${CMAKE_BINARY_DIR}/README.txt)
set(KESTREL_WINDOWS_MANUAL ${CMAKE_BINARY_DIR}/kestrelmark-manual.txt)
configure_file(doc/windows-readme.txt ${KESTREL_WINDOWS_README} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT ${KESTREL_WINDOWS_MANUAL}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${KESTREL_GROFF} -DSOURCE=${PROJECT_SOURCE_DIR}/doc/kestrelmark.1
          -DOUTPUT=${KESTREL_WINDOWS_MANUAL} -P ${PROJECT_SOURCE_DIR}/cmake/text_manual.cmake
  DEPENDS doc/kestrelmark.1 cmake/text_manual.cmake
  COMMENT "Rendering the manual as text for Windows")
add_custom_target(windows_manual ALL DEPENDS ${KESTREL_WINDOWS_MANUAL})
