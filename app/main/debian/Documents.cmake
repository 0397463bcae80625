# What Debian asks of every installed program beside its files: the
# copyright file and the changelog in share/doc/quillpad, and a manual page
# for the program. The compressed copies are made with gzip -9n (no time
# stamp, so the same sources give the same package).
find_program(QP_GZIP gzip REQUIRED)
set(qp_debian_source ${CMAKE_CURRENT_LIST_DIR})
set(qp_debian_out ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(QP_VERSION ${PROJECT_VERSION})
configure_file(${qp_debian_source}/quillpad.1 ${qp_debian_out}/quillpad.1 @ONLY)
configure_file(${qp_debian_source}/changelog.in ${qp_debian_out}/changelog @ONLY)
set(qp_debian_documents)
foreach(document quillpad.1 changelog)
  add_custom_command(OUTPUT ${qp_debian_out}/${document}.gz
    COMMAND ${QP_GZIP} -9nf -k ${qp_debian_out}/${document}
    DEPENDS ${qp_debian_out}/${document}
    VERBATIM)
  list(APPEND qp_debian_documents ${qp_debian_out}/${document}.gz)
endforeach()
add_custom_target(quillpad_documents ALL DEPENDS ${qp_debian_documents})
add_dependencies(quillpad quillpad_documents)
install(FILES ${qp_debian_out}/quillpad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${qp_debian_source}/copyright ${qp_debian_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillpad)

# Maintainer scripts: only the purge, which removes what the program wrote
# for all users (the package's files go with the package itself): the
# all-users folder and the machine-wide settings the helper writes.
set(QP_ALL_USERS_PRODUCT_DIR ${QP_ALL_USERS_ROOT}/Quillpad)
set(QP_MACHINE_SETTINGS_DIR /etc/xdg/Velmor)
set(QP_MACHINE_SETTINGS_FILE ${QP_MACHINE_SETTINGS_DIR}/Quillpad.Settings.tconf)
configure_file(${qp_debian_source}/postrm ${qp_debian_out}/postrm @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
