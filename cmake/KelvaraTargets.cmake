# Shared warning set: every target of ours builds clean with it.
function(kelvara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
endfunction()

# Precompiled headers: the Qt, standard and GoogleTest headers that nearly every file includes
# are parsed once per target instead of once per file, which roughly halves a clean build.
set(KELVARA_PCH_CORE <QByteArray> <QDateTime> <QDir> <QFile> <QList> <QString> <QStringList>
    <algorithm> <functional> <memory> <optional> <string> <vector>)
set(KELVARA_PCH_UI ${KELVARA_PCH_CORE} <QApplication> <QImage> <QPainter> <QWidget>)

# A subsystem is two libraries: the headless core from the folder's own sources
# (Qt Core/Gui at most) and, when ui/ holds sources, a widget library on top of it.
function(kelvara_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER core_sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp_sources ${core_sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(${name} STATIC ${core_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_precompile_headers(${name} PRIVATE ${KELVARA_PCH_CORE})
    kelvara_warnings(${name})
  else()
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(ui_sources)
    add_library(${name}_ui STATIC ${ui_sources})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${ARG_UI_DEPENDS})
    target_precompile_headers(${name}_ui PRIVATE ${KELVARA_PCH_UI})
    kelvara_warnings(${name}_ui)
  endif()
endfunction()

# One GoogleTest executable per test folder, run headless in CTest.
function(kelvara_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kelvara_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${KELVARA_PCH_UI} <gtest/gtest.h>)
  kelvara_warnings(${name})
  add_dependencies(${name} program_data)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELVARA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KELVARA_PROGRAM_DIR=${KELVARA_PROGRAM_DIR}")
endfunction()
