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
#include "VexaContabilizacaoMovimento.h"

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
    VerificarMovimentacaoPreviamente();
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

// The asset's refusals, read alike before the run and under its guard: the
// asset still stored, the asset as the source of a merge, its allocations'
// write-offs and transfers, and its allocations in force. Write-offs and
// transfers are counted by their own keys: joining both to the allocations
// would multiply one count by the other.
TVexaDPAlterarQuantidadeBem::TRecusas TVexaDPAlterarQuantidadeBem::LerRecusas() const
{
    const auto contar = [this](const QString &sql) {
        return Nutildb::ConsultarSQL(sql, QVariantList{FCodigoBem}).Linhas.value(0).value(0).toLongLong();
    };
    TRecusas r;
    r.Cadastrado = contar(QStringLiteral("select count(*) from PATBEM where CODIGOBEM = :CODIGOBEM")) > 0;
    r.Aglutinado = !Nutildb::ConsultarSQL(QStringLiteral("SELECT B.CODIGOBEM FROM PATBEM B JOIN PATAGLUTINACAO A ON "
                                                         "B.CODIGOBEM = A.CODIGOBEM AND B.CODIGOBEM = :CODIGOBEM "),
                                          QVariantList{FCodigoBem})
                        .Linhas.isEmpty();
    const TResultadoSQL movimentos = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT COUNT(DISTINCT BAIXA.CODIGOBAIXABEMCONTACONTABIL) BAIXAS, "
                       "COUNT(DISTINCT TRANSF.CODIGOTRANSFBEMCONTACONTABIL) TRANSFERENCIAS "
                       "FROM PATBEMCONTACONTABIL ALOCA JOIN PATBEM BEM ON ALOCA.CODIGOBEM = BEM.CODIGOBEM "
                       "AND BEM.CODIGOBEM = :CODIGOBEM "
                       "LEFT JOIN PATBAIXABEMCONTACONTABIL BAIXA ON ALOCA.CODIGOBEMCONTACONTABIL = "
                       "BAIXA.CODIGOBEMCONTACONTABIL "
                       "LEFT JOIN PATTRANSFBEMCONTACONTABIL TRANSF ON ALOCA.CODIGOBEMCONTACONTABIL = "
                       "TRANSF.CODIGOBEMCONTACONTABIL "),
        QVariantList{FCodigoBem});
    r.Baixas = movimentos.Linhas.value(0).value(0).toLongLong();
    r.Transferencias = movimentos.Linhas.value(0).value(1).toLongLong();
    r.AlocacoesEmVigor = contar(QStringLiteral("select count(*) from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                                               "and DATAFINAL is null"));
    return r;
}

// A merge, then the write-offs and transfers, then the units: each only when
// nothing came before. Every allocation in force keeps at least one unit: fewer
// units than allocations would leave one holding value without units. Ending
// it instead would need a date the change does not have, and the charges
// already spread over it.
void TVexaDPAlterarQuantidadeBem::MontarMensagem(const TRecusas &recusas)
{
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    if (!recusas.Cadastrado) {
        arvore->MsgTree(ntMsgErro, QStringLiteral("Codigo do bem não cadastrado"), FNodeMsgs);
        FHaMovimentacao = true;
        return;
    }
    if (recusas.Aglutinado) {
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Há movimento de aglutinação deste Bem"), FNodeMsgs);
        FHaMovimentacao = true;
        return;
    }
    const QString tipo = QStringLiteral("Conta Contábil");
    if (recusas.Baixas > 0)
        arvore->MsgTree(ntMsgAviso, QStringLiteral("Há %1 Baixa(s) de %2 deste bem").arg(recusas.Baixas).arg(tipo),
                        FNodeMsgs);
    if (recusas.Transferencias > 0)
        arvore->MsgTree(ntMsgAviso,
                        QStringLiteral("Há %1 Transferência(s) de %2 deste bem").arg(recusas.Transferencias).arg(tipo),
                        FNodeMsgs);
    if (recusas.Baixas > 0 || recusas.Transferencias > 0) {
        FHaMovimentacao = true;
        return;
    }
    if (GetQuantidade() >= double(recusas.AlocacoesEmVigor))
        return;
    arvore->MsgTree(ntMsgAviso,
                    QStringLiteral("O bem %1 tem %2 alocações em vigor e não pode ficar com menos de %2 unidades")
                        .arg(FCodigoBem)
                        .arg(recusas.AlocacoesEmVigor),
                    FNodeMsgs);
    FHaMovimentacao = true;
}

// Read in validation; the run shows them under the asset's node.
void TVexaDPAlterarQuantidadeBem::VerificarMovimentacaoPreviamente()
{
    FRecusasPrevias = LerRecusas();
}

void TVexaDPAlterarQuantidadeBem::VerificarMovimentacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &)
{
    MontarMensagem(LerRecusas());
}

void TVexaDPAlterarQuantidadeBem::AlterarQuantidade()
{
    const double quantidade = GetQuantidade();
    TnTransacao transacao;
    // Read again under the company's charge lock and the asset's row: a
    // write-off, transfer or merge, or the asset's removal by a merge's
    // cancellation, committed since the validation refuses the change.
    VerificarMovimentacao(VexaContabilizacaoMovimento::TGravacaoGuardada(GetCodigoEmpresa(), {FCodigoBem}));
    if (FHaMovimentacao)
        return;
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
        MontarMensagem(FRecusasPrevias);
    if (!FHaMovimentacao)
        AlterarQuantidade();
    if (FHaMovimentacao) {
        FHaMovimentacao = false;
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Não foi possível alterar a quantidade do bem"));
    }
}
