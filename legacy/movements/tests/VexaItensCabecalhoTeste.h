#pragma once
// The small company the tests of the item registers, the posting table and its
// grids share: company 1 with two branches, a chart with a synthetic group, an
// account with charge (201), one without (206) and accounts outside the
// assets (501, 301); three items (2 written off).

#include "Ndireito.h"
#include "Npacotes.h"
#include "TnDMConexao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <memory>

namespace VexaTest {

class ItensCabecalho : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        nDMConexao().SetCodigoUsuario(1);
        FAdministrador = std::make_unique<Ndireito::TnAdministradorLocal>();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Empresa Um"}, {2, "Empresa Dois"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "Matriz"}, {1, 2, "Filial Sul", "Sul"}, {2, 1, "Sede", "Sede"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}});
        Inserir("PLANOESPEC",
                {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB", "TIPOENCARGO"},
                {{1, 1, "1", "Ativo", 1, "1", 1},
                 {1, 201, "1.2.01", "Máquinas", 2, "1", 2},
                 {1, 206, "1.2.06", "Terrenos", 2, "1", 1},
                 {1, 301, "1.3.01", "Depreciação acumulada", 2, "0", 1},
                 {1, 501, "3.1.01", "Despesa de depreciação", 2, "0", 1}});
        // item, date, value, description, branch, account, number, written off, charge account
        const QList<QVariantList> itens = {{1, D(10, 1, 2026), 1000, "Torno", 1, 201, 1, "0", NuloInteiro},
                                           {2, D(10, 1, 2026), 500, "Prensa", 1, 201, 2, "1", 501},
                                           {3, D(5, 2, 2026), 300, "Terreno", 2, 206, 1, "0", NuloInteiro}};
        for (const QVariantList &i : itens)
            TItemTeste(i[0].toLongLong(),
                       {{"DATALCTOPAT", i[1]}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", i[2]}, {"DESCRPATRIMONIO", i[3]}})
                .Alocacao(i[0].toLongLong(), {{"CODIGOESTAB", i[4]}, {"CONTACTB", i[5]}, {"NUMEROITEM", i[6]},
                                              {"DATALCTOPAT", i[1]}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", i[2]},
                                              {"BAIXADO", i[7]}, {"CONTACTBENCARGO", i[8]}});
    }
    void TearDown() override
    {
        FAdministrador.reset();
        nDMConexao().SetCodigoUsuario(0);
        TesteEsquema::TearDown();
    }
    // A calculated period of company 1.
    static void Apurado(const QDate &inicio, const QDate &fim)
    {
        Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim}});
    }
    // The user runs as an administrator (the modules opened by name check rights).
    std::unique_ptr<Ndireito::TnAdministradorLocal> FAdministrador;
};

} // namespace VexaTest
