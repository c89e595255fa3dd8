# Run as a script at build time (cmake -P): turns the pages' style sheet and
# scripts, kept as .css and .js files so they can be read and checked as
# what they are, into a C++ file of string constants, with the SHA-256 of
# each as the page's Content-Security-Policy names it (base64), so that the
# page allows exactly its own style and script and nothing else inline.
#   -DSOURCE_DIR=folder of the assets  -DOUTPUT=the .cpp to write
# A page's script is common.js followed by the page kind's own file.

# Base64 of a hexadecimal digest.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(position 0)
  while(position LESS length)
    # Three bytes (six hex digits) at a time; the last group may be short.
    math(EXPR remaining "${length} - ${position}")
    if(remaining GREATER_EQUAL 6)
      set(take 6)
    else()
      set(take ${remaining})
    endif()
    string(SUBSTRING "${hex}" ${position} ${take} group)
    set(padded "${group}")
    string(LENGTH "${padded}" padded_length)
    while(padded_length LESS 6)
      string(APPEND padded "0")
      string(LENGTH "${padded}" padded_length)
    endwhile()
    math(EXPR value "0x${padded}")
    math(EXPR characters "(${take} / 2) + 1")
    foreach(shift 18 12 6 0)
      if(characters GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND result "${character}")
        math(EXPR characters "${characters} - 1")
      else()
        string(APPEND result "=")
      endif()
    endforeach()
    math(EXPR position "${position} + ${take}")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The text as a C++ array initialiser of its bytes (no literal's length
# limit, no delimiter the text could hold).
function(bytes_of text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(([^,]*,){24})" "\\1\n" bytes "${bytes}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE_DIR}/page.css" style)
file(READ "${SOURCE_DIR}/common.js" common)
set(generated "// Written at build time by cmake/embed_page_assets.cmake; do not edit.\n")
string(APPEND generated "#include \"outputs/pages/page_assets.h\"\n\nnamespace km {\n\nnamespace {\n\n")

set(names style report comparison history)
set(text_style "${style}")
foreach(kind report comparison history)
  file(READ "${SOURCE_DIR}/${kind}.js" own)
  set(text_${kind} "${common}\n${own}")
endforeach()
foreach(name ${names})
  # A browser reads CR LF as LF before it checks the hash.
  string(REPLACE "\r" "" text_${name} "${text_${name}}")
  bytes_of("${text_${name}}" bytes)
  string(SHA256 digest "${text_${name}}")
  hex_to_base64(${digest} hash_${name})
  string(APPEND generated "constexpr char ${name}Text[] = {\n${bytes}\n};\n\n")
endforeach()
string(APPEND generated "}  // namespace\n\n")
string(APPEND generated "PageAsset pageStyle() {\n  return {{styleText, sizeof styleText}, \"sha256-${hash_style}\"};\n}\n\n")
string(APPEND generated "PageAsset pageScript(PageKind kind) {\n  switch (kind) {\n")
foreach(kind report comparison history)
  string(APPEND generated "    case PageKind::${kind}:\n      return {{${kind}Text, sizeof ${kind}Text}, \"sha256-${hash_${kind}}\"};\n")
endforeach()
string(APPEND generated "  }\n  return {};\n}\n\n}  // namespace km\n")

# Written only when it changed, so that nothing is rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL generated)
  file(WRITE "${OUTPUT}" "${generated}")
endif()
