# cmake -DAUTHOR_TEXTS=<AuthorTexts.cmake> -DOUTPUT=<header> -DSETTING=<NAME|...>
#       -DCODE=<character code> -P WriteWithControlCharacter.cmake
#
# Writes an author header whose SETTING text holds the character CODE; the
# write must stop with an error. Reaching the end is reported as a failure.
include(${AUTHOR_TEXTS})
string(ASCII ${CODE} control)
set(NAME "A. N. Author")
set(QUALIFICATION "B.Sc.")
set(PROFESSION "Teacher")
set(PHONE "555-0123")
set(${SETTING} "before${control}after")
zoridozo_write_author_header(${OUTPUT}
  NAME "${NAME}" QUALIFICATION "${QUALIFICATION}" PROFESSION "${PROFESSION}" PHONE "${PHONE}")
message(FATAL_ERROR "the control character in ${SETTING} was accepted")
