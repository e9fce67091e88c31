# Le contrôle du fichier d'aide fait échouer la construction quand une page que le
# programme ouvre manque : le projet d'aide est compilé deux fois dans un dossier de
# travail, complet (accepté) puis privé de "ordinateur.htm" (refusé).
#
#   cmake -DSOURCE=… -DTRAVAIL=… -DCHMCMD=… -DVERIFIER=… -P aide_incomplete.cmake

function(compiler dossier resultat sortie)
    execute_process(COMMAND ${CHMCMD} --verbosity 0 ${dossier}/Alvane.hhp
        WORKING_DIRECTORY ${dossier} OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${VERIFIER} ${dossier}/Alvane.chm
        RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
    set(${resultat} ${r} PARENT_SCOPE)
    set(${sortie} "${o}${e}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${TRAVAIL})
file(COPY ${SOURCE}/ DESTINATION ${TRAVAIL})

compiler(${TRAVAIL} resultat sortie)
if(NOT resultat EQUAL 0)
    message(FATAL_ERROR "Le projet d'aide complet est refusé :\n${sortie}")
endif()

file(READ ${TRAVAIL}/Alvane.hhp projet)
string(REPLACE "ordinateur.htm\n" "" projet "${projet}")
file(WRITE ${TRAVAIL}/Alvane.hhp "${projet}")
file(REMOVE ${TRAVAIL}/ordinateur.htm ${TRAVAIL}/Alvane.chm)
compiler(${TRAVAIL} resultat sortie)
if(resultat EQUAL 0)
    message(FATAL_ERROR "Un fichier d'aide sans ordinateur.htm est accepté :\n${sortie}")
endif()
if(NOT sortie MATCHES "ordinateur\\.htm absent \\(lié par le programme\\)")
    message(FATAL_ERROR "Le refus ne nomme pas la page manquante :\n${sortie}")
endif()
file(REMOVE_RECURSE ${TRAVAIL})
