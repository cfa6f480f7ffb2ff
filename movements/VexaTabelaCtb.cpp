#include "VexaTabelaCtb.h"

#include "Ndialogs.h"
#include "Nmodos.h"
#include "TnAction.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDefinicaoCampo.h"
#include "TnMsgTreeLista.h"

void TVexaDCTabelaCtb::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                        const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = QStringLiteral("01 Cadastros\\02 Contabilização");
    a->Caption = CaptionAcao();
    a->MenuIndex = 10;
    a->CriarMenu = false;
    a->SetControlaDireito(false);
}

QString TVexaDCTabelaCtb::PegarVerificaSelecao() const
{
    return QStringLiteral("CODIGOEMPRESA");
}

int TVexaDCTabelaCtb::PegarTipoObjeto() const
{
    return 2;
}

namespace VexaTabelaCtb
{

namespace
{

struct TCampo {
    const char *Nome;
    const char *Dicionario;
    const char *Rotulo;
    const char *Dica;
    bool Requerido;
};

void Declarar(TnDMClientDataSet &dm, std::initializer_list<TCampo> campos)
{
    for (const TCampo &c : campos) {
        TnDefinicaoCampo &d = dm.Definir(QString::fromLatin1(c.Nome));
        d.Dicionario = QString::fromLatin1(c.Dicionario);
        d.Rotulo = QString::fromUtf8(c.Rotulo);
        d.Dica = QString::fromUtf8(c.Dica);
        d.Requerido = c.Requerido;
    }
}

} // namespace

void DeclararTabela(TnDMClientDataSet &dm, const QString &dicaDescricao)
{
    dm.Tabela = QStringLiteral("PATTABELACTB");
    dm.CommandText =
        QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.CONTACTB,t_t.DESCRISAO from PATTABELACTB t_t ORDER BY "
                       "t_t.CODIGOEMPRESA,t_t.CONTACTB");
    dm.Caption = QStringLiteral("Tabela Contábil Patrimonial");
    dm.PodeAlterarChave = false;
    Declarar(dm, {{"CODIGOEMPRESA", "CODIGOEMPRESA", "", "", true},
                  {"CONTACTB", "CONTACTB", "", "", true},
                  {"DESCRISAO", "", "Descrição", "", true}});
    dm.Definir(QStringLiteral("DESCRISAO")).Dica = dicaDescricao;
}

void DeclararLancamento(TnDMClientDataSet &dm, bool completo)
{
    dm.Tabela = QStringLiteral("PATTABELACTBLCTO");
    dm.CommandText = completo
                         ? QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.CONTACTB,t_t.SEQ,t_t.CODIGOESTAB,"
                                          "t_t.TIPOLANCAMENTO,t_t.NATUREZA,t_t.CONTACTBLCTO,t_t.CODIGOHISTCTB,"
                                          "t_t.COMPLHISTCTB,t_t.LOTE,t_t.REGRAVALORLCTOCTB from PATTABELACTBLCTO t_t "
                                          "ORDER BY t_t.CODIGOEMPRESA,t_t.CONTACTB,t_t.SEQ")
                         : QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.CONTACTB,t_t.SEQ,t_t.CODIGOESTAB,"
                                          "t_t.TIPOLANCAMENTO,t_t.NATUREZA,t_t.CONTACTBLCTO,t_t.COMPLHISTCTB,"
                                          "t_t.REGRAVALORLCTOCTB from PATTABELACTBLCTO t_t "
                                          "ORDER BY t_t.CODIGOEMPRESA,t_t.CONTACTB,t_t.SEQ");
    dm.Caption = QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contáil");
    dm.PodeAlterarChave = false;
    Declarar(dm, {{"CODIGOEMPRESA", "CODIGOEMPRESA", "", "", true},
                  {"CONTACTB", "CONTACTB", "", "", true},
                  {"SEQ", "SEQSMALLINT", "", "", true},
                  {"CODIGOESTAB", "CODIGOESTAB", "", "", false},
                  {"TIPOLANCAMENTO", "", "Tipo do Lançamento", "", true},
                  {"NATUREZA", "", "Natureza ", "Informe a natureza para o lançamento contábil", true},
                  {"CONTACTBLCTO", "CONTACTB", "", "", true},
                  {"COMPLHISTCTB", "", "Complemento Histórico", "", true},
                  {"REGRAVALORLCTOCTB", "REGRACALCULOPAT", "Regra Valor Lançamento", "", true}});
    dm.Definir(QStringLiteral("CONTACTB")).Visivel = false;
    TnDefinicaoCampo &tipo = dm.Definir(QStringLiteral("TIPOLANCAMENTO"));
    tipo.Padrao = QStringLiteral("LF");
    tipo.Lista = QStringLiteral("Lançamento Societário=LS;Lançamento Fiscal=LF");
    TnDefinicaoCampo &natureza = dm.Definir(QStringLiteral("NATUREZA"));
    natureza.Padrao = 1;
    natureza.Lista = QStringLiteral("Débito=1;Crédito=-1");
    if (!completo)
        return;
    Declarar(dm, {{"CODIGOHISTCTB", "CODIGOHISTCTBATIVO", "", "", true},
                  {"LOTE", "", "Lote ",
                   "Informe o lote ao qual o lançamento irá pertencer, o lote será gerado usando esta informação e o "
                   "código do estabelecimento ao qual o mesmo pertencer",
                   false}});
    TnDefinicaoCampo &lote = dm.Definir(QStringLiteral("LOTE"));
    lote.Minimo = 0;
    lote.Maximo = 999;
}

bool Confirmar(TnDMPowerParam &processo, const QString &texto)
{
    if (Nmodos::SemDialogos()) {
        processo.GetMsgTreeLista()->MsgTree(ntMsgAviso, texto);
        return true;
    }
    return Ndialogs::nMessageDlg(texto, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) ==
           0;
}

} // namespace VexaTabelaCtb
