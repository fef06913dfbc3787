# The platform in the browser (emscripten): the browser backend in place of
# the SDL window, and the browser's half of each twin service: stb's PNG
# coder in place of libpng (pictures/browser/, Debian's libstb-dev,
# header-only) and no WAV files (sound/browser/). The headless backend stays.
add_library(kt_platform STATIC ${KT_PLATFORM_SOURCES}
  pictures/browser/png_stb.cpp
  pictures/browser/png_codec_browser.cpp
  pictures/browser/screen_file.cpp
  backends/browser/browser_audio.cpp
  backends/browser/browser_backend.cpp
  backends/browser/browser_keys.cpp
  sound/browser/wav_file.cpp)
find_path(KT_STB_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set_source_files_properties(pictures/browser/png_stb.cpp PROPERTIES COMPILE_OPTIONS "-isystem;${KT_STB_DIR}")
target_include_directories(kt_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kt_platform PRIVATE kt_raster kt_version)
# Every program links through the platform, so the browser's link options ride on it.
set(KT_BROWSER_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/backends/browser/browser_library.js)
target_link_options(kt_platform PUBLIC
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['kt_page_sleep']"
  # The standard library and printf never sleep (no callbacks into the
  # programs pass through them), so Asyncify need not instrument them: a
  # sixth of the wasm. Nor do scanf, the stdio writers and closers (their
  # indirect calls reach only fd_write, fd_read, fd_seek and fd_close), the
  # C++ runtime's casts and operator new. fsync must stay: it calls fd_sync.
  # Nor does the PNG coder (stb's decoder calls its reader through pointers,
  # which Asyncify would otherwise take for sleepers) or the PNG check, nor
  # the screen's words and cursor handed to the page, nor the lookup the
  # settings are read through (getenv, called through a pointer).
  "-sASYNCIFY_REMOVE=['std::*','*printf*','__cxxabiv1::*','*scanf*','__floatscan','scanexp','__shgetc','strtox*','__toread','__overflow*','__fwritex','fwrite','fputs','fflush','fclose','out','pad','fmt_fp','operator new*','stbi*','stbiw*','kt::stb::*','kt::checkPng*','kt::pngCrc*','kt::describeScreen*','kt::cursorIsAt*','kt::(anonymous namespace)::BrowserBackend::screenWords*','kt::(anonymous namespace)::BrowserBackend::cursorAt*','kt::SettingLookup*']"
  # The download is what a first visit waits for: emmalloc is a sixth of
  # dlmalloc's size, and the programs allocate little.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_kt_browser_keys_waiting','_kt_browser_pointer','_kt_browser_screen_png','_kt_browser_keep_work','_malloc','_free']"
  --js-library=${KT_BROWSER_LIBRARY})
set_property(TARGET kt_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${KT_BROWSER_LIBRARY})
