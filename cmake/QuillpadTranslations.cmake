# qp_add_translations(<target> PREFIX <resource folder> TS <.ts files...>)
#   Compiles the translation sources with lrelease and puts the .qm files
#   into the target's resources under :/<resource folder>/, each named as its
#   source (twitter_de_DE.ts -> twitter_de_DE.qm). An extension module loads
#   them from there for the interface language.
find_package(Qt5 5.15 REQUIRED COMPONENTS LinguistTools)

function(qp_add_translations target)
  cmake_parse_arguments(ARG "" "PREFIX" "TS" ${ARGN})
  if(NOT ARG_TS)
    return()
  endif()
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-translations)
  file(MAKE_DIRECTORY ${qm_dir})
  set_source_files_properties(${ARG_TS} PROPERTIES OUTPUT_LOCATION ${qm_dir})
  qt5_add_translation(qm_files ${ARG_TS})
  set(entries)
  foreach(qm IN LISTS qm_files)
    get_filename_component(name ${qm} NAME)
    string(APPEND entries "    <file alias=\"${name}\">${qm}</file>\n")
  endforeach()
  set(qrc ${qm_dir}/translations.qrc)
  file(GENERATE OUTPUT ${qrc} CONTENT
    "<RCC>\n  <qresource prefix=\"/${ARG_PREFIX}\">\n${entries}  </qresource>\n</RCC>\n")
  # rcc reads the .qm files, so they are made first.
  add_custom_target(${target}_qm DEPENDS ${qm_files})
  qt5_add_resources(resources ${qrc} OPTIONS -name ${target}_translations)
  set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS "${qm_files}")
  target_sources(${target} PRIVATE ${resources})
  add_dependencies(${target} ${target}_qm)
endfunction()
