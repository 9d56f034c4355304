# Probes that climb a layer: each is a file of a library's folder that includes one of the
# library's own headers, then a header of a higher layer, compiled with the library's own include
# path, definitions and options. The test passes only when the compiler refuses the climbing
# include for want of the header, so the first include proves the path is the library's own.

# quenda_layer_probe(NAME TARGET OWN_HEADER CLIMBING_HEADER)
function(quenda_layer_probe name target own climbing)
  set(probe layer_probe_${name})
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${own}\"\n#include \"${climbing}\"\n" @ONLY)
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${probe} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_include_directories(${probe} PRIVATE
    $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${probe} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${probe} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  add_test(NAME layer_probe.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
  string(REPLACE "." "\\." pattern "${climbing}")
  # GCC's wording, then Clang's.
  set_tests_properties(layer_probe.${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory;'${pattern}' file not found"
    # The probes build in the one build tree: one at a time.
    RESOURCE_LOCK quenda_build_tree)
endfunction()

quenda_layer_probe(preview_document_to_view quenda_preview_document
  preview/document/preview_document.h preview/view/preview_control.h)
quenda_layer_probe(preview_document_to_report quenda_preview_document
  preview/document/preview_document.h report_window/report/report_dates.h)
quenda_layer_probe(richtext_to_preview_document quenda_richtext
  platform/richtext/rtf_reader.h preview/document/preview_document.h)
quenda_layer_probe(dbwidgets_to_register quenda_dbwidgets
  platform/dbwidgets/db_grid.h loan_register/form1.h)
quenda_layer_probe(print_object_to_windows quenda_print_object
  print_object/print_run.h print_object/windows/preview_form.h)
quenda_layer_probe(report_to_window quenda_master_report
  report_window/report/report_dates.h report_window/window/main_form.h)
