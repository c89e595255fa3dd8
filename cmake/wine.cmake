# Running the Windows build's own programs here (the demo-save tool, the unit
# tests) under Wine, in a Wine prefix of the build tree's own. Wine's debug
# messages stay off, and so do its .NET and HTML engines (nothing here needs
# them) and its debugger: a crashing test must fail, not wait in winedbg.
# Wine names files on this side in the locale's character set: without a
# UTF-8 locale (no LANG, as under cron or env -i) a name beyond ASCII could
# not be made, so the tests run in C.UTF-8 whatever the caller's locale.
find_program(KESTREL_WINE wine)
if(NOT KESTREL_WINE)
  message(WARNING "wine not found: the Windows build's tests and demo saves need it (Debian: wine wine64)")
  set(KESTREL_WINE wine)
endif()
set(KESTREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
  env -u LC_ALL LANG=C.UTF-8 WINEPREFIX=${KESTREL_WINEPREFIX} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe=d ${KESTREL_WINE})

# A fresh prefix takes Wine some seconds to set up: done once here, so
# that the first programs the build runs at once do not race to make it.
if(NOT EXISTS ${KESTREL_WINEPREFIX}/system.reg)
  message(STATUS "Creating the Wine prefix ${KESTREL_WINEPREFIX}")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd.exe /c exit
    OUTPUT_QUIET ERROR_QUIET)
endif()
