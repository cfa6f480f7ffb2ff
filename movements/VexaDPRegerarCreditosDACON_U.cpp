/*
 * Regenerates the PIS/COFINS credit instalments of a company's assets from a chosen month.
 * ValidarDado fixes the period and refuses it when later months are posted. Executar locks the
 * company's charges, checks again, loads one code per credit rule, and hands the list to the DACON
 * service, whose callback drives the progress. The whole list commits as one transaction, or is
 * rolled back and rethrown naming the asset being worked on.
 */
#include "VexaDPRegerarCreditosDACON_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TVexaServicosDACON.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRegerarCreditosDACON);

TVexaDPRegerarCreditosDACON::TVexaDPRegerarCreditosDACON(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Recálculo Créditos"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\80 Dacon"),
                                 .Caption = QStringLiteral("Recálculo Créditos"),
                                 .Ordem = 30,
                                 .Direito = false}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                                          {.Dicionario = QStringLiteral("CodigoEmpresa")}),
                                     Nparametros::Bens(&FParams.pCodigoBem),
                                     Nparametros::MesAno(&FParams.pPeriodo,
                                                         {.Alias = QStringLiteral("pPeriodo"),
                                                          .Caption = QStringLiteral("Período Inicial")})},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
}

TVexaDPRegerarCreditosDACON::~TVexaDPRegerarCreditosDACON() = default;

// Beside the parameters, the period and the posted periods are all it checks.
void TVexaDPRegerarCreditosDACON::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // FPeriodo must be set before the check and before CarregarListaBens, since both read it.
    FPeriodo = FParams.pPeriodo;
    VerificarPeriodosContabilizados();
}

void TVexaDPRegerarCreditosDACON::VerificarPeriodosContabilizados()
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    if (periodos.PossuiContabilizacaoAposData(0, FPeriodo))
        throw EnErro(QStringLiteral("Já existem períodos contabilizados após o período informado!"));
}

std::vector<qint64> TVexaDPRegerarCreditosDACON::CarregarListaBens() const
{
    // Rules of credit type 1 are left out, as are those ending on or before the period; company
    // and period are bound by position, in that order.
    const QString sql =
        QStringLiteral("select C.CODIGOBEM from patcfgdacon C join patbem B on B.CODIGOBEM = C.CODIGOBEM "
                       "where C.TIPODACONCREDITO <> 1 and B.CODIGOEMPRESA = :pCodigoEmpresa and C.DATAFINAL > :pPeriodo")
        + Nutilinclusao::FilterInterval(QStringLiteral("C.CODIGOBEM"), FParams.pCodigoBem, Nutilinclusao::ComConector)
        + QStringLiteral(" order by C.CODIGOBEM, C.SEQ");
    std::vector<qint64> codigos;
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, {FParams.pCodigoEmpresa, FPeriodo}).Linhas)
        codigos.push_back(VexaLeituraEncargos::Inteiro(l[0]));
    return codigos;
}

void TVexaDPRegerarCreditosDACON::Executar()
{
    TnDMPowerParam::Executar();
    // The company's charges and credits stay as they are checked until the commit.
    TnTransacao transacao;
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), int(FParams.pCodigoEmpresa));
    // Checked again once the lock holds, because months may have been posted since ValidarDado.
    VerificarPeriodosContabilizados();
    const std::vector<qint64> codigos = CarregarListaBens();
    struct TLiberarProgresso {
        std::unique_ptr<TnProgresso> &p;
        ~TLiberarProgresso() { p.reset(); }
    } liberar{FProgresso};
    FProgresso = TnProgresso::Criar(nullptr);
    const QString texto = QStringLiteral("Regerando créditos...");
    FProgresso->MostrarSimples(texto);
    // The total is the number of rule rows, so an asset with two rules counts twice.
    FProgresso->ConfigurarProgressoTotal(int(codigos.size()), texto);

    int contador = 0;
    // Starts at the first code so that a failure before the first callback still names an asset;
    // an empty list names 0.
    qint64 bemAtual = codigos.empty() ? 0 : codigos.front();
    try {
        TVexaServicosDACON::RegerarCreditosDaconBens(codigos, FPeriodo, [&](qint64 codigoBem) {
            // The previous asset's step is counted when the next begins, and the last one after
            // the call returns.
            if (contador)
                FProgresso->IncProgressoTotal(1);
            bemAtual = codigoBem;
            FProgresso->MostrarTexto(texto + QStringLiteral("Lançamento ") + QString::number(codigoBem));
            ++contador;
        });
        if (contador)
            FProgresso->IncProgressoTotal(1);
        transacao.Commit();
    } catch (...) {
        // The rollback comes before the rethrow, so no asset's credits are kept.
        transacao.RollBack();
        RelancarComContexto(QStringLiteral("Erro ao regerar créditos para o bem ") + QString::number(bemAtual)
                            + QLatin1Char(':'));
    }
    // contador is the number of callbacks the service made, not the number of rows loaded.
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Bens Recalculados: ") + QString::number(contador));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}
