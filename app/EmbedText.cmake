# Writes the text file IN into the header OUT as the string_view NAME, so the program carries
# its data and needs no file beside it. Run at build time: cmake -DIN= -DOUT= -DNAME= -P
file(READ "${IN}" text)
set(delimiter "embedded_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string end marker )${delimiter}\"")
endif()
get_filename_component(source "${IN}" NAME)
file(WRITE "${OUT}"
  "// ${source}, built into the program. Generated from the data file at build time.\n"
  "#pragma once\n\n#include <string_view>\n\n"
  "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
