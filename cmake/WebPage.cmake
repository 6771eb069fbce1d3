# The page: index.html from app/web/shell.html, the .wasm, and the content
# and font packed into one preloaded file system image (index.data).
set(MARKSMAN_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set(MARKSMAN_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The font packed into the page")

add_executable(marksman app/WebMain.cpp app/WebProbe.cpp app/Program.cpp app/FreshSceneGate.cpp)
marksman_link(marksman ${ENGINE_MODULES} ${GAME_MODULES})
target_link_libraries(marksman PRIVATE CLI11::CLI11)
target_compile_options(marksman PRIVATE ${MARKSMAN_WARNINGS})
target_link_options(marksman PRIVATE
  --shell-file "${CMAKE_SOURCE_DIR}/app/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${MARKSMAN_WEB_FONT}@${MARKSMAN_WEB_FONT}"
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  # The page stays readable (and no HTML minifier is needed).
  -sMINIFY_HTML=0
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']")
set_target_properties(marksman PROPERTIES
  OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${MARKSMAN_WEB_OUT}"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/shell.html")
