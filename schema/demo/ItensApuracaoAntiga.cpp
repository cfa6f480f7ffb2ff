#include "NesquemaDemoKit.h"

#include "SqlExecucao.h"
#include "TnDMConexao.h"

namespace NesquemaDemo {
namespace {

// The item model's January 2026 as the item charge run computes it: accounts 201
// to 205 bear charges (TIPOENCARGO 2, whatever the company; land, 206, keeps 1),
// the items' accumulated charge holds what was charged up to December 2025 and
// January's rows are in the three charge tables (each allocation holds the whole
// item).
void ItensApuracaoAntiga(TnDMConexao &c)
{
    c.Executar(QStringLiteral("UPDATE PLANOESPEC SET TIPOENCARGO = 2 WHERE CONTACTB BETWEEN 201 AND 205"));
    struct TJaneiro {
        qint64 Item;
        int Estab;
        qint64 Conta;
        qint64 Centro;
        qint64 Local;
        int Quantidade;
        double Valor;
        double Encargo;
    };
    const TJaneiro janeiro[] = {
        {1, 1, 201, 21, 7, 1, 74000.00, 616.67}, {2, 1, 201, 22, 8, 2, 18600.00, 155.00},
        {3, 2, 202, 32, 16, 10, 42500.00, 354.17}, {4, 1, 204, 12, 4, 8, 28800.00, 480.00},
        {5, 1, 204, 12, 4, 1, 6900.00, 115.00},
    };
    const QDate inicio = AMD(2026, 1, 1);
    const QDate fim = AMD(2026, 1, 31);
    TInsercao conta(c, "PATRIMONIOENCCTB", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL",
                                            "DATAFINAL", "VALORENCARGO", "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"});
    TInsercao centro(c, "PATRIMONIOENCCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO",
                                                "DATAINICIAL", "DATAFINAL", "CONTACTB", "VALORENCARGO"});
    TInsercao local(c, "PATRIMONIOENCLFISICO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOLOCALFISICO",
                                                "DATAINICIAL", "DATAFINAL", "CONTACTB", "VALORENCARGO"});
    SqlExecucao::TComando acumulado(c, QStringLiteral("UPDATE PATRIMONIOOBJCTB SET VALORENCARGOACUM = VALORENCARGOACUM - "
                                                      ":V WHERE CODIGOEMPRESA = :E AND CODIGOPATRIMONIOOBJCTB = :I"));
    for (const TJaneiro &j : janeiro) {
        acumulado.Executar({j.Encargo, E, j.Item});
        conta.L({E, j.Item, j.Conta, inicio, fim, j.Encargo, j.Valor, j.Quantidade, j.Estab});
        centro.L({E, j.Item, j.Centro, inicio, fim, j.Conta, j.Encargo});
        local.L({E, j.Item, j.Local, inicio, fim, j.Conta, j.Encargo});
    }
}
VEXA_PASSO_DEMO(ItensApuracaoAntiga, 1430);

} // namespace
} // namespace NesquemaDemo
