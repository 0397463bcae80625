# The built-in skin "def": its description and a resource pack ("skin.pack",
# compiled with rcc -binary) holding the style sheet, the scan-memory bar's
# pictures and the interface translations, compiled with lrelease from the
# .ts sources here. It lies where the path registry looks for the built-in
# skin: share/quillpad/skin/def beside the program's folder, in the build
# tree as in the installation. The languages it carries are the "locales"
# of its description.
find_package(Qt5 5.15 REQUIRED COMPONENTS LinguistTools)

set(QP_SKIN_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(QP_SKIN_TRANSLATIONS ${CMAKE_CURRENT_BINARY_DIR}/skin-translations)
set(QP_DEFAULT_SKIN_DIR ${PROJECT_BINARY_DIR}/app/share/quillpad/skin/def)
file(MAKE_DIRECTORY ${QP_SKIN_TRANSLATIONS})

file(GLOB skin_ts CONFIGURE_DEPENDS ${QP_SKIN_SOURCE}/translations/*.ts)
set_source_files_properties(${skin_ts} PROPERTIES OUTPUT_LOCATION ${QP_SKIN_TRANSLATIONS})
qt5_add_translation(skin_qm ${skin_ts})

configure_file(${QP_SKIN_SOURCE}/skin.qrc.in ${CMAKE_CURRENT_BINARY_DIR}/skin.qrc @ONLY)
file(GLOB skin_images CONFIGURE_DEPENDS ${QP_SKIN_SOURCE}/images/*.png)
add_custom_command(OUTPUT ${QP_DEFAULT_SKIN_DIR}/skin.pack ${QP_DEFAULT_SKIN_DIR}/description.xml
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QP_DEFAULT_SKIN_DIR}
  COMMAND Qt5::rcc -binary ${CMAKE_CURRENT_BINARY_DIR}/skin.qrc -o ${QP_DEFAULT_SKIN_DIR}/skin.pack
  COMMAND ${CMAKE_COMMAND} -E copy ${QP_SKIN_SOURCE}/def/description.xml ${QP_DEFAULT_SKIN_DIR}/description.xml
  DEPENDS ${skin_qm} ${skin_images} ${QP_SKIN_SOURCE}/macStyle.css ${QP_SKIN_SOURCE}/def/description.xml
    ${CMAKE_CURRENT_BINARY_DIR}/skin.qrc
  COMMENT "Building the default skin"
  VERBATIM)
add_custom_target(quillpad_default_skin ALL
  DEPENDS ${QP_DEFAULT_SKIN_DIR}/skin.pack ${QP_DEFAULT_SKIN_DIR}/description.xml)
add_dependencies(quillpad quillpad_default_skin)
install(FILES ${QP_DEFAULT_SKIN_DIR}/skin.pack ${QP_DEFAULT_SKIN_DIR}/description.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quillpad/skin/def)
