/*
 * Describes the schema's test database as a key and a builder. The key names the current schema
 * version, with "-demo" added when asked, and the builder creates the schema and then loads the
 * demo data.
 */
#include "VexaTestEsquema.h"

#include "NesquemaAtualizacao.h"
#include "NesquemaDemo.h"

namespace VexaTest {

TModeloBanco ModeloEsquema(bool comDemo)
{
    const QString chave = QStringLiteral("esquema-%1%2")
                              .arg(NesquemaAtualizacao::VersaoAtual())
                              .arg(comDemo ? QStringLiteral("-demo") : QString());
    return {chave, [comDemo](TnDMConexao &conexao) {
                NesquemaAtualizacao::Criar(conexao);
                if (comDemo)
                    NesquemaDemo::Carregar(conexao);
            }};
}

} // namespace VexaTest
