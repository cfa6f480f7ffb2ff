#include "NesquemaDemoKit.h"

#include <QDateTime>

namespace NesquemaDemo
{
namespace
{

// One saved custom query, "Bens por fornecedor": the fiscal documents of the
// assets (the view of their links), the assets and the suppliers, with the
// asset's code and description, the invoice number and the supplier's name.
void ConsultaPersonalizadaDemonstracao(TnDMConexao &c)
{
    TInsercao(c, "CONSULTAPERSONALIZADA",
              {"CODIGOCONSULTA", "NOME", "TIPOACTION", "DEFINICAO", "CODIGOUSUARIO", "DATAHORAUSUARIO"})
        .L({1, T("Bens por fornecedor"), 10,
            T(R"({"tabelas":[{"classe":"TVexaDMPATBEMDOCUMENTOFISCAL","tipo":"Cadastro","visao":"PATBEMDOCUMENTOFISCALCOMP"},)"
              R"({"classe":"TVexaDMPATBEM","tipo":"Cadastro","visao":""},)"
              R"({"classe":"TCorvoDMPessoa","tipo":"Cadastro","visao":""}],)"
              R"("colunas":[{"tabela":1,"campo":"CODIGOBEM"},{"tabela":1,"campo":"DESCRISAO"},)"
              R"({"tabela":0,"campo":"NUMERONF"},{"tabela":2,"campo":"NOMEPESSOA"}],"filtros":[]})"),
            N, QDateTime(AMD(2026, 1, 5), QTime(9, 0))});
}
VEXA_PASSO_DEMO(ConsultaPersonalizadaDemonstracao, 2900);

} // namespace
} // namespace NesquemaDemo
