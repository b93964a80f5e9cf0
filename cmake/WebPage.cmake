# castaway_web_page(<target>): links the game as a browser page's module.
#
# The output is <target>.js and <target>.wasm, with the assets packed into
# <target>.data (mounted at /assets, which CASTAWAY_DEFAULT_ASSETS_DIR
# names) and the font cut down to the characters of the game's texts
# (tools/web/subset_font.py) at /assets/fonts/castaway.ttf. The page that
# loads them is src/app/web/page; tools/web/build.sh puts it all together in
# build/web.
#
# No blocking waits and no Asyncify: the page calls the loop
# (castaway_web_frame) and the module never sleeps. The runtime stays after
# main returns, as the game does.

set(CASTAWAY_WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
    CACHE FILEPATH "The font the web page's subset is cut from (fonts-wqy-microhei)")

function(castaway_web_page target)
  set(font ${CMAKE_CURRENT_BINARY_DIR}/fonts/castaway.ttf)
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/assets/loc/* ${PROJECT_SOURCE_DIR}/assets/layouts/*
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/web/subset_font.py
            ${CASTAWAY_WEB_FONT_SOURCE} ${font}
            --texts ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/src
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/subset_font.py ${CASTAWAY_WEB_FONT_SOURCE} ${text_files}
    COMMENT "Cutting the web font down to the game's characters"
    VERBATIM)
  add_custom_target(${target}_web_font DEPENDS ${font})
  add_dependencies(${target} ${target}_web_font)

  # The packed assets change whenever a file under assets/ does.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set(openal_pace ${PROJECT_SOURCE_DIR}/src/app/web/openal_pace.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files} ${font} ${openal_pace})

  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@/assets/fonts/castaway.ttf"
    "SHELL:--post-js ${openal_pace}"
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,UTF8ToString
    -lidbfs.js
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2)
endfunction()
