/*
 * Deletes the items of one company that the filters select, in one transaction, together with
 * their percentages, their links from LCTOBEM and the headers left without items. ValidarDado
 * checks the user's date window and builds the filter once. Filtro and Valores must stay in step,
 * since each named parameter is bound only when its condition is in the text. Executar reads the
 * items and narrows them by write-off situation. Decidir then walks the items from the highest
 * code down and keeps any item that still generates other items or has charges. Any failure rolls
 * the whole run back.
 */
#include "VexaDPLimparPatrimonioObjPat_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutilform.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnAcaoMenu.h"
#include "TnDMConexao.h"
#include "TnDMControleUsuario.h"
#include "TnDeclaracaoProcesso.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

VEXA_REGISTRAR_PROCESSO(TVexaDPLimparPatrimonioObjPat);

namespace
{

const QString NenhumItemFiltrado = QStringLiteral("Não foram encontrados itens com estes filtros! Processo Cancelado!");

// Values are compared in whole cents, so that sums compare exactly. 10.1 * 100 is
// 1009.9999999999999 in double, and qRound64 turns it into 1010, so a sum of write-offs read from
// the database compares equal to the item's value.
qint64 CentavosItem(double valor)
{
    return qRound64(valor * 100);
}

// Runs a statement over the codes, a lot at a time: "%1" in the text takes the
// lot as a list of literals (codes read from the database, never outside text).
qint64 PorLotesDeItens(const QString &sql, const QVariantList &valores, const std::vector<qint64> &codigos)
{
    // E.g. 2500 codes run as three statements of 1000, 1000 and 500 codes, and the affected row
    // counts are summed. An empty vector runs nothing and returns 0.
    constexpr size_t Lote = 1000;
    qint64 linhas = 0;
    for (size_t i = 0; i < codigos.size(); i += Lote) {
        QStringList lista;
        for (size_t j = i; j < std::min(codigos.size(), i + Lote); ++j)
            lista << QString::number(codigos[j]);
        linhas += Nutildb::ExecutarSQLDireto(sql.arg(lista.join(QLatin1Char(','))), valores);
    }
    return linhas;
}

} // namespace

TVexaDPLimparPatrimonioObjPat::TVexaDPLimparPatrimonioObjPat(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Limpar Itens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\40 Utilitários\\10 Item"),
                      .Caption = QStringLiteral("Limpar Itens"),
                      .Ordem = 10}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Escolha(&FParams.pTipo,
                                               {.Alias = QStringLiteral("pTipo"),
                                                .Caption = QStringLiteral("Tipo"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Todos=0;Aquisição=1;Reavaliação=2;"),
                                                .Padrao = QStringLiteral("0")}),
                          Nparametros::Escolha(&FParams.pSituacao,
                                               {.Alias = QStringLiteral("pSituacao"),
                                                .Caption = QStringLiteral("Situação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Todos=0;Ativos=1;Baixados=2;"),
                                                .Padrao = QStringLiteral("0")}),
                          // Asset accounts only.
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                                    .CampoLookup = QStringLiteral("CONTACTB")}),
                          Nparametros::Numero(&FParams.pValorMinimo, {.Alias = QStringLiteral("pValorMinimo"),
                                                                      .Caption = QStringLiteral("Valor Mínimo"),
                                                                      .Dicionario = QStringLiteral("DICVALOR")}),
                          Nparametros::Numero(&FParams.pValorMaximo, {.Alias = QStringLiteral("pValorMaximo"),
                                                                      .Caption = QStringLiteral("Valor Máximo"),
                                                                      .Dicionario = QStringLiteral("DICVALOR")}),
                          Nparametros::Inteiro(&FParams.pCodigoUsuario, {.Alias = QStringLiteral("pCodigoUsuario"),
                                                                         .Caption = QStringLiteral("Usuário"),
                                                                         .Dicionario = QStringLiteral("DICINTEGER")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

void TVexaDPLimparPatrimonioObjPat::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Checks the user's launch window for the company and date range here, before the confirmation
    // dialog; a non-empty text is the detail of the refusal.
    const QString janela = ControleUsuario().VerificarLimiteUsuarioLctoPat(int(FParams.pCodigoEmpresa), 1,
                                                                            FParams.pDataInicial, FParams.pDataFinal);
    if (!janela.isEmpty())
        throw EnErro(QStringLiteral("Data inválida pois este usuário é limitado no módulo Patrimônio.") + janela);
    // An account selection that does not parse is refused before anything is asked.
    FFiltro = Filtro();
}

QString TVexaDPLimparPatrimonioObjPat::Filtro() const
{
    QString f;
    if (FParams.pTipo != 0)
        f += QStringLiteral(" join PATRIMONIOOBJ PO on PC.CODIGOEMPRESA = PO.CODIGOEMPRESA "
                            "and PC.CODIGOPATRIMONIOOBJ = PO.CODIGOPATRIMONIOOBJ and PO.TIPOPATRIMONIO = :pTipo ");
    f += QStringLiteral(" where PC.CODIGOEMPRESA = :pCodigoEmpresa "
                        "and PC.DATALCTOPAT between :pDataInicial and :pDataFinal ");
    f += Nutilinclusao::FilterInterval(QStringLiteral("PC.CONTACTB"), FParams.pContaCtb.trimmed());
    if (!std::isnan(FParams.pValorMinimo))
        f += QStringLiteral(" and PC.VALORPATRIMONIO >= :pValorMinimo ");
    if (!std::isnan(FParams.pValorMaximo))
        f += QStringLiteral(" and PC.VALORPATRIMONIO <= :pValorMaximo ");
    if (FParams.pCodigoUsuario != SemUsuario)
        f += QStringLiteral(" and PC.CODIGOUSUARIO = :pCodigoUsuario ");
    return f;
}

// Binds exactly the parameters that Filtro put in the text: company and dates always, and each
// optional one under the same test. A parameter change here needs the matching change in Filtro.
QVariantMap TVexaDPLimparPatrimonioObjPat::Valores() const
{
    QVariantMap v{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                  {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                  {QStringLiteral("pDataFinal"), FParams.pDataFinal}};
    if (FParams.pTipo != 0)
        v.insert(QStringLiteral("pTipo"), FParams.pTipo);
    if (!std::isnan(FParams.pValorMinimo))
        v.insert(QStringLiteral("pValorMinimo"), FParams.pValorMinimo);
    if (!std::isnan(FParams.pValorMaximo))
        v.insert(QStringLiteral("pValorMaximo"), FParams.pValorMaximo);
    if (FParams.pCodigoUsuario != SemUsuario)
        v.insert(QStringLiteral("pCodigoUsuario"), FParams.pCodigoUsuario);
    return v;
}

// itensDecrescentes must be sorted by code, highest first. derivados counts, per item, how many
// items name it as origin or merge source; it is taken by value, so the caller's counts stay as
// read. A deleted item lowers its origin's and sources' counts, so an origin met later whose
// derived items were all deleted becomes free. E.g. item 5 is origin of 9 only: 9 goes first,
// derivados[5] drops from 1 to 0 and 5 goes too, unless it has charges. If 9 had charges, 5 stays
// as GeraItens.
std::vector<TVexaDPLimparPatrimonioObjPat::TMotivo>
TVexaDPLimparPatrimonioObjPat::Decidir(const std::vector<TItem> &itensDecrescentes, QHash<qint64, int> derivados,
                                       const QSet<qint64> &apurados, const QMultiHash<qint64, qint64> &fontes)
{
    std::vector<TMotivo> motivos;
    motivos.reserve(itensDecrescentes.size());
    for (const TItem &i : itensDecrescentes) {
        // Generating other items is tested first, so an item that both generates and has charges
        // is reported as GeraItens.
        if (derivados.value(i.Codigo) > 0) {
            motivos.push_back(GeraItens);
        } else if (apurados.contains(i.Codigo)) {
            motivos.push_back(Apurado);
        } else {
            motivos.push_back(Excluir);
            // 0 marks an item without origin, as Executar reads a null origin.
            if (i.Origem != 0)
                --derivados[i.Origem];
            // Walks every source stored under this merged item's code; a QMultiHash keeps the
            // entries of one key together.
            for (auto f = fontes.constFind(i.Codigo); f != fontes.cend() && f.key() == i.Codigo; ++f)
                --derivados[f.value()];
        }
    }
    return motivos;
}

void TVexaDPLimparPatrimonioObjPat::Executar()
{
    TnDMPowerParam::Executar();
    if (Ndialogs::nMessageDlg(
            QStringLiteral("ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de "
                           "segurança da base de dados.\r\nDeseja realmente efetuar a limpeza dos itens desta empresa?"),
            TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const int empresa = int(FParams.pCodigoEmpresa);
    const QString &filtro = FFiltro;
    const QVariantMap valores = Valores();

    std::vector<TItem> itens;
    // Each item keeps its code, header, value in cents and origin, with a null origin read as 0.
    for (TLeitorSQL r(QStringLiteral("select PC.CODIGOPATRIMONIOOBJCTB, PC.CODIGOPATRIMONIOOBJ, PC.VALORPATRIMONIO, "
                                     "PC.CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJCTB PC ")
                          + filtro,
                      valores);
         r.Proxima();)
        itens.push_back({r.Inteiro(0), r.Inteiro(1), CentavosItem(r.Real(2)), r.Nulo(3) ? 0 : r.Inteiro(3)});
    if (itens.empty()) {
        arvore.MsgTree(ntMsgErro, NenhumItemFiltrado);
        return;
    }
    // Ativos keeps items not fully written off and Baixados keeps only the fully written off ones.
    // An item without any write-off counts as not written off. E.g. an item of 100.00 with
    // write-offs of 60.00 and 40.00 sums to 10000 cents, equal to its value, so Ativos drops it
    // and Baixados keeps it.
    if (FParams.pSituacao != 0) {
        // Fully written off: the amounts written off add up to the item's value.
        QHash<qint64, qint64> baixas;
        for (TLeitorSQL r(QStringLiteral("select B.CODIGOPATRIMONIOOBJCTB, cast(sum(B.VALORBAIXA) as numeric(15,2)) "
                                         "from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = :pCodigoEmpresa and "
                                         "B.CODIGOPATRIMONIOOBJCTB in (select PC.CODIGOPATRIMONIOOBJCTB from "
                                         "PATRIMONIOOBJCTB PC ")
                              + filtro + QStringLiteral(") group by B.CODIGOPATRIMONIOOBJCTB"),
                          valores);
             r.Proxima();)
            baixas.insert(r.Inteiro(0), CentavosItem(r.Real(1)));
        const bool ativos = FParams.pSituacao == 1;
        std::erase_if(itens, [&](const TItem &i) {
            const auto b = baixas.constFind(i.Codigo);
            const bool baixado = b != baixas.cend() && *b == i.Valor;
            return ativos == baixado;
        });
        if (itens.empty()) {
            arvore.MsgTree(ntMsgErro, NenhumItemFiltrado);
            return;
        }
    }
    // Decidir needs the highest codes first.
    std::sort(itens.begin(), itens.end(), [](const TItem &a, const TItem &b) { return a.Codigo > b.Codigo; });

    // The counts live outside the try so that the report after it can use them.
    qint64 excluidos = 0;
    qint64 perdidos = 0;
    TnTransacao transacao;
    try {
        std::vector<qint64> codigos;
        codigos.reserve(itens.size());
        for (const TItem &i : itens)
            codigos.push_back(i.Codigo);
        // Blocks the selected items through NbloqueioBem before anything else is read or deleted
        // in this transaction.
        NbloqueioBem::BloquearItens(nDMConexao(), empresa, codigos);
        // Any charge row keeps an item, whatever its period: its charges are not cleared here.
        QSet<qint64> apurados;
        for (TLeitorSQL r(QStringLiteral("select PC.CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB PC ") + filtro
                              + QStringLiteral(" and exists (select 1 from PATRIMONIOENCCTB P where P.CODIGOEMPRESA = "
                                               "PC.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = "
                                               "PC.CODIGOPATRIMONIOOBJCTB)"),
                          valores);
             r.Proxima();)
            apurados.insert(r.Inteiro(0));
        QHash<qint64, int> derivados;
        // Counts, over the whole company and not only the filtered items, how many items name each
        // item as origin. An origin with any derived item outside the filter never drops to zero,
        // so it is always kept.
        for (TLeitorSQL r(QStringLiteral("select CODIGOPATRIMONIOOBJCTBORI, count(*) from PATRIMONIOOBJCTB where "
                                         "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTBORI is not null group by "
                                         "CODIGOPATRIMONIOOBJCTBORI"),
                          QVariantList{empresa});
             r.Proxima();)
            derivados.insert(r.Inteiro(0), int(r.Inteiro(1)));
        // A merged item still present is derived from each of its sources: a
        // source deleted would take its merge link and leave the merge without it.
        QMultiHash<qint64, qint64> fontes;
        for (TLeitorSQL r(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJCTBORI from "
                                         "PATRIMONIOOBJGRUPO where CODIGOEMPRESA = :E"),
                          QVariantList{empresa});
             r.Proxima();) {
            fontes.insert(r.Inteiro(0), r.Inteiro(1));
            ++derivados[r.Inteiro(1)];
        }

        const std::vector<TMotivo> motivos = Decidir(itens, derivados, apurados, fontes);
        std::vector<qint64> excluir;
        QSet<qint64> cabecalhos;
        // Kept items are only reported; the codes and headers of the deletable ones are gathered
        // for the batched statements below.
        for (size_t k = 0; k < itens.size(); ++k) {
            const QString codigo = QString::number(itens[k].Codigo);
            switch (motivos[k]) {
            case GeraItens:
                arvore.MsgTree(ntMsgAviso, QStringLiteral("Não foi possível deletar o item: ") + codigo
                                               + QStringLiteral(" pois ele gera itens apartir dele que não serão "
                                                                "deletados!"));
                break;
            case Apurado:
                arvore.MsgTree(ntMsgAviso, QStringLiteral("Não foi possível deletar o item: ") + codigo
                                               + QStringLiteral(" pois já existe apuração para este bem!"));
                break;
            case Excluir:
                excluir.push_back(itens[k].Codigo);
                cabecalhos.insert(itens[k].Cabecalho);
                break;
            }
        }
        // The allocations, write-offs, percentages and merge links go with the item (cascading keys).
        const QVariantList e{empresa};
        PorLotesDeItens(QStringLiteral("delete from PATRIMONIOOBJPERC where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB in "
                                "(%1)"),
                 e, excluir);
        // Launches that point at a deleted item keep their row with the link cleared, and this
        // happens before the items themselves are deleted.
        PorLotesDeItens(QStringLiteral("update LCTOBEM set CODIGOPATRIMONIOOBJCTB = null where CODIGOEMPRESA = :E and "
                                "CODIGOPATRIMONIOOBJCTB in (%1)"),
                 e, excluir);
        // Only this count of deleted item rows is reported as Itens deletados.
        excluidos = PorLotesDeItens(QStringLiteral("delete from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                                            "CODIGOPATRIMONIOOBJCTB in (%1)"),
                             e, excluir);
        // The headers of the deleted items that no item uses any more.
        std::vector<qint64> listaCabecalhos(cabecalhos.cbegin(), cabecalhos.cend());
        std::sort(listaCabecalhos.begin(), listaCabecalhos.end());
        // A header is deleted only when no item row of the company still uses it, so headers
        // shared with kept items stay. The sort only fixes the order of the codes within the lots.
        PorLotesDeItens(QStringLiteral("delete from PATRIMONIOOBJ where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJ in (%1) and "
                                "not exists (select 1 from PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = "
                                "PATRIMONIOOBJ.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJ = PATRIMONIOOBJ.CODIGOPATRIMONIOOBJ)"),
                 e, listaCabecalhos);
        // Also deletes every other header of the company left without items, whatever the filters,
        // and its count is reported separately.
        perdidos = RemoverObjetosPerdidos();
        transacao.Commit();
    } catch (...) {
        // After the rollback the per-item warnings are cleared from the tree, since they describe
        // deletions that were undone.
        transacao.RollBack();
        arvore.LimparListaMensagem();
        RelancarComContexto(QStringLiteral("Operação cancelada! Não foi possível efetuar a operação!\r\n"));
    }
    // The deleted-item and orphan-header counts appear under this node only when above zero.
    TnMsgNode *fim = arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída com sucesso!"));
    if (excluidos > 0)
        arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Itens deletados: ") + QString::number(excluidos), fim);
    if (perdidos > 0)
        arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Objetos perdidos deletados: ") + QString::number(perdidos),
                       fim);
    for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb", "TVexaDMPatrimonioObjCCusto",
                               "TVexaDCPatrimonioObjCCusto", "TVexaDMPatrimonioObjLFisico", "TVexaDCPatrimonioObjLFisico"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), empresa);
}

// Runs inside the transaction of Executar. A failure is raised again as EnErro carrying the
// database error text followed by the statement itself.
qint64 TVexaDPLimparPatrimonioObjPat::RemoverObjetosPerdidos()
{
    const QString sql = QStringLiteral("delete from PATRIMONIOOBJ where CODIGOEMPRESA = :pCodigoEmpresa and not exists "
                                       "(select 1 from PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = "
                                       "PATRIMONIOOBJ.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJ = "
                                       "PATRIMONIOOBJ.CODIGOPATRIMONIOOBJ)");
    try {
        return Nutildb::ExecutarSQLDireto(sql, {FParams.pCodigoEmpresa});
    } catch (...) {
        throw EnErro(TextoDoErro() + QStringLiteral("\r\nProblemas ao limpar objetos perdidos:\r\n") + sql);
    }
}
