/*
 * Builds the table declarations for PATTABELACTB and its entries PATTABELACTBLCTO, as either the
 * register (`tipoObjeto` 1) or the lookup (2). Both start from one shared declaration, and each
 * adds its own caption, order and fields. Only the lookups get an action. `Confirmar` asks a
 * yes/no question, or, when dialogs are off, logs the text as a warning in the process's tree and
 * answers yes.
 */
#include "VexaTabelaCtb.h"

#include "Ndialogs.h"
#include "Nmodos.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

namespace VexaTabelaCtb
{

namespace
{

// The lookups' action: no menu entry, no rights control.
TnAcaoMenu AcaoConsulta(const QString &caption)
{
    return {.Categoria = QStringLiteral("01 Cadastros\\02 Contabilização"),
            .Caption = caption,
            .Ordem = 10,
            .Menu = false,
            .Direito = false};
}

// What the register (1) and the lookup (2) of either table share: the form, the
// company selection, the partner named after the table, the key unchangeable.
TnDeclaracaoTabela Comum(const QString &tabela, int tipoObjeto)
{
    // Any value other than 1 gets the lookup's grid form and the "VexaDM" partner. For example, 1
    // with "PATTABELACTB" gives the partner "VexaDCPATTABELACTB".
    const bool cadastro = tipoObjeto == 1;
    return {.Tabela = tabela,
            .TipoObjeto = tipoObjeto,
            .TipoForm = cadastro ? ntfCadPage : ntfConGrid,
            .Selecao = QStringLiteral("CODIGOEMPRESA"),
            .Parceiro = (cadastro ? QStringLiteral("VexaDC") : QStringLiteral("VexaDM")) + tabela,
            .PodeAlterarChave = false};
}

} // namespace

TnDeclaracaoTabela Declaracao(int tipoObjeto)
{
    TnDeclaracaoTabela d = Comum(QStringLiteral("PATTABELACTB"), tipoObjeto);
    d.Caption = QStringLiteral("Tabela Contábil Patrimonial");
    d.Ordem = QStringLiteral("CODIGOEMPRESA;CONTACTB");
    // The lookup spells the hint its own way.
    d.Campos = {{.Campo = QStringLiteral("DESCRISAO"),
                 .Rotulo = QStringLiteral("Descrição"),
                 .Dica = tipoObjeto == 1 ? QStringLiteral("Informe uma breve descrição para a tabela contábil")
                                         : QStringLiteral("Informe uma breve descrisão para a tabela contábil")}};
    // Only the lookup gets an action; the register declares none.
    if (tipoObjeto == 2)
        d.Acoes = {AcaoConsulta(d.Caption)};
    return d;
}

TnDeclaracaoTabela DeclaracaoLancamento(int tipoObjeto)
{
    TnDeclaracaoTabela d = Comum(QStringLiteral("PATTABELACTBLCTO"), tipoObjeto);
    d.Caption = QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contáil");
    d.Ordem = QStringLiteral("CODIGOEMPRESA;CONTACTB;SEQ");
    // CONTACTB is declared but hidden in the form.
    d.Campos = {{.Campo = QStringLiteral("CONTACTB"), .Visivel = false},
                {.Campo = QStringLiteral("SEQ"), .Dicionario = QStringLiteral("SEQSMALLINT")},
                {.Campo = QStringLiteral("TIPOLANCAMENTO"),
                 .Rotulo = QStringLiteral("Tipo do Lançamento"),
                 .Lista = QStringLiteral("Lançamento Societário=LS;Lançamento Fiscal=LF")},
                {.Campo = QStringLiteral("NATUREZA"),
                 .Rotulo = QStringLiteral("Natureza "),
                 .Dica = QStringLiteral("Informe a natureza para o lançamento contábil"),
                 .Lista = QStringLiteral("Débito=1;Crédito=-1")},
                {.Campo = QStringLiteral("CONTACTBLCTO"), .Dicionario = QStringLiteral("CONTACTB")},
                {.Campo = QStringLiteral("COMPLHISTCTB"), .Rotulo = QStringLiteral("Complemento Histórico")},
                {.Campo = QStringLiteral("REGRAVALORLCTOCTB"),
                 .Rotulo = QStringLiteral("Regra Valor Lançamento"),
                 .Dicionario = QStringLiteral("REGRACALCULOPAT")}};
    // The register adds the history code and the lot, with the lot limited to 0 to 999; the lookup
    // instead limits its columns and gets an action.
    if (tipoObjeto == 1) {
        d.Campos += QList<TnCampoTabela>{
            {.Campo = QStringLiteral("CODIGOHISTCTB"), .Dicionario = QStringLiteral("CODIGOHISTCTBATIVO")},
            // Required, shown and enabled in the partner edition only (the register's set-up).
            {.Campo = QStringLiteral("LOTE"),
             .Rotulo = QStringLiteral("Lote "),
             .Dica = QStringLiteral("Informe o lote ao qual o lançamento irá pertencer, o lote será gerado usando esta "
                                    "informação e o código do estabelecimento ao qual o mesmo pertencer"),
             .Minimo = 0,
             .Maximo = 999}};
    } else {
        d.Colunas = QStringLiteral("CODIGOEMPRESA;CONTACTB;SEQ;CODIGOESTAB;TIPOLANCAMENTO;NATUREZA;CONTACTBLCTO;"
                                   "COMPLHISTCTB;REGRAVALORLCTOCTB");
        // The action gets a caption of its own instead of `d.Caption`.
        d.Acoes = {AcaoConsulta(QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contábil"))};
    }
    return d;
}

bool Confirmar(TnDMPowerParam &processo, const QString &texto)
{
    if (Nmodos::SemDialogos()) {
        // With no dialogs, the text is kept as a warning in the process's tree and the answer
        // counts as yes.
        processo.GetMsgTreeLista()->MsgTree(ntMsgAviso, texto);
        return true;
    }
    // Only the first button, "Sim" (index 0), gives true; any other result gives false.
    return Ndialogs::nMessageDlg(texto, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) ==
           0;
}

} // namespace VexaTabelaCtb
