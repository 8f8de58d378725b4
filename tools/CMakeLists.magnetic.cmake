# NOAA's coefficient file stays in the tree as published; the build converts
# it into GeographicLib's model format in the run directory's magnetic/.
set(WMM_SOURCE ${PROJECT_SOURCE_DIR}/data/magnetic/WMM2025.COF)
set(CORVALO_MAGNETIC_DIR ${CORVALO_RUN_DIR}/magnetic)
add_executable(wmm_convert ${CMAKE_CURRENT_LIST_DIR}/wmm_convert.cpp)
set(magnetic_outputs ${CORVALO_MAGNETIC_DIR}/wmm2025.wmm ${CORVALO_MAGNETIC_DIR}/wmm2025.wmm.cof)
add_custom_command(
  OUTPUT ${magnetic_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVALO_MAGNETIC_DIR}
  COMMAND wmm_convert ${WMM_SOURCE} ${CORVALO_MAGNETIC_DIR} wmm2025
  DEPENDS wmm_convert ${WMM_SOURCE}
  COMMENT "Converting the World Magnetic Model"
  VERBATIM)
add_custom_target(magnetic_model ALL DEPENDS ${magnetic_outputs})
set(CORVALO_MAGNETIC_FILES ${magnetic_outputs} PARENT_SCOPE)
set(CORVALO_MAGNETIC_DIR ${CORVALO_MAGNETIC_DIR} PARENT_SCOPE)
