# Settings shared by every Selvane target.
add_library(selvane_settings INTERFACE)
target_compile_features(selvane_settings INTERFACE cxx_std_20)
if(MSVC)
  # The sources are UTF-8 (French literals).
  target_compile_options(selvane_settings INTERFACE /W4 /utf-8)
else()
  target_compile_options(selvane_settings INTERFACE -Wall -Wextra -pedantic)
endif()
target_compile_definitions(selvane_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS_FOR_COROUTINES)

# ccache, told to ignore where the checkout lies so every clone shares the cache.
find_program(SELVANE_CCACHE ccache)
if(SELVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${SELVANE_CCACHE})
endif()
