// The kit's row builder over the schema's catalogue.

#include "VexaTestCatalogo.h"

#include "EnErro.h"
#include "Nesquema.h"
#include "NesquemaCatalogo.h"

namespace VexaTest {

namespace {

// Lists the NOT NULL columns that have no default, which the row builder must fill. Char, Varchar
// and Memo map to text, Date to date and Timestamp to date-time. Every other logical type counts
// as a number and carries the column's size. A table missing from the catalogue raises EnErro.
QList<TColunaExigida> ColunasExigidas(const QString &tabela)
{
    using Nesquema::TTipoLogico;
    const Nesquema::TTabela *t = NesquemaCatalogo::Catalogo().Tabela(tabela);
    if (!t)
        throw EnErro(QStringLiteral("Tabela fora do catálogo: %1").arg(tabela));
    QList<TColunaExigida> r;
    for (const Nesquema::TColuna &c : t->Colunas) {
        if (!c.Obrigatoria || c.Padrao.isValid())
            continue;
        TColunaExigida e{c.Nome, TColunaExigida::Numero, c.Tipo.Tamanho};
        switch (c.Tipo.Logico) {
        case TTipoLogico::Char:
        case TTipoLogico::Varchar:
        case TTipoLogico::Memo:
            e.Tipo = TColunaExigida::Texto;
            break;
        case TTipoLogico::Date:
            e.Tipo = TColunaExigida::Data;
            break;
        case TTipoLogico::Timestamp:
            e.Tipo = TColunaExigida::DataHora;
            break;
        default:
            break;
        }
        r << e;
    }
    return r;
}

} // namespace

// Every test that uses the schema's fixtures pulls this in (VexaTestEsquema.cpp calls it).
void InstalarCatalogoEsquema()
{
    // The function-local static makes InstalarCatalogo run only once, however many times this is
    // called.
    static const bool instalado = InstalarCatalogo(&ColunasExigidas);
    (void)instalado;
}

} // namespace VexaTest
