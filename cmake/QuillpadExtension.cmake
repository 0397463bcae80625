# qp_add_extension(<target> ID <module id> DLL <library name> DESCRIPTION <file>
#                  SOURCES <sources...> [LIBS <deps...>] [FILES <extra files...>]
#                  [TRANSLATIONS <.ts files...>] [COMPONENT <name>] [XPAK])
#   One extension module: the shared library lib<DLL>.so, loaded at run time,
#   built with the description file (and any extra files, such as its icon)
#   into its module folder ${PROJECT_BINARY_DIR}/extensions/<ID>/, and
#   installed into the program's own extensions folder
#   <prefix>/lib/quillpad/extensions/<ID> by `cmake --install` (and so into
#   the Debian package). A COMPONENT other than the default is left out of a
#   full installation: `cmake --install <build> --component <name>` installs
#   it (test fixtures); the others are the component "extensions". XPAK also
#   zips the module folder into the package
#   ${PROJECT_BINARY_DIR}/extensions/<ID>.xpak.
#   The description's "dll" element must name <DLL>.
#   The module carries its own translations: the .ts files of the folder's
#   translations/ and those named by TRANSLATIONS (texts of a library it is
#   built on), compiled into its resources under :/translations/<ID>.
include(QuillpadTranslations)

function(qp_add_extension target)
  cmake_parse_arguments(ARG "XPAK" "ID;DLL;DESCRIPTION;COMPONENT" "SOURCES;LIBS;FILES;TRANSLATIONS" ${ARGN})
  foreach(required ID DLL DESCRIPTION SOURCES)
    if(NOT ARG_${required})
      message(FATAL_ERROR "qp_add_extension(${target}): ${required} is missing")
    endif()
  endforeach()
  set(module_dir ${PROJECT_BINARY_DIR}/extensions/${ARG_ID})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE hubline ${ARG_LIBS})
  file(GLOB own_ts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/*.ts)
  qp_add_translations(${target} PREFIX translations/${ARG_ID} TS ${own_ts} ${ARG_TRANSLATIONS})
  target_compile_definitions(${target} PRIVATE QP_MODULE_TRANSLATIONS=":/translations/${ARG_ID}")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_DLL} PREFIX "lib" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${module_dir}
    # The program has the libraries it links (libhubline ...) loaded already.
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Installed, a module finds the program's private libraries from its own
  # folder, under whatever prefix.
  file(RELATIVE_PATH to_libraries /${QP_INSTALL_EXTENSIONSDIR}/${ARG_ID} /${QP_INSTALL_PRIVATE_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
  # The module folder holds what the installed one holds.
  set(copied)
  foreach(file IN LISTS ARG_DESCRIPTION ARG_FILES)
    get_filename_component(name ${file} NAME)
    if(file STREQUAL ARG_DESCRIPTION)
      set(name description.xml)
    endif()
    add_custom_command(OUTPUT ${module_dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${module_dir}/${name}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file} VERBATIM)
    list(APPEND copied ${module_dir}/${name})
  endforeach()
  add_custom_target(${target}_files DEPENDS ${copied})
  add_dependencies(${target} ${target}_files)

  if(ARG_XPAK)
    # A package holds the module folder, named by the id, at its top; it is
    # made again whenever the library or a file of the folder changes.
    set(xpak ${PROJECT_BINARY_DIR}/extensions/${ARG_ID}.xpak)
    add_custom_command(OUTPUT ${xpak}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${xpak}
      COMMAND ${CMAKE_COMMAND} -E tar cf ${xpak} --format=zip -- ${ARG_ID}
      DEPENDS ${target} ${copied}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/extensions VERBATIM)
    add_custom_target(${target}_xpak ALL DEPENDS ${xpak})
  endif()

  set(destination ${QP_INSTALL_EXTENSIONSDIR}/${ARG_ID})
  # The modules are a component of their own ("extensions"), part of a full
  # installation and of the package.
  set(component_args COMPONENT extensions)
  if(ARG_COMPONENT)
    set(component_args COMPONENT ${ARG_COMPONENT} EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${destination} ${component_args})
  install(FILES ${copied} DESTINATION ${destination} ${component_args})
endfunction()
