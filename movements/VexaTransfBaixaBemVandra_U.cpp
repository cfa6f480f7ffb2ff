/*
 * Reads the pending requests of MOVTO_IMOB_OSTRANE for one company, narrowed by the panel's
 * filters, and applies each one as a total write-off or a transfer, all inside one transaction
 * this run holds. ValidarDado copies the parameters into fields, and Executar then uses them in
 * order: it creates the helper processes, queries, maps the columns by name, runs the rows in
 * lots, marks the requests carried out with SIT 1 and commits. Both helper processes write to this
 * run's message tree, and an error one of them adds there becomes an exception for that single
 * request. An EnErro escaping any step skips the commit and is logged as an error.
 */
#include "VexaTransfBaixaBemVandra_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TVexaServicosBaixa.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"
#include "VexaLoteMovimentos.h"

VEXA_REGISTRAR_PROCESSO(TVexaTransfBaixaBemVandra);

namespace {

// The text of the last error entry of the tree.
QString UltimoErroFila(const TnMsgTreeLista &arvore)
{
    // Scans from the end so the most recent error root wins, since a failed request is followed by
    // other entries; with no error root it falls back to PrimeiroErro.
    for (int i = arvore.Count() - 1; i >= 0; --i)
        if (arvore.Raiz(i)->Tipo() == ntMsgErro)
            return arvore.Raiz(i)->Texto();
    return arvore.PrimeiroErro();
}

QString TextoFila(const QVariant &v)
{
    // A null cell gives an empty string, not the null variant's text; other values are trimmed.
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

// Lives for one run only: built by InicializarObjetos and released by DestruirObjetos, so no
// helper process or progress bar outlasts Executar.
struct TVexaTransfBaixaBemVandra::TObjetos {
    TnDMPtr Baixa;
    TnDMPtr Transferencia;
    std::unique_ptr<TnProgresso> Progresso;

    TnDMPowerParam *DMBaixa() const { return qobject_cast<TnDMPowerParam *>(Baixa.get()); }
    TnDMPowerParam *DMTransf() const { return qobject_cast<TnDMPowerParam *>(Transferencia.get()); }
};

TVexaTransfBaixaBemVandra::TVexaTransfBaixaBemVandra(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Transferências e Baixas do Patrimonial"),
           .Parametros =
               {Nparametros::EscolhaMultipla(&FParams.pTipoRequisicao,
                                             {.Alias = QStringLiteral("pTipoRequisicao"),
                                              .Caption = QStringLiteral("Tipo da Requisição"),
                                              .Requerido = true,
                                              .Lista = QStringLiteral("Baixa=2;Transferência=1")}),
                Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                     {.Dicionario = QStringLiteral("CodigoEmpresa"),
                                      .Invalido = QStringLiteral("O Código da Empresa informado não é válido!")}),
                Nparametros::Codigo(&FParams.pCodigoFilial, {.Alias = QStringLiteral("pCodigoFilial"),
                                                             .Dicionario = QStringLiteral("CodigoEstab")}),
                Nparametros::Codigo(&FParams.pNumeroBem,
                                    {.Alias = QStringLiteral("pNumeroBem"), .Dicionario = QStringLiteral("CodigoBem")}),
                Nparametros::Codigo(&FParams.pContaCtb,
                                    {.Alias = QStringLiteral("pContaCtb"), .Dicionario = QStringLiteral("CONTACTB")}),
                Nparametros::Data(&FParams.pDataInicial, {.Alias = QStringLiteral("pDataInicial"), .Requerido = false}),
                Nparametros::Data(&FParams.pDataFinal, {.Alias = QStringLiteral("pDataFinal"), .Requerido = false})},
           .ExibirMensagens = true,
           // The run holds its own transaction around all requests.
           .TransacaoPropria = true},
          parent)
{
}

TVexaTransfBaixaBemVandra::~TVexaTransfBaixaBemVandra() = default;

void TVexaTransfBaixaBemVandra::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                 const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    if (!Vexasfuncoes_u::EhVandra() && !Vexasfuncoes_u::EhUsoInterno())
        return;
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("30 Movimentos"),
                            .Caption = QStringLiteral("Transferências e Baixas do Patrimonial"),
                            .Ordem = 60}});
}

void TVexaTransfBaixaBemVandra::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The statement and the request handlers read these fields, not FParams, so ValidarDado must
    // run before Executar. The codes are narrowed to int here.
    FTipoRequisicao = FParams.pTipoRequisicao.trimmed();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoEstab = int(FParams.pCodigoFilial);
    FDataIncial = FParams.pDataInicial;
    FDataFinal = FParams.pDataFinal;
    FContaCtb = FParams.pContaCtb;
    FCodigoBem = FParams.pNumeroBem;
    // Checked after the copy, because company 0 would match no asset in the join.
    if (FCodigoEmpresa == 0)
        throw EnErro(QStringLiteral("O Código da Empresa informado não é válido!"));
}

QString TVexaTransfBaixaBemVandra::GetSQLDadosIntegracao(QVariantList &valores) const
{
    // SIT <> 1 leaves out the requests already integrated. The join on NUMEROBEM and ADICAO
    // supplies the asset code that the processes need.
    QString sql = QStringLiteral(
        "select   M.MOVIMOBOST_ID , M.TP_REQ , M.DT , M.CD_UNID_DEST , M.CD_TPCENTATIV_DEST , M.CD_AREA_DEST , "
        "M.DESCR , P.CODIGOBEM  from MOVTO_IMOB_OSTRANE M  join PATBEM P  on P.NUMEROBEM = M.NRO_IMOB  and "
        "P.ADICAO = M.ADICAO_IMOB  where M.SIT <> 1  and P.CODIGOEMPRESA = :EMPRESA");
    // Each optional filter adds its placeholder and its value together, so the values stay in
    // placeholder order. With branch 5, no dates, account 0 and asset 12, valores becomes
    // {company, 5, 12}.
    valores = {qint64(FCodigoEmpresa)};
    sql += Nutilinclusao::FilterInterval(QStringLiteral("M.TP_REQ"), FTipoRequisicao, Nutilinclusao::ComConector);
    if (FCodigoEstab != 0) {
        sql += QStringLiteral(" and M.CD_UNID_DEST = :ESTAB");
        valores << qint64(FCodigoEstab);
    }
    if (FDataIncial.isValid()) {
        sql += QStringLiteral(" and M.DT >= :DATAINICIAL");
        valores << FDataIncial;
    }
    if (FDataFinal.isValid()) {
        sql += QStringLiteral(" and M.DT <= :DATAFINAL");
        valores << FDataFinal;
    }
    if (FContaCtb != 0) {
        sql += QStringLiteral(" and M.NRO_CONTACTB = :CONTA");
        valores << FContaCtb;
    }
    if (FCodigoBem != 0) {
        sql += QStringLiteral(" and P.CODIGOBEM = :BEM");
        valores << FCodigoBem;
    }
    return sql;
}

void TVexaTransfBaixaBemVandra::InicializarObjetos()
{
    // Both processes point at this run's message tree, so their errors can be counted per request.
    // FLstIntegrados is cleared so a previous run's identifiers are never marked again.
    FObjetos = std::make_unique<TObjetos>();
    FObjetos->Baixa = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatBem"));
    FObjetos->Transferencia = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransferirPatBem"));
    FObjetos->DMBaixa()->SetMsgTreeLista(GetMsgTreeLista());
    FObjetos->DMTransf()->SetMsgTreeLista(GetMsgTreeLista());
    FObjetos->Progresso = TnProgresso::Criar(nullptr);
    FLstIntegrados.clear();
}

void TVexaTransfBaixaBemVandra::DestruirObjetos()
{
    FObjetos.reset();
    FLstIntegrados.clear();
}

// A loss on the first day of the request's month, total, its value computed.
void TVexaTransfBaixaBemVandra::ProcessarBaixa(const QVariantList &linha, const TnMsgTreeLista &arvore)
{
    // The write-off is reached through its IProcessoBaixa interface. If the created object lacks
    // it, this request fails with the class name and the others still run.
    auto *baixa = dynamic_cast<IProcessoBaixa *>(FObjetos->Baixa.get());
    if (!baixa)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDPBaixarPatBem"));
    const QDate data = VexaLeituraEncargos::Data(linha[FMapIntegracao.DT]);
    const IBaixaInfo pedido{
        .CodigoEmpresa = FCodigoEmpresa,
        .CodigoBem = VexaLeituraEncargos::Inteiro(linha[FMapIntegracao.CODIGOBEM]),
        .TipoBaixa = 2,
        .DataBaixa = QDate(data.year(), data.month(), 1),
        .Sumaria = QStringLiteral("Baixa referente ao Bem: ") + TextoFila(linha[FMapIntegracao.DESCR]).left(75)};
    // Errors are counted before and after Baixar, and only entries added by this call fail the
    // request.
    const int erros = arvore.ErrosAdicionados();
    baixa->Baixar(pedido, -1);
    if (arvore.ErrosAdicionados() > erros)
        throw EnErro(UltimoErroFila(arvore));
}

void TVexaTransfBaixaBemVandra::ProcessarTransferencia(const QVariantList &linha, const TnMsgTreeLista &arvore)
{
    TnDMPowerParam *transf = FObjetos->DMTransf();
    const QDate data = VexaLeituraEncargos::Data(linha[FMapIntegracao.DT]);
    // Every parameter is set again for each request, overwriting the previous row's values. The
    // account is sent blank and document relation as "0".
    transf->Param(QStringLiteral("pCodigoEmpresa"))->SetAsInteger(FCodigoEmpresa);
    transf->Param(QStringLiteral("pCodigoBem"))
        ->SetAsInteger(VexaLeituraEncargos::Inteiro(linha[FMapIntegracao.CODIGOBEM]));
    transf->Param(QStringLiteral("pDataTransferencia"))->SetAsDate(QDate(data.year(), data.month(), 1));
    transf->Param(QStringLiteral("pCodigoEstab"))->SetAsString(TextoFila(linha[FMapIntegracao.CD_UNID_DEST]));
    transf->Param(QStringLiteral("pContaCTB"))->SetAsString(QString());
    transf->Param(QStringLiteral("pCodigoCentroCusto"))->SetAsString(TextoFila(linha[FMapIntegracao.CD_TPCENTATIV_DEST]));
    transf->Param(QStringLiteral("pCodigoLocalFisico"))->SetAsString(TextoFila(linha[FMapIntegracao.CD_AREA_DEST]));
    transf->Param(QStringLiteral("pRelacionarDoc"))->SetAsString(QStringLiteral("0"));
    transf->Executar();
    // Only this execution's errors count; earlier requests' entries in the tree are ignored.
    if (transf->ErrosUltimaExecucao() > 0)
        throw EnErro(UltimoErroFila(arvore));
}

void TVexaTransfBaixaBemVandra::ProcessarIntegracaoTransfBaixas(const TResultadoSQL &requisicoes)
{
    // bens, integrados and requisicoes.Linhas share one index per request, in query order.
    std::vector<qint64> bens;
    for (const QVariantList &linha : requisicoes.Linhas)
        bens.push_back(VexaLeituraEncargos::Inteiro(linha[FMapIntegracao.CODIGOBEM]));
    // Whether each request was carried out; a request run again after its lot
    // failed tells anew.
    std::vector<char> integrados(bens.size(), 0);
    VexaLoteMovimentos::ProcessarEmLotes(
        bens, *GetMsgTreeLista(), {FObjetos->DMBaixa(), FObjetos->DMTransf()},
        [&](size_t i, TnMsgTreeLista &arvore, bool repeticao) {
            const QVariantList &linha = requisicoes.Linhas[qsizetype(i)];
            const QString bem = QString::number(bens[i]);
            FObjetos->Progresso->MostrarTexto(QStringLiteral("Processando - Cód. Bem: ") + bem);
            // Reset first because a lot that failed is run again, and its requests must report
            // afresh.
            integrados[i] = 0;
            try {
                if (VexaLeituraEncargos::Inteiro(linha[FMapIntegracao.TP_REQ]) == 2)
                    ProcessarBaixa(linha, arvore);
                else
                    ProcessarTransferencia(linha, arvore);
                integrados[i] = 1;
                // The progress only advances on the first pass, so reruns do not push it past the
                // configured total.
                if (!repeticao)
                    FObjetos->Progresso->IncProgressoTotal(1);
            } catch (const EnErro &e) {
                arvore.MsgTree(ntMsgErro, QStringLiteral("Encontrado Problema ao Fazer a Integração do Bem: ") + bem
                                              + QStringLiteral("! ") + QStringLiteral(" Mensagem Original: ")
                                              + e.Mensagem());
            }
        });
    bool falhas = false;
    // After all lots, only the requests flagged as carried out contribute their MOVIMOBOST_ID. A
    // single failure turns the closing message into a warning.
    for (size_t i = 0; i < bens.size(); ++i) {
        if (integrados[i])
            FLstIntegrados << VexaLeituraEncargos::Inteiro(requisicoes.Linhas[qsizetype(i)][FMapIntegracao.MOVIMOBOST_ID]);
        else
            falhas = true;
    }
    if (falhas)
        GetMsgTreeLista()->MsgTree(ntMsgAviso,
                                   QStringLiteral("Os Bens Relacionados acima não foram integrados! Favor verificar."));
    else
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("A integração foi realizada com sucesso!"));
}

// Each integrated request's status, its identifier bound as a number.
void TVexaTransfBaixaBemVandra::AtualizarBensIntegrados()
{
    // A failure in any update goes to RelancarComContexto with the table's message as prefix.
    try {
        for (qint64 id : FLstIntegrados)
            Nutildb::ExecutarSQLDireto(QStringLiteral("update MOVTO_IMOB_OSTRANE set SIT = 1 where MOVIMOBOST_ID = :ID"),
                                       {id});
    } catch (...) {
        RelancarComContexto(QStringLiteral("Não foi possivel atualizar a tabela de integração! "));
    }
}

void TVexaTransfBaixaBemVandra::Executar()
{
    // The base Executar runs before any object of this run exists.
    TnDMPowerParam::Executar();
    // The guard calls DestruirObjetos on every way out of this method, including exceptions the
    // catch below does not take.
    struct TDestruir {
        TVexaTransfBaixaBemVandra *p;
        ~TDestruir() { p->DestruirObjetos(); }
    } destruir{this};
    InicializarObjetos();
    try {
        // Declared inside the try so its scope ends before the catch runs. An EnErro thrown before
        // Commit therefore leaves the queue and the assets uncommitted.
        TnTransacao transacao;
        QVariantList valores;
        const TResultadoSQL requisicoes = Nutildb::ConsultarSQL(GetSQLDadosIntegracao(valores), valores);
        const auto coluna = [&](const char *nome) { return requisicoes.IndiceColuna(QLatin1String(nome)); };
        // The brace order must follow TMapIntegracao's fields, because each index is found by the
        // column's name and then stored by position.
        FMapIntegracao = {coluna("MOVIMOBOST_ID"), coluna("TP_REQ"), coluna("CODIGOBEM"), coluna("DT"),
                          coluna("CD_UNID_DEST"), coluna("CD_TPCENTATIV_DEST"), coluna("CD_AREA_DEST"), coluna("DESCR")};
        FObjetos->Progresso->MostrarSimples(QStringLiteral("Processando..."));
        FObjetos->Progresso->ConfigurarProgressoTotal(int(requisicoes.Linhas.size()));
        ProcessarIntegracaoTransfBaixas(requisicoes);
        AtualizarBensIntegrados();
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
        // Commit comes only after the status updates, so the processed movements and their SIT 1
        // marks are saved together or not at all.
        transacao.Commit();
    } catch (const EnErro &e) {
        // Everything of the run is undone; the failure is reported, not hidden.
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
}
