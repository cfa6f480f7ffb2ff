/*
 * Declares the grid lookup over the item headers in PATRIMONIOOBJ, showing company, code and
 * description. It has two menu entries built by AcaoCabecalho, and the code field is limited to 1
 * through 9999999999. The constructor adds the extra order by company and code, and the class is
 * registered by name.
 */
#include "VexaDCPatrimonioObj_U.h"

namespace {

// Only the category, order and module vary: -1 with module 12 for the movement consults, and 1
// with module 4 for the write-off consult.
TnAcaoMenu AcaoCabecalho(const char *categoria, int ordem, int modulo)
{
    return {.Categoria = QString::fromUtf8(categoria),
            .Caption = QStringLiteral("Patrimônio - Itens"),
            .Ordem = ordem,
            .Modulos = {modulo},
            .Menu = false,
            .Direito = false};
}

} // namespace

// The code's maximum, 9999999999, is above the 32-bit limit of 2147483647, hence the 64-bit
// literal.
TVexaDCPatrimonioObj::TVexaDCPatrimonioObj(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATRIMONIOOBJ"),
                  .Caption = QStringLiteral("Patrimônio - Itens"),
                  .OrdemCaption = QStringLiteral("Itens"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Parceiro = QStringLiteral("VexaDMPatrimonioObj"),
                  .Pacote = QStringLiteral("Pb"),
                  .Colunas = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJ;DESCRPATRIMONIO"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJ"),
                  .PodeAlterarChave = false,
                  .Acoes = {AcaoCabecalho("Antigo Patrimonial\\02 Movimentos\\00 Consultas", -1, 12),
                            AcaoCabecalho("Antigo Patrimonial\\02 Movimentos\\20 Saídas\\01 Baixar Item\\01 Consulta "
                                 "Patrimônio - Itens",
                                 1, 4)},
                  .Campos = {{.Campo = QStringLiteral("CODIGOPATRIMONIOOBJ"),
                              .Minimo = 1,
                              .Maximo = Q_INT64_C(9999999999),
                              .MensagemFaixa = QStringLiteral("Código do objeto inválido!")},
                             {.Campo = QStringLiteral("DESCRPATRIMONIO"), .Rotulo = QStringLiteral("Descrição")}}},
                 parent)
{
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa, CodigoPatrimonioObj");
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatrimonioObj);
