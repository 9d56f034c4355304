# quenda_man_page(TOOL "what it does")
# The tool's manual page, made at build time from its own --help and --version by help2man, so
# that the page never says other than the program; build/man/TOOL.1. A test renders it with man
# and has groff check it. Without help2man (install-deps installs it) there are no pages.
find_program(HELP2MAN_PROGRAM help2man)

function(quenda_man_page tool description)
  if(NOT HELP2MAN_PROGRAM)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${tool}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN_PROGRAM} --no-info --section=1 --source=Quenda
            "--name=${description}" --output=${page} $<TARGET_FILE:${tool}>
    DEPENDS ${tool}
    COMMENT "Writing the manual page of ${tool}"
    VERBATIM)
  add_custom_target(${tool}_man_page ALL DEPENDS ${page})
  if(QUENDA_BUILD_TESTS)
    add_test(NAME ManPage.${tool}.Renders
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-man-page.sh ${page} ${tool})
  endif()
endfunction()
