/*
 * Regenerates the depreciation charges of a company's assets from a chosen month on. ValidarDado
 * refuses the month early if a later period is already posted. Executar opens the transaction,
 * repeats that check under the guarded recording, reads the asset codes from PegarSQLBens, and
 * hands them to the charge regenerator. The regenerator calls back once per asset, and that
 * callback drives the progress and the cancel button. A cancel rolls everything back with a
 * notice, a failure is rethrown with the assets named, and otherwise the run commits and reports
 * the count.
 */
#include "VexaDPRecalculoEncargo_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TVexaRegeradorEncargos.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

#include <algorithm>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPRecalculoEncargo);

TVexaDPRecalculoEncargo::TVexaDPRecalculoEncargo(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Recálculo de Encargo"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\100 Bem"),
                                 .Caption = QStringLiteral("Recálculo de Encargo"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Bens(&FParams.pCodigoBem,
                                                       {.Alias = QStringLiteral("pCodigobem"),
                                                        .RestricaoLookup = QStringLiteral("SITUACAO <> 3")}),
                                     // A month that is not one would regenerate every charge of the assets.
                                     Nparametros::MesAno(&FParams.pPeriodoInicial,
                                                         {.Alias = QStringLiteral("pPeriodoInicial"),
                                                          .Caption = QStringLiteral("Período Inicial"),
                                                          .Invalido = QStringLiteral("Período Inicial inválido: %1")})},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
}

TVexaDPRecalculoEncargo::~TVexaDPRecalculoEncargo() = default;

void TVexaDPRecalculoEncargo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // An early refusal, before any transaction; Executar checks again once its transaction is
    // open.
    VexaContabilizacaoMovimento::VerificarPreviamente(int(FParams.pCodigoEmpresa), PeriodoContabilizado());
}

// Any branch of the company posted from the first month.
TVerificacaoGravacao TVexaDPRecalculoEncargo::PeriodoContabilizado() const
{
    return {.Data = FParams.pPeriodoInicial,
            .MensagemContabilizado =
                QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!")};
}

// Builds a literal statement: the company goes in as an integer literal, and the asset range text
// becomes a CODIGOBEM filter with its own connector.
QString TVexaDPRecalculoEncargo::PegarSQLBens() const
{
    // An asset without a situation is an active one: only merged assets (3) stay out.
    return QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = ")
        + Nutil::ValorParaSQL(QVariant(FParams.pCodigoEmpresa), TTipoValorSQL::Inteiro) + QLatin1Char(' ')
        + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOBEM"), FParams.pCodigoBem, Nutilinclusao::ComConector)
        + QStringLiteral("AND COALESCE(SITUACAO, 0) <> 3 ");
}

TnProgresso &TVexaDPRecalculoEncargo::Progresso()
{
    // Created on first use and dropped by TLiberarProgresso when Executar ends, so each run gets a
    // fresh dialog.
    if (!FProgresso)
        FProgresso = TnProgresso::Criar(nullptr);
    return *FProgresso;
}

void TVexaDPRecalculoEncargo::Executar()
{
    TnDMPowerParam::Executar();
    // The company's charges stay locked from the check of its posted periods to
    // the commit: a posting run waits for the recalculation or refuses it.
    TnTransacao transacao;
    VexaContabilizacaoMovimento::TGravacaoGuardada(int(FParams.pCodigoEmpresa)).Verificar(PeriodoContabilizado());
    SqlResult bens(PegarSQLBens());
    // Resets FProgresso on every way out of Executar, a throw included.
    struct TLiberarProgresso {
        std::unique_ptr<TnProgresso> &p;
        ~TLiberarProgresso() { p.reset(); }
    } liberar{FProgresso};

    TnClientDataSet &ds = *bens;
    const int total = ds.RecordCount();
    std::vector<qint64> codigos;
    // The codes are copied out of the dataset first because the regenerator takes a vector; total
    // stays the number of selected assets.
    codigos.reserve(size_t(total));
    for (ds.First(); !ds.Eof(); ds.Next())
        codigos.push_back(ds.Fields(0)->AsLargeInt());

    const QString texto = QStringLiteral("Recalculando encargos...");
    Progresso().MostrarSimples(texto);
    Progresso().ConfigurarProgressoTotal(total, texto);
    // The user may stop the run: it stops at the next asset and nothing is kept.
    Progresso().SetbtnCancelarVisible(true);
    Progresso().MostrarTexto(texto);

    // A local type no other code can throw, so a cancel never lands in the error handlers below.
    struct TCancelado {};
    qint64 bemAtual = 0;
    // On failure the assets are named either by the ErroEncargoBem itself or by the lowest and
    // highest selected codes, so codes 7, 3 and 12 give the pair 3 and 12.
    try {
        TVexaServicos::RegerarEncargos(codigos, FParams.pPeriodoInicial, [&](qint64 codigoBem) {
            if (Progresso().Cancelado())
                throw TCancelado();
            // The bar advances for the previous asset when the next one starts, and once more
            // after the call; three assets get increments at the second and third starts plus one
            // after, three in all.
            if (bemAtual)
                Progresso().IncProgressoTotal(1);
            bemAtual = codigoBem;
            Progresso().MostrarTexto(texto + QStringLiteral("Lançamento ") + QString::number(codigoBem));
        });
        if (bemAtual)
            Progresso().IncProgressoTotal(1);
        // A cancel pressed during the last asset, which no later callback would see, still
        // discards the run.
        if (Progresso().Cancelado())
            throw TCancelado();
        transacao.Commit();
    } catch (const TCancelado &) {
        transacao.RollBack();
        GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("Recálculo cancelado pelo usuário: nenhum encargo foi alterado."));
        return;
    } catch (const ErroEncargoBem &e) {
        // The regenerator names the asset or the lot whose rows failed.
        RelancarComContexto(QStringLiteral("Erro ao regerar encargos para ") + e.Bens() + QLatin1Char(':'));
    } catch (...) {
        // A failure outside its steps (the commit) belongs to the whole run.
        RelancarComContexto(codigos.empty() ? QStringLiteral("Erro ao regerar encargos:")
                                            : QStringLiteral("Erro ao regerar encargos para ")
                                                  + ErroEncargoBem(*std::min_element(codigos.begin(), codigos.end()),
                                                                 *std::max_element(codigos.begin(), codigos.end()),
                                                                 QString())
                                                      .Bens()
                                                  + QLatin1Char(':'));
    }
    // total counts the selected assets, not the callbacks.
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Bens recalculados: ") + QString::number(total));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}
