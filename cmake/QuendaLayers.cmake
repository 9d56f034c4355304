# quenda_public_headers(TARGET FOLDER)
# The library's public include folder is one of its own, holding only FOLDER (under the same
# path, so includes read "FOLDER/header.h" as everywhere else). A library therefore reaches the
# headers of what it links and nothing else: an include that climbs to a higher layer does not
# compile.
function(quenda_public_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
