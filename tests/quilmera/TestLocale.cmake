# Builds the locale LOCALE (e.g. it_IT.UTF-8 from the sources INPUT and CHARMAP) into the
# folder DIR with LOCALEDEF, for the tests to reach through LOCPATH; writes DIR/STAMP
# whether or not localedef could build it (the tests look for the locale itself).
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${LOCALEDEF} -c -i ${INPUT} -f ${CHARMAP} ${DIR}/${LOCALE} OUTPUT_QUIET ERROR_QUIET)
file(TOUCH ${DIR}/${STAMP})
