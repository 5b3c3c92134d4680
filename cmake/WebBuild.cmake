# What a build for the web (emscripten's toolchain, Qt for WebAssembly from
# tools/web/qt.sh) needs beyond the Linux one: the core's test programs run
# under node, resources without zstd, and the site: the page, its script, the
# program's .js and .wasm and the licences of what it ships.

# Programs of emscripten 3.1.6 fail under node 18 and later unless node
# leaves out its own fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
# The core's tests hold large tables; the heap grows as they need.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

macro(zoridozo_web_runtime)
  # Debian's host rcc compresses with zstd unless told not to; Qt for the web
  # is built without it. qt_add_resources asks the target's feature itself,
  # AUTORCC does not.
  if(NOT QT_FEATURE_zstd)
    list(APPEND CMAKE_AUTORCC_OPTIONS --no-zstd)
  endif()
endmacro()

# The Liberation faces the captions ask for, the ones the Linux package
# depends on (fonts-liberation), so that the captions are drawn alike.
set(ZORIDOZO_WEB_FONT_DIR /usr/share/fonts/truetype/liberation)
set(ZORIDOZO_WEB_FONTS LiberationSans-Regular.ttf LiberationSans-Bold.ttf
                       LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf)

# site/: everything a static web server serves.
function(zoridozo_web_site)
  set(site ${PROJECT_BINARY_DIR}/site)
  set(page ${PROJECT_SOURCE_DIR}/ui/web)
  # The page's side of the windows for screen readers.
  set(access ${PROJECT_SOURCE_DIR}/ui/webaccess/zoridozo-page-access.js)
  add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${page}/index.html ${page}/zoridozo-page.js ${page}/zoridozo-page.css
            ${access}
            $<TARGET_FILE_DIR:zoridozo>/zoridozo.js $<TARGET_FILE_DIR:zoridozo>/zoridozo.wasm
            ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/LICENSE ${site}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/fonts-liberation/copyright
            ${site}/LICENSE-fonts-liberation.txt
    DEPENDS zoridozo ${page}/index.html ${page}/zoridozo-page.js ${page}/zoridozo-page.css ${access}
    COMMENT "Making the site in ${site}"
    VERBATIM)
endfunction()
