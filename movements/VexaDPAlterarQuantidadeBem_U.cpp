#include "VexaDPAlterarQuantidadeBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaMotorEncargos.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPAlterarQuantidadeBem);

TVexaDPAlterarQuantidadeBem::TVexaDPAlterarQuantidadeBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Alterar Quantidade do Bem"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\100 Bem"),
                                 .Caption = QStringLiteral("Alterar Quantidade do Bem"),
                                 .Ordem = 10,
                                 .Http = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Bem(&FParams.pCodigoBem, {.Requerido = true,
                                                                            .Invalido = QStringLiteral(
                                                                                "Valor inválido para Codigo do Bem")}),
                                     // A quantity that is not a number is refused, not written as 0.
                                     Nparametros::Numero(
                                         &FParams.pQuantidade,
                                         {.Alias = QStringLiteral("pQuantidade"),
                                          .Caption = QStringLiteral("Quantidade"),
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("DICVALOR"),
                                          .Invalido = QStringLiteral("Valor inválido para Quantidade")})},
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPAlterarQuantidadeBem::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

void TVexaDPAlterarQuantidadeBem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FHaMovimentacao = false;
}

int TVexaDPAlterarQuantidadeBem::GetCodigoEmpresa() const
{
    return int(FParams.pCodigoEmpresa);
}

double TVexaDPAlterarQuantidadeBem::GetQuantidade() const
{
    return FParams.pQuantidade;
}

void TVexaDPAlterarQuantidadeBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    TVexaServicos::VerificaSeBemPertenceEmpresa(FParams.pCodigoBem, GetCodigoEmpresa());
    FCodigoBem = FParams.pCodigoBem;
    // Closing the dialog goes on; a process driven without a form is not asked.
    if (TemForm() &&
        Ndialogs::nMessageDlgAviso(QStringLiteral("Tem certeza que deseja alterar a quantidade do Bem? Lembre-se que o "
                                                  "processo é irreversivel sem um Backup da base."),
                                   TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 1) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Cancelado pelo Usuário."));
        Abort();
    }
    if (Nutildb::ConsultarSQL(QStringLiteral(" SELECT CODIGOBEM  FROM PATBEM  WHERE CODIGOEMPRESA = :CODIGOEMPRESA "
                                             " AND CODIGOBEM = :CODIGOBEM "),
                              QVariantList{GetCodigoEmpresa(), FCodigoBem})
            .Linhas.isEmpty())
        throw EnErro(QStringLiteral("Codigo do bem selecionado não corresponde com a empresa atual"));
}

void TVexaDPAlterarQuantidadeBem::MontarNode()
{
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("select DESCRISAO, QUANTIDADE from PATBEM where CODIGOBEM = :CODIGOBEM"),
                              QVariantList{FCodigoBem});
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    if (r.Linhas.isEmpty() || r.Linhas[0][0].toString().isEmpty()) {
        FNodeMsgs = arvore->MsgTree(ntMsgErro, QStringLiteral("Codigo do bem não cadastrado"));
        FHaMovimentacao = true;
        return;
    }
    FNodeMsgs = arvore->MsgTree(ntMsgConfirmacao,
                                QString::number(FCodigoBem) + QStringLiteral(" - ") + r.Linhas[0][0].toString());
    arvore->MsgTree(ntMsgInformacao,
                    QStringLiteral("Quantidade Atual: ") +
                        Nutil::FormatFloat(QStringLiteral("#,##0.00"), r.Linhas[0][1].toDouble()),
                    FNodeMsgs);
}

// Write-offs and transfers are counted by their own keys: joining both to the
// allocations would multiply one count by the other.
void TVexaDPAlterarQuantidadeBem::VerificarMovimentacao()
{
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    if (!Nutildb::ConsultarSQL(QStringLiteral("SELECT B.CODIGOBEM FROM PATBEM B JOIN PATAGLUTINACAO A ON B.CODIGOBEM = "
                                              "A.CODIGOBEM AND B.CODIGOBEM = :CODIGOBEM "),
                               QVariantList{FCodigoBem})
             .Linhas.isEmpty()) {
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Há movimento de aglutinação deste Bem"), FNodeMsgs);
        FHaMovimentacao = true;
        return;
    }
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT COUNT(DISTINCT BAIXA.CODIGOBAIXABEMCONTACONTABIL) BAIXAS, "
                       "COUNT(DISTINCT TRANSF.CODIGOTRANSFBEMCONTACONTABIL) TRANSFERENCIAS "
                       "FROM PATBEMCONTACONTABIL ALOCA JOIN PATBEM BEM ON ALOCA.CODIGOBEM = BEM.CODIGOBEM "
                       "AND BEM.CODIGOBEM = :CODIGOBEM "
                       "LEFT JOIN PATBAIXABEMCONTACONTABIL BAIXA ON ALOCA.CODIGOBEMCONTACONTABIL = "
                       "BAIXA.CODIGOBEMCONTACONTABIL "
                       "LEFT JOIN PATTRANSFBEMCONTACONTABIL TRANSF ON ALOCA.CODIGOBEMCONTACONTABIL = "
                       "TRANSF.CODIGOBEMCONTACONTABIL "),
        QVariantList{FCodigoBem});
    const qint64 baixas = r.Linhas.isEmpty() ? 0 : r.Linhas[0][0].toLongLong();
    const qint64 transferencias = r.Linhas.isEmpty() ? 0 : r.Linhas[0][1].toLongLong();
    const QString tipo = QStringLiteral("Conta Contábil");
    if (baixas > 0)
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Há %1 Baixa(s) de %2 deste bem").arg(baixas).arg(tipo), FNodeMsgs);
    if (transferencias > 0)
        arvore->MsgTree(ntMsgAviso,
                        QStringLiteral("Há %1 Transferência(s) de %2 deste bem").arg(transferencias).arg(tipo),
                        FNodeMsgs);
    FHaMovimentacao = FHaMovimentacao || baixas > 0 || transferencias > 0;
}

// Every allocation in force keeps at least one unit: fewer units than allocations
// would leave one holding value without units. Ending it instead would need a
// date the change does not have, and the charges already spread over it.
void TVexaDPAlterarQuantidadeBem::VerificarUnidades()
{
    const qint64 alocacoes =
        Nutildb::ConsultarSQL(QStringLiteral("select count(*) from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                                             "and DATAFINAL is null"),
                              QVariantList{FCodigoBem})
            .Linhas.value(0)
            .value(0)
            .toLongLong();
    if (GetQuantidade() >= double(alocacoes))
        return;
    GetMsgTreeLista()->MsgTree(ntMsgAviso,
                               QStringLiteral("O bem %1 tem %2 alocações em vigor e não pode ficar com menos de %2 "
                                              "unidades")
                                   .arg(FCodigoBem)
                                   .arg(alocacoes),
                               FNodeMsgs);
    FHaMovimentacao = true;
}

void TVexaDPAlterarQuantidadeBem::AlterarQuantidade()
{
    const double quantidade = GetQuantidade();
    TnTransacao transacao;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral(" UPDATE PATBEM  SET QUANTIDADE = :QUANTIDADE  WHERE CODIGOBEM = :CODIGOBEM "),
        QVariantList{quantidade, FCodigoBem});
    // The allocations in force share the new quantity in proportion to what they
    // hold, in whole units, the last taking the rest, each keeping at least one:
    // they always sum to the asset's.
    const QList<QVariantList> alocacoes =
        Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEMCONTACONTABIL, QUANTIDADE from PATBEMCONTACONTABIL "
                                             "where CODIGOBEM = :B and DATAFINAL is null "
                                             "order by CODIGOBEMCONTACONTABIL"),
                              QVariantList{FCodigoBem})
            .Linhas;
    std::vector<double> pesos;
    for (const QVariantList &a : alocacoes)
        pesos.push_back(a[1].toDouble());
    const std::vector<double> partes = VexaEncargos::RatearUnidadesAlocacoes(quantidade, pesos);
    for (qsizetype i = 0; i < alocacoes.size(); ++i)
        Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE PATBEMCONTACONTABIL SET QUANTIDADE = :Q "
                                                  "WHERE CODIGOBEMCONTACONTABIL = :C"),
                                   QVariantList{partes[size_t(i)], alocacoes[i][0]});
    transacao.Commit();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Quantidade alterada com sucesso para ") +
                                                     Nutil::FormatFloat(QStringLiteral("#,##0.00"), quantidade));
    GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(FCodigoBem));
}

void TVexaDPAlterarQuantidadeBem::Executar()
{
    TnDMPowerParam::Executar();
    MontarNode();
    if (!FHaMovimentacao)
        VerificarMovimentacao();
    if (!FHaMovimentacao)
        VerificarUnidades();
    if (FHaMovimentacao) {
        FHaMovimentacao = false;
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Não foi possível alterar a quantidade do bem"));
        return;
    }
    AlterarQuantidade();
}
