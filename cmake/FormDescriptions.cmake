# A form's description is stored among the executable's resources under the name of its
# form class, the one its first line gives ("object Form1: TForm1" is the resource TForm1,
# which Windows spells TFORM1).
function(spanulo_form_class description out_var)
  file(STRINGS ${description} first_line LIMIT_COUNT 1)
  if(NOT first_line MATCHES "^object [A-Za-z_][A-Za-z0-9_]*: ([A-Za-z_][A-Za-z0-9_]*)")
    message(FATAL_ERROR "${description} does not begin with 'object <Name>: <Class>'")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
