# The program's end-to-end share to the Twitter stand-in (included by
# app/main/CMakeLists.txt): the test, the stand-in it runs against and the
# module it copies into the user's extensions folder.
target_sources(quillpad_endtoend_tests PRIVATE ${PROJECT_SOURCE_DIR}/app/main/endtoend/ShareTwitterEndToEndTest.cpp)
target_link_libraries(quillpad_endtoend_tests PRIVATE twitter_service_fixture)
add_dependencies(quillpad_endtoend_tests ext_twitter)
