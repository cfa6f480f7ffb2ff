# Helpers shared by every folder.

# Precompiled headers: Qt's widely used headers, per target.
function(vexa_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString>
    <QtCore/QStringList>
    <QtCore/QVariant>
    <QtCore/QDate>
    <QtCore/QDateTime>
    <QtCore/QHash>
    <QtCore/QList>
    <memory>
    <optional>
    <functional>
    <vector>)
endfunction()

# vexa_library(NAME SOURCES ... LIBS ...): a shared library of the framework,
# the services or a package; sources and headers of the folder.
function(vexa_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  vexa_pch(${name})
endfunction()

# vexa_test(NAME SOURCES ... LIBS ...): one GoogleTest executable per folder,
# registered with ctest test by test.
function(vexa_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} VexaTesting GTest::gtest)
  vexa_pch(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
endfunction()

# vexa_pacote(NAME SOURCES ... LIBS ...): adds a folder's units to a package, the
# shared library the programs load at start (VexaPk, VexaPkPb, ...). Several
# folders may add to one package; the first creates it. The folder's headers are
# public, so that its tests include them. The packages, in order of
# declaration, are the list the programs load (VexaPacotes.h, written by
# vexa_escrever_pacotes).
function(vexa_pacote name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET ${name})
    add_library(${name} SHARED)
    target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    vexa_pch(${name})
    set_property(GLOBAL APPEND PROPERTY VEXA_PACOTES ${name})
    # The programs load the packages at start: building them builds the packages.
    foreach(programa vexa vexa-job vexa-screenshots)
      if(TARGET ${programa})
        add_dependencies(${programa} ${name})
      endif()
    endforeach()
  endif()
  target_sources(${name} PRIVATE ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# Writes generated/VexaPacotes.h: the packages declared with vexa_pacote, which
# the programs load at start. Called once every folder is added.
function(vexa_escrever_pacotes)
  get_property(pacotes GLOBAL PROPERTY VEXA_PACOTES)
  set(itens "")
  foreach(p IN LISTS pacotes)
    string(APPEND itens "QStringLiteral(\"${p}\"), ")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/VexaPacotes.h CONTENT
"#pragma once
// The module's packages, as the build declares them (vexa_pacote): the list the
// programs load at start.
#include <QStringList>

inline QStringList VexaPacotes()
{
    return {${itens}};
}
")
endfunction()
