# How the program is linked on POSIX systems, for a quick start: a start-up
# to the list screen takes a few milliseconds, and the loader's work is a
# good part of them.
#   - The C++ runtime (libstdc++, libgcc) is linked in: loading its shared
#     library and binding its symbols cost more than the rest of the C++
#     program's start. The program then needs only libc and ncursesw.
#   - Sections nothing uses are dropped (most of the C++ runtime), so the
#     pages start-up touches lie closer together.
#   - Relative relocations are packed (DT_RELR, where the linker has it):
#     the loader reads a few hundred bytes instead of tens of kilobytes.
# Not with the sanitizers, which bring a runtime of their own.
if(NOT KESTREL_SANITIZE)
  include(CheckLinkerFlag)
  target_link_options(kestrelmark PRIVATE -static-libstdc++ -static-libgcc LINKER:--gc-sections)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KESTREL_LINKER_PACKS_RELOCATIONS)
  if(KESTREL_LINKER_PACKS_RELOCATIONS)
    target_link_options(kestrelmark PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
endif()
