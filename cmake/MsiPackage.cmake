# Run by cpack -G External (cmake/WindowsPackage.cmake) once it has staged
# the install in CPACK_TEMPORARY_DIRECTORY: makes
# zoridozo-<version>-windows-x86_64.msi of everything staged, which cpack
# then copies beside the zip.
set(msi "${CPACK_TOPLEVEL_DIRECTORY}/zoridozo-${CPACK_PACKAGE_VERSION}-windows-x86_64.msi")
execute_process(COMMAND "${CPACK_ZORIDOZO_PYTHON}" "${CPACK_ZORIDOZO_MAKE_MSI}"
                        "${CPACK_ZORIDOZO_MSI_PRODUCT}" "${CPACK_TEMPORARY_DIRECTORY}"
                        "${CPACK_PACKAGE_VERSION}" "${msi}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "packaging/make-msi.py could not make ${msi}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
