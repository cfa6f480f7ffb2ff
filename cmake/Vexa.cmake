# Helpers shared by every folder.

# Build speed (measured in README, "Build time"):
# - Unity builds: the sources of every target made by vexa_library, vexa_pacote
#   and vexa_test are compiled thirty-two at a time in one unit (VEXA_UNITY=OFF:
#   file by file): each unit reads the headers and emits the inline and template
#   code its files share once more. A file whose names clash with another of
#   its target (a helper of the same name and signature in an anonymous
#   namespace, a local `using`) is named again after ISOLADOS in its helper's
#   call and compiled alone: vexa_test(X SOURCES A.cpp B.cpp LIBS ... ISOLADOS B.cpp).
# - Test programs: their own code, their support libraries (vexa_apoio_teste)
#   and their precompiled header are compiled without optimisation
#   (VEXA_OTIMIZACAO_TESTES, -O0 by default); the libraries they test keep the
#   build type's.
# - VEXA_DEPURACAO: full debug information (-g, default), lines (-g1: files and
#   lines in backtraces, a lighter and faster build, for CI) or none.
# Links with lld where the compiler driver can use it (faster than the default linker).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VEXA_LLD)
if(VEXA_LLD)
  add_link_options(-fuse-ld=lld)
endif()
option(VEXA_UNITY "Compile the targets of the helpers in unity batches" ON)
set(VEXA_DEPURACAO full CACHE STRING "Debug information: full, lines or none")
set(VEXA_OTIMIZACAO_TESTES -O0 CACHE STRING "Optimisation of the test programs' own code (empty: the build type's)")
if(VEXA_DEPURACAO STREQUAL "lines")
  add_compile_options(-g1)
elseif(VEXA_DEPURACAO STREQUAL "none")
  add_compile_options(-g0)
endif()

# vexa_unity(TARGET [ISOLATED FILES...]): the target in unity batches, the files
# given compiled alone.
function(vexa_unity target)
  if(NOT VEXA_UNITY)
    return()
  endif()
  get_target_property(ligado ${target} UNITY_BUILD)
  if(NOT ligado)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
    # In a unity unit GCC takes a type of an anonymous namespace, in a member of
    # another, for one declared in a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ARGN)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# Precompiled headers: Qt's widely used headers and the standard library's,
# compiled once per set of compiler flags by a small host target and reused by
# every target of that set (REUSE_FROM). GCC silently ignores a precompiled
# header built with a macro definition or code model (-fPIC, -fPIE) that its
# user lacks, so each host carries only the flags that all its users share:
# libraries (-fPIC), programs (-fPIE; the libraries' header where Qt gives them
# -fPIC too), tests (with GoogleTest and Qt Widgets in the header, -O0) and
# benchmarks (with Google Benchmark). CMake adds -Winvalid-pch, so that a
# header left unused is reported.
set(VEXA_PCH_CABECALHOS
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

# The include folders of Qt Widgets (without its definitions), for the tests'
# precompiled header.
function(_vexa_pch_widgets target)
  if(TARGET Qt6::Widgets)
    target_include_directories(${target} PRIVATE
      $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
      $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
endfunction()

function(_vexa_pch_hospedeiro nome)
  if(TARGET ${nome})
    return()
  endif()
  set(fonte ${PROJECT_SOURCE_DIR}/cmake/VexaPch.cpp)
  if(nome STREQUAL "VexaPchBiblioteca")
    # An object library: -fPIC from Qt, and no <target>_EXPORTS definition.
    add_library(${nome} OBJECT EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${nome} PRIVATE Qt6::Core)
    target_precompile_headers(${nome} PRIVATE ${VEXA_PCH_CABECALHOS})
  elseif(nome STREQUAL "VexaPchPrograma")
    add_executable(${nome} EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${nome} PRIVATE Qt6::Core)
    target_precompile_headers(${nome} PRIVATE ${VEXA_PCH_CABECALHOS})
  elseif(nome STREQUAL "VexaPchMedida")
    add_executable(${nome} EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${nome} PRIVATE Qt6::Core benchmark::benchmark)
    target_precompile_headers(${nome} PRIVATE ${VEXA_PCH_CABECALHOS} <QtCore/QCoreApplication> <benchmark/benchmark.h>)
  else()
    add_executable(${nome} EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${nome} PRIVATE Qt6::Core GTest::gtest)
    _vexa_pch_widgets(${nome})
    set(widgets)
    if(TARGET Qt6::Widgets)
      set(widgets <QtWidgets/QWidget> <QtWidgets/QApplication>)
    endif()
    target_precompile_headers(${nome} PRIVATE ${VEXA_PCH_CABECALHOS} <gtest/gtest.h> ${widgets})
    target_compile_options(${nome} PRIVATE ${VEXA_OTIMIZACAO_TESTES})
  endif()
endfunction()

# vexa_pch(TARGET [TESTE|MEDIDA]): the target takes the precompiled header of
# its flag set (TESTE: a test executable; MEDIDA: a benchmark program, with
# Google Benchmark in the header).
function(vexa_pch target)
  cmake_parse_arguments(A "TESTE;MEDIDA" "" "" ${ARGN})
  get_target_property(tipo ${target} TYPE)
  if(A_TESTE)
    set(hospedeiro VexaPchTeste)
    _vexa_pch_widgets(${target})
  elseif(A_MEDIDA AND tipo STREQUAL "EXECUTABLE")
    set(hospedeiro VexaPchMedida)
  elseif(tipo STREQUAL "EXECUTABLE")
    # Where Qt asks its users for position-independent code (-fPIC), as it
    # does the libraries, a program shares their header.
    get_target_property(pic Qt6::Core INTERFACE_POSITION_INDEPENDENT_CODE)
    get_target_property(opcoes Qt6::Core INTERFACE_COMPILE_OPTIONS)
    if(pic OR "-fPIC" IN_LIST opcoes)
      set(hospedeiro VexaPchBiblioteca)
    else()
      set(hospedeiro VexaPchPrograma)
    endif()
  else()
    set(hospedeiro VexaPchBiblioteca)
  endif()
  _vexa_pch_hospedeiro(${hospedeiro})
  target_precompile_headers(${target} REUSE_FROM ${hospedeiro})
endfunction()

# vexa_medidas(): the benchmark programs of the folder (and their kit) take
# the precompiled header of benchmarks; called deferred from the folder's list,
# so that it sees every program the list declares.
function(vexa_medidas)
  get_property(alvos DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(alvo IN LISTS alvos)
    get_target_property(tipo ${alvo} TYPE)
    if(tipo STREQUAL "EXECUTABLE" OR tipo STREQUAL "STATIC_LIBRARY")
      vexa_pch(${alvo} MEDIDA)
    endif()
  endforeach()
endfunction()

# vexa_library(NAME SOURCES ... LIBS ...): a shared library of the framework,
# the services or a package; sources and headers of the folder.
function(vexa_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ISOLADOS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  vexa_pch(${name})
  vexa_unity(${name} ${A_ISOLADOS})
  install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# vexa_test(NAME SOURCES ... LIBS ...): one GoogleTest executable per folder,
# registered with ctest test by test.
function(vexa_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ISOLADOS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} VexaTesting GTest::gtest)
  target_compile_options(${name} PRIVATE ${VEXA_OTIMIZACAO_TESTES})
  vexa_pch(${name} TESTE)
  vexa_unity(${name} ${A_ISOLADOS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED VexaBancos)
endfunction()

# vexa_apoio_teste(TARGET ...): targets that only the tests use (their support
# libraries, the small packages and programs they load), compiled like the test
# programs: without optimisation (VEXA_OTIMIZACAO_TESTES), with the tests'
# precompiled header (and the flags of GoogleTest it was built with). File by
# file: a program takes from a support library only the objects it needs (one
# of VexaTesting's holds a main function).
function(vexa_apoio_teste)
  foreach(alvo IN LISTS ARGN)
    target_compile_options(${alvo} PRIVATE ${VEXA_OTIMIZACAO_TESTES}
      $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
    target_compile_definitions(${alvo} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>)
    vexa_pch(${alvo} TESTE)
  endforeach()
endfunction()

# vexa_pacote(NAME SOURCES ... LIBS ...): adds a folder's units to a package, the
# shared library the programs load at start (VexaPk, VexaPkPb, ...). Several
# folders may add to one package; the first creates it. The folder's headers are
# public, so that its tests include them. The packages, in order of
# declaration, are the list the programs load (VexaPacotes.h, written by
# vexa_escrever_pacotes).
function(vexa_pacote name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ISOLADOS" ${ARGN})
  if(NOT TARGET ${name})
    add_library(${name} SHARED)
    target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    vexa_pch(${name})
    set_property(GLOBAL APPEND PROPERTY VEXA_PACOTES ${name})
    install(TARGETS ${name} LIBRARY DESTINATION lib)
    # The programs load the packages at start: building them builds the packages.
    foreach(programa vexa vexa-job vexa-screenshots)
      if(TARGET ${programa})
        add_dependencies(${programa} ${name})
      endif()
    endforeach()
  endif()
  target_sources(${name} PRIVATE ${A_SOURCES})
  vexa_unity(${name} ${A_ISOLADOS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# The targets of a folder and of the folders below it that compile sources.
function(_vexa_alvos pasta saida)
  get_property(todos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  set(alvos)
  foreach(alvo IN LISTS todos)
    get_target_property(tipo ${alvo} TYPE)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY" AND NOT tipo STREQUAL "UTILITY")
      list(APPEND alvos ${alvo})
    endif()
  endforeach()
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subpastas)
    _vexa_alvos(${s} mais)
    list(APPEND alvos ${mais})
  endforeach()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

# AUTOMOC only where it has something to do: a target none of whose sources
# (nor the headers beside them, where AUTOMOC looks) declares a Q_OBJECT,
# Q_GADGET or Q_NAMESPACE, or includes a moc file, is built without it (each
# such target cost a moc run and a compile of an empty file). The sources are
# read when CMake runs: the first Q_OBJECT of a target that had none is seen
# once CMake runs again (a change to a CMakeLists.txt, or `cmake .` in the
# build folder). Called once every folder is added.
function(vexa_automoc)
  _vexa_moc_sem_qt()
  _vexa_alvos(${PROJECT_SOURCE_DIR} alvos)
  foreach(alvo IN LISTS alvos)
    get_target_property(automoc ${alvo} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(fontes ${alvo} SOURCES)
    get_target_property(pasta ${alvo} SOURCE_DIR)
    set(precisa OFF)
    foreach(f IN LISTS fontes)
      if(f MATCHES "\\$<")
        set(precisa ON)
        break()
      endif()
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${pasta} OUTPUT_VARIABLE caminho)
      cmake_path(REMOVE_EXTENSION caminho LAST_ONLY OUTPUT_VARIABLE base)
      foreach(c ${caminho} ${base}.h ${base}.hpp ${base}_p.h)
        if(EXISTS ${c})
          file(STRINGS ${c} achados REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include.*(moc_.*\\.cpp|\\.moc)")
          if(achados)
            set(precisa ON)
            break()
          endif()
        endif()
      endforeach()
      if(precisa)
        break()
      endif()
    endforeach()
    if(NOT precisa)
      set_target_properties(${alvo} PROPERTIES AUTOMOC OFF)
    elseif(moc)
      set_target_properties(${alvo} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
  endforeach()
endfunction()

# moc reads every header that a header includes, once for each header it
# compiles: given Qt's and the compiler's include folders, it read Qt Widgets, Qt
# Core and the standard library for each of VexaPk's 123 headers (63 s of CPU;
# 8 s without them). Its output needs none of their declarations (the same files
# come out without them), so AUTOMOC runs it through a wrapper that leaves out
# the folders of Qt and of the system (the compiler's own and those under them).
# Sets `moc` in the caller to the wrapper.
macro(_vexa_moc_sem_qt)
  set(moc "")
  set(_pastas ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(QT6_INSTALL_PREFIX AND QT6_INSTALL_HEADERS)
    list(APPEND _pastas "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}")
  endif()
  set(_padroes "")
  foreach(_p IN LISTS _pastas)
    cmake_path(NORMAL_PATH _p)
    string(REGEX REPLACE "/$" "" _p "${_p}")
    if(_p)
      list(APPEND _padroes "-I${_p}|-I${_p}/*")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _padroes)
  list(JOIN _padroes "|" _padroes)
  if(TARGET Qt6::moc AND _padroes)
    set(moc ${CMAKE_BINARY_DIR}/generated/moc-sem-qt)
    file(GENERATE OUTPUT ${moc} CONTENT
"#!/bin/sh
# moc without the include folders of Qt and of the system (cmake/Vexa.cmake,
# _vexa_moc_sem_qt).
for a do
  shift
  case \"$a\" in
    ${_padroes}) ;;
    *) set -- \"$@\" \"$a\" ;;
  esac
done
exec $<TARGET_FILE:Qt6::moc> \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endmacro()

# Balances the unity units: a target of 34 files is compiled in two units of 17,
# not in one of 32 and one of 2. Called once every folder is added (a package
# takes files from several folders).
function(vexa_unidades)
  if(NOT VEXA_UNITY)
    return()
  endif()
  _vexa_alvos(${PROJECT_SOURCE_DIR} alvos)
  foreach(alvo IN LISTS alvos)
    get_target_property(ligado ${alvo} UNITY_BUILD)
    get_target_property(lote ${alvo} UNITY_BUILD_BATCH_SIZE)
    if(NOT ligado OR NOT lote)
      continue()
    endif()
    get_target_property(fontes ${alvo} SOURCES)
    set(n 0)
    foreach(f IN LISTS fontes)
      if(f MATCHES "\\.(cpp|cxx|cc)$")
        get_source_file_property(isolado ${f} TARGET_DIRECTORY ${alvo} SKIP_UNITY_BUILD_INCLUSION)
        if(NOT isolado)
          math(EXPR n "${n} + 1")
        endif()
      endif()
    endforeach()
    if(n GREATER lote)
      math(EXPR unidades "(${n} + ${lote} - 1) / ${lote}")
      math(EXPR lote "(${n} + ${unidades} - 1) / ${unidades}")
      set_target_properties(${alvo} PROPERTIES UNITY_BUILD_BATCH_SIZE ${lote})
    endif()
  endforeach()
endfunction()

# vexa_test_pacotes(TESTE ... PACOTES NAME ...): test programs that load packages
# at run time as the programs do (PACOTES TODOS: every package); the packages are
# built before them, wherever they are built (their folders may come after the
# test's). Resolved by vexa_ligar_pacotes_testes once every folder is added.
function(vexa_test_pacotes)
  cmake_parse_arguments(A "" "" "TESTE;PACOTES" ${ARGN})
  foreach(teste IN LISTS A_TESTE)
    foreach(pacote IN LISTS A_PACOTES)
      set_property(GLOBAL APPEND PROPERTY VEXA_PACOTES_TESTES "${teste}>${pacote}")
    endforeach()
  endforeach()
endfunction()

function(vexa_ligar_pacotes_testes)
  get_property(pacotes GLOBAL PROPERTY VEXA_PACOTES)
  get_property(pares GLOBAL PROPERTY VEXA_PACOTES_TESTES)
  foreach(par IN LISTS pares)
    string(REPLACE ">" ";" par "${par}")
    list(GET par 0 teste)
    list(GET par 1 pacote)
    set(lista ${pacote})
    if(pacote STREQUAL "TODOS")
      set(lista ${pacotes})
    endif()
    foreach(p IN LISTS lista)
      if(TARGET ${teste} AND TARGET ${p})
        add_dependencies(${teste} ${p})
      endif()
    endforeach()
  endforeach()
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
