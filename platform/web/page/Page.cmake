# The browser build's two programs, made from the app's objects: the headless driver run by
# node (the real file system, one file), and the page with its fonts, manifest and service
# worker, all in build/web/site.
add_executable(puzzleduo main.cpp NoWindow.cpp)
target_link_libraries(puzzleduo PRIVATE app_core platform_headless)
target_link_options(puzzleduo PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

set(PAGE_SOURCE ${CMAKE_SOURCE_DIR}/platform/web/page)
set(SITE ${CMAKE_BINARY_DIR}/site)

# The faces trimmed to Latin-1, general punctuation and arrows: the app's texts and most names a
# catalogue may carry, at a twentieth of the size.
set(FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(FONT_UNICODES "U+0020-007E,U+00A0-00FF,U+0152-0153,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193")
set(PACKED_FONTS)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(
    OUTPUT ${FONT_DIR}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FONT_DIR}
    COMMAND pyftsubset /usr/share/fonts/truetype/dejavu/${face}.ttf --unicodes=${FONT_UNICODES}
            --layout-features= --no-hinting --desubroutinize --drop-tables+=FFTM
            --output-file=${FONT_DIR}/${face}.ttf
    DEPENDS /usr/share/fonts/truetype/dejavu/${face}.ttf
    COMMENT "Trimming ${face} for the page"
    VERBATIM)
  list(APPEND PACKED_FONTS ${FONT_DIR}/${face}.ttf)
endforeach()
add_custom_target(page_fonts DEPENDS ${PACKED_FONTS})

add_executable(puzzleduo_web main.cpp WebWindow.cpp)
target_link_libraries(puzzleduo_web PRIVATE app_core platform_headless platform_web)
add_dependencies(puzzleduo_web page_fonts)
set_target_properties(puzzleduo_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE}
  OUTPUT_NAME puzzleduo LINK_DEPENDS "${PAGE_SOURCE}/pre.js;${PACKED_FONTS}")
target_link_options(puzzleduo_web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_puzzleduo_state -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  --pre-js ${PAGE_SOURCE}/pre.js --preload-file ${FONT_DIR}@/fonts)

foreach(file index.html manifest.webmanifest sw.js icon.svg)
  configure_file(${PAGE_SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
