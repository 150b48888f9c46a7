# Each folder includes only folders below it: the platform, then the local configuration, the
# security codes and the rules of tax codes, the database, the record classes, the reports, the
# framework, the subsystems, each above those it asks (the parties, the bales, the products, the
# exchange and the day close, the entry register, reception, administration) and, on top, the
# program's root. Run as `cmake -DRAIZ=<source folder> -P inclusiones_por_capas.cmake`;
# it fails naming every include that reaches up.
if(NOT RAIZ)
  message(FATAL_ERROR "RAIZ: the source folder to check")
endif()

# The subsystems, lowest first: each includes only those before it.
set(SUBSISTEMAS terceros produccion productos intercambio registro recepcion administracion programa)

set(faltas)
# carpeta: the folder checked; the rest: the folders it must not include.
function(prohibir carpeta)
  list(JOIN ARGN "|" arriba)
  file(GLOB_RECURSE fuentes "${RAIZ}/${carpeta}/*.cpp" "${RAIZ}/${carpeta}/*.h")
  foreach(f ${fuentes})
    file(STRINGS "${f}" lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${arriba})/")
    file(RELATIVE_PATH r "${RAIZ}" "${f}")
    foreach(l ${lineas})
      string(STRIP "${l}" l)
      list(APPEND faltas "${r}: ${l}")
    endforeach()
  endforeach()
  set(faltas ${faltas} PARENT_SCOPE)
endfunction()

prohibir(plataforma configuracion seguridad cifnif bd datos Informes shell ${SUBSISTEMAS})
prohibir(configuracion seguridad cifnif bd datos Informes shell ${SUBSISTEMAS})
prohibir(seguridad configuracion cifnif bd datos Informes shell ${SUBSISTEMAS})
prohibir(cifnif configuracion seguridad bd datos Informes shell ${SUBSISTEMAS})
prohibir(bd datos Informes shell ${SUBSISTEMAS})
prohibir(datos Informes shell ${SUBSISTEMAS})
prohibir(Informes shell ${SUBSISTEMAS})
prohibir(shell ${SUBSISTEMAS})
set(encima ${SUBSISTEMAS})
foreach(s ${SUBSISTEMAS})
  list(REMOVE_AT encima 0)
  if(encima)
    prohibir(${s} ${encima})
  endif()
endforeach()

if(faltas)
  list(JOIN faltas "\n  " texto)
  message(FATAL_ERROR "Includes that reach a folder above their own:\n  ${texto}")
endif()
