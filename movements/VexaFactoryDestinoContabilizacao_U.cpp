/*
 * Chooses a posting run's destination by its type number and returns a new object owned by the
 * caller. Numbers other than 1 and 2 get the database journal.
 */
#include "VexaFactoryDestinoContabilizacao_U.h"

#include "Nmodos.h"
#include "VexaDestinoArquivoOstrane_U.h"
#include "VexaDestinoArquivoSiare_U.h"
#include "VexaDestinoArquivoVandra_U.h"
#include "VexaDestinoBancoDados_U.h"

std::unique_ptr<TVexaDestinoContabilizacao> TVexaFactoryDestinoContabilizacao::CriarDestino(int tipo)
{
    switch (tipo) {
    case 1:
        // For type 1, the edition decides between the two file formats.
        if (Vexasfuncoes_u::EhVandra())
            return std::make_unique<TVexaDestinoArquivoVandra>();
        return std::make_unique<TVexaDestinoArquivoOstrane>();
    case 2:
        return std::make_unique<TVexaDestinoArquivoSiare>();
    default:
        return std::make_unique<TVexaDestinoBancoDados>();
    }
}
