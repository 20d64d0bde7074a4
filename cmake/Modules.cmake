# bq_module(NAME engine_core SOURCES a.cpp b.cpp PUBLIC_DEPS x y PRIVATE_DEPS z)
# One static library per folder (shared with BQ_SHARED_MODULES); a wrong dependency arrow becomes a link error.
function(bq_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(BQ_SHARED_MODULES)
    add_library(${M_NAME} SHARED ${M_SOURCES})
  else()
    add_library(${M_NAME} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Adds every direct child folder of DIR that has a CMakeLists.txt, in dependency-friendly
# alphabetical order (targets may be referenced before they are defined in CMake).
function(bq_add_module_dirs DIR)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${DIR} ${CMAKE_SOURCE_DIR}/${DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${DIR}/${child})
    elseif(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${DIR}/${child})
      # nested groups such as game/puzzles/<family>
      bq_add_module_dirs(${DIR}/${child})
    endif()
  endforeach()
endfunction()

# bq_test(NAME engine_core_tests SOURCES ... DEPS ... [NO_LEAK_CHECK]): a GoogleTest binary
# registered with ctest. NO_LEAK_CHECK is for binaries that draw with the system's GL driver: the
# leak checker can crash at exit walking the driver's thread-local blocks.
function(bq_test)
  cmake_parse_arguments(T "NO_LEAK_CHECK" "NAME" "SOURCES;DEPS" ${ARGN})
  if(T_NO_LEAK_CHECK)
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "BQ_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    DISCOVERY_TIMEOUT 60)
endfunction()

# bq_bench(NAME engine_bench SOURCES ... DEPS ...)
function(bq_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# bq_svg_art(TARGET name FOLDER sub FOR module): renders content/<sub>/*.svg to PNG at build time
# into ${BQ_GENERATED_DIR}/<sub>, where the asset database finds them as sprites ("<sub>/panel").
# No picture without its source: the SVG text is what is committed.
function(bq_svg_art)
  cmake_parse_arguments(A "" "TARGET;FOLDER;FOR" "" ${ARGN})
  find_program(BQ_RSVG_CONVERT rsvg-convert REQUIRED)
  file(GLOB svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${A_FOLDER}/*.svg)
  set(pngs)
  foreach(svg ${svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(png ${BQ_GENERATED_DIR}/${A_FOLDER}/${name}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${BQ_GENERATED_DIR}/${A_FOLDER}
      COMMAND ${BQ_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${A_FOLDER}/${name}.png"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(${A_TARGET} ALL DEPENDS ${pngs})
  add_dependencies(${A_FOR} ${A_TARGET})
endfunction()
