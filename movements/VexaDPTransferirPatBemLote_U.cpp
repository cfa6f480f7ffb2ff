#include "VexaDPTransferirPatBemLote_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaDPTransferirPatBem_U.h"
#include "VexaLeituraEncargos.h"
#include "VexaLoteMovimentos.h"

#include <algorithm>

VEXA_REGISTRAR_PROCESSO(TVexaDPTransferirPatBemLote);

namespace {

// The destination parameters handed to the single transfer as they are typed.
const char *const PARAMETROS_DESTINO_LOTE[] = {"pCodigoEmpresa", "pDataTransferencia", "pCodigoEstab",
                                               "pContaCTB", "pCodigoCentroCusto", "pCodigoLocalFisico"};

} // namespace

// The destination's date first, then the assets, then the rest of the destination.
TVexaDPTransferirPatBemLote::TVexaDPTransferirPatBemLote(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Transferências e Baixas do Patrimonial"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\100 Bem"),
                                 .Caption = QStringLiteral("Transferência de Bens"),
                                 .Ordem = 30}},
                      .Parametros = QList<TnParametro>{Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                                                            {.Dicionario = QStringLiteral("CodigoEmpresa")}),
                                                       TVexaDPTransferirPatBem::ParametrosDestino(this).at(1),
                                                       TVexaDPTransferirPatBem::ParametrosDestino(this).at(0),
                                                       Nparametros::Bens(&FParams.pCodigoBem, {.Requerido = false})}
                                    + TVexaDPTransferirPatBem::ParametrosDestino(this).mid(2),
                      .ExibirMensagens = true,
                      // Each asset is its own transaction, in the single transfer.
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPTransferirPatBemLote::npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParam::npqPowerParamParamChange(sender, item);
    if (item->Alias().compare(QLatin1String("pCodigoEmpresa"), Qt::CaseInsensitive) == 0
        || item->Alias().compare(QLatin1String("pCodigoEstab"), Qt::CaseInsensitive) == 0)
        TVexaDPTransferirPatBem::HabilitarDestinoPorFilial(npqPowerParam);
}

void TVexaDPTransferirPatBemLote::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoBem = FParams.pCodigoBem;
}

std::vector<qint64> TVexaDPTransferirPatBemLote::CarregarDadosPatBem() const
{
    const QString sql = QStringLiteral(" select P.CODIGOBEM    from PATBEM P   where P.CODIGOEMPRESA = :pCodigoEmpresa")
                        + (FCodigoBem.trimmed().isEmpty()
                               ? QString()
                               : Nutilinclusao::FilterInterval(QStringLiteral("P.CODIGOBEM"), FCodigoBem,
                                                               Nutilinclusao::ComConector))
                        + QStringLiteral(" order by P.CODIGOBEM");
    std::vector<qint64> bens;
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, {qint64(FCodigoEmpresa)}).Linhas)
        bens.push_back(VexaLeituraEncargos::Inteiro(l[0]));
    return bens;
}

void TVexaDPTransferirPatBemLote::ProcessarTransferencia(const std::vector<qint64> &bens)
{
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    progresso->MostrarSimples(QStringLiteral("Carregando dados..."));
    progresso->ConfigurarProgressoTotal(int(bens.size()), QStringLiteral("Carregando dados..."));
    TnDMPtr transferencia = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransferirPatBem"));
    auto *unico = qobject_cast<TVexaDPTransferirPatBem *>(transferencia.get());
    // Whether each row failed, and whether it moved its asset; a row run again
    // after its lot failed tells anew.
    std::vector<char> falhas(bens.size(), 0);
    std::vector<char> movidos(bens.size(), 0);
    VexaLoteMovimentos::ProcessarEmLotes(
        bens, *GetMsgTreeLista(), {unico}, [&](size_t i, TnMsgTreeLista &arvore, bool repeticao) {
            const QString codigo = QString::number(bens[i]);
            progresso->MostrarTexto(QStringLiteral("Processando - Cód. Bem: ") + codigo);
            falhas[i] = 0;
            movidos[i] = 0;
            try {
                for (const char *alias : PARAMETROS_DESTINO_LOTE)
                    unico->Param(QLatin1String(alias))->SetAsString(Param(QLatin1String(alias))->AsString());
                unico->Param(QStringLiteral("pCodigoBem"))->SetAsInteger(bens[i]);
                unico->Param(QStringLiteral("pRelacionarDoc"))->SetAsString(QStringLiteral("0"));
                unico->Executar();
                // The single transfer reports its own failure without raising:
                // only a written transfer counts as moved.
                movidos[i] = unico->UltimaOperacao() != 0;
                falhas[i] = !movidos[i];
            } catch (const EnBemNoDestino &) {
                // Moved before (a run resumed after a stop): nothing to do.
                arvore.MsgTree(ntMsgAviso,
                               QStringLiteral("O bem %1 já se encontra nos locais informados: não foi transferido.")
                                   .arg(codigo));
            } catch (const EnErro &e) {
                arvore.MsgTree(ntMsgErro, QStringLiteral("Encontrado problema ao fazer a transferência do Bem: ")
                                              + codigo + QStringLiteral(". ")
                                              + QStringLiteral(" Mensagem Original: ") + e.Mensagem());
                falhas[i] = 1;
            }
            if (!repeticao)
                progresso->IncProgressoTotal(1);
        },
        [&](size_t inicio, size_t fim, bool repeticao) {
            // As each lot is written, so that a run stopped midway shows where;
            // the count is of the assets it moved, not of the rows it took.
            const auto movidosNoLote =
                std::count(movidos.begin() + std::ptrdiff_t(inicio), movidos.begin() + std::ptrdiff_t(fim), char(1));
            // A lot of which nothing moved says that nothing was stored; a
            // row run again by itself after its lot failed says it of its asset.
            const QString texto =
                repeticao ? (movidosNoLote == 0
                                 ? QStringLiteral("Bem sem gravação: %1 (não transferido).").arg(bens[inicio])
                                 : QStringLiteral("Bem gravado: %1 (transferido).").arg(bens[inicio]))
                : movidosNoLote == 0
                    ? QStringLiteral("Lote sem gravação: bens %1 a %2 (nenhum bem transferido).")
                          .arg(bens[inicio])
                          .arg(bens[fim - 1])
                    : QStringLiteral("Lote gravado: bens %1 a %2 (%3).").arg(bens[inicio]).arg(bens[fim - 1]).arg(movidosNoLote);
            // Under the job executor the run's messages show it as it is added
            // (--progress) and, after a stop, before the cancel line.
            GetMsgTreeLista()->MsgTree(ntMsgInformacao, texto);
        });
    const bool falhou = std::find(falhas.begin(), falhas.end(), 1) != falhas.end();
    if (!falhou)
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Processo finalizado."));
}

void TVexaDPTransferirPatBemLote::Executar()
{
    TnDMPowerParam::Executar();
    ProcessarTransferencia(CarregarDadosPatBem());
}
