# Copies the newest frame a headless run wrote into SHOTS to OUTPUT.
file(GLOB frames "${SHOTS}/frame-*.png")
if(NOT frames)
  message(FATAL_ERROR "the headless run wrote no frame into ${SHOTS}")
endif()
list(SORT frames)
list(GET frames -1 last)
file(COPY_FILE "${last}" "${OUTPUT}")
