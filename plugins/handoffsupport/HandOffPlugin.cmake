# qp_add_handoff_plugin(<name> ID <module id> FILES <module files...>
#                       [QRC <resource file>] [LIBS <deps...>] [TEST_LIBS <deps...>] [DISPLAY])
#   One hand-off extension from plugins/<name>: its logic as the static
#   library plugin_<name> (linked into the module and into the tests), and the
#   module ext_<name> built from module/<Name>Module.cpp with the module's
#   description and files. The tests load the built module folder through
#   the extension host (QP_MODULE_FOLDER). DISPLAY: the tests show windows.
function(qp_add_handoff_plugin name)
  cmake_parse_arguments(ARG "DISPLAY" "ID;QRC" "FILES;LIBS;TEST_LIBS" ${ARGN})
  if(ARG_DISPLAY)
    set(QP_TESTS_USE_DISPLAY ON)
  endif()
  qp_add_module(plugin_${name} STATIC
    PUBLIC plugin_framework platform_handoff platform_settings logbook ${ARG_LIBS}
    TEST_DEPS testsupport app_extensions platform_ocrgate qp::log4cplus Qt5::Test ${ARG_TEST_LIBS})
  set_target_properties(plugin_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  file(GLOB module_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/module/*.cpp)
  qp_add_extension(ext_${name} ID ${ARG_ID} DLL ${name}
    DESCRIPTION module/description.xml FILES ${ARG_FILES}
    SOURCES ${module_sources} ${ARG_QRC} LIBS plugin_${name})
  if(TARGET plugin_${name}_tests)
    add_dependencies(plugin_${name}_tests ext_${name})
    target_compile_definitions(plugin_${name}_tests PRIVATE
      QP_MODULE_FOLDER="${PROJECT_BINARY_DIR}/extensions/${ARG_ID}")
    target_include_directories(plugin_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/plugins/handoffsupport/tests)
    target_link_libraries(plugin_${name}_tests PRIVATE testsupport_widgets)
    target_sources(plugin_${name}_tests PRIVATE ${ARG_QRC})
  endif()
endfunction()
