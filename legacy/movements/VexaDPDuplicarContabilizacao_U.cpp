/*
 * Copies the posting table rows of one company and branch to every other branch the destination
 * filters select. Only rows whose account the origin company's PLANOESPEC flags with CONTAIMOB =
 * '1' are copied. Executar reads the origin rows, the destination branches and the keys of rows
 * already present once, then walks the branches in company order, groups them under one message
 * node per company and hands each branch to DuplicarFilial. DuplicarFilial runs every check for
 * the branch before writing, then copies the rows column by column into an empty dataset and saves
 * it in a transaction of its own, so a refused or failing branch leaves the others untouched. The
 * user can cancel between branches.
 */
#include "VexaDPDuplicarContabilizacao_U.h"

#include "Abort.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnProgresso.h"
#include "TnTransacao.h"

#include <QCoreApplication>
#include <QSet>

VEXA_REGISTRAR_PROCESSO(TVexaDPDuplicarContabilizacao);

namespace {

// Builds the key of one destination row as company;branch;account, e.g. (1, 2, 11101) gives
// "1;2;11101". Each value goes through toLongLong, so keys built from query results and from the
// qint64 codes of DuplicarFilial compare equal whatever type the QVariant carries.
QString ChaveDestino(const QVariant &empresa, const QVariant &estab, const QVariant &conta)
{
    return QStringLiteral("%1;%2;%3").arg(empresa.toLongLong()).arg(estab.toLongLong()).arg(conta.toLongLong());
}

// A blank selection yields an empty string, so the query gets no condition for that column and
// matches every value; otherwise the trimmed text goes to FilterInterval with the column name.
QString FiltroDuplicacao(const QString &coluna, const QString &texto)
{
    return texto.trimmed().isEmpty() ? QString() : Nutilinclusao::FilterInterval(coluna, texto.trimmed());
}

} // namespace

TVexaDPDuplicarContabilizacao::TVexaDPDuplicarContabilizacao(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Duplicar Contabilização"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\10 Cadastros\\10 Contabilização"),
                      .Caption = QStringLiteral("Duplicar Contabilização"),
                      .Ordem = 20}},
           .Parametros = {Nparametros::Codigo(&FParams.pCodigoEmpresaOri,
                                              {.Alias = QStringLiteral("pCodigoEmpresaOri"),
                                               .Caption = QStringLiteral("Empresa Origem"),
                                               .Requerido = true,
                                               .Dica = QStringLiteral("Informe o código da empresa de origem"),
                                               .Dicionario = QStringLiteral("CODIGOEMPRESA")}),
                          Nparametros::Codigo(&FParams.pCodigoEstabOri,
                                              {.Alias = QStringLiteral("pCodigoEstabOri"),
                                               .Caption = QStringLiteral("Filial Origem"),
                                               .Requerido = true,
                                               .Dica = QStringLiteral("Informe o código da filial de origem"),
                                               .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::Empresas(&FParams.pCodigoEmpresaDest,
                                                {.Alias = QStringLiteral("pCodigoEmpresaDest"),
                                                 .Caption = QStringLiteral("Empresa Destino"),
                                                 .Dica = QStringLiteral("Informe o código da empresa de destino")}),
                          Nparametros::Filiais(&FParams.pCodigoEstabDest,
                                               {.Alias = QStringLiteral("pCodigoEstabDest"),
                                                .Caption = QStringLiteral("Filial Destino"),
                                                .Dica = QStringLiteral("Informe o código da filial de destino")}),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Dicionario = QStringLiteral("CONTACTB")}),
                          Nparametros::SimNao(&FParams.pAlterarDestino,
                                              {.Alias = QStringLiteral("pAlterarDestino"),
                                               .Caption = QStringLiteral("Deseja alterar existentes"),
                                               .Requerido = true})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
}

// Joins the CONTACTB of each origin row in row order, e.g. rows for accounts 11101 and 11102 give
// "11101,11102", ready to fill an "in (%1)" list. Each value passes through toLongLong, so only
// digits, a minus sign and commas can appear.
QString TVexaDPDuplicarContabilizacao::ContasOrigem(const TResultadoSQL &origem) const
{
    const int conta = origem.IndiceColuna(QStringLiteral("CONTACTB"));
    QStringList contas;
    for (const QVariantList &l : origem.Linhas)
        contas << QString::number(l.value(conta).toLongLong());
    return contas.join(QLatin1Char(','));
}

// Only the first button ("Sim", index 0) goes on. The method then loads the origin rows, the
// destination branches and the existing destination keys, and it stops with a warning when either
// of the first two is empty. Each destination then gets its node and a DuplicarFilial call. The
// existing keys are read once for the whole run, not once per branch.
void TVexaDPDuplicarContabilizacao::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista *msg = GetMsgTreeLista();
    if (Ndialogs::nMessageDlg(QStringLiteral("Você está prestes a duplicar as contabilizações entre os "
                                             "estabelecimentos. Lembre-se que não há como desfazer as alterações sem "
                                             "um Backup do banco de dados. Deseja realmente continuar?"),
                              TnTipoDialogo::Aviso, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    Nutil::TempoInicio();
    std::unique_ptr<TnProgresso> progresso;
    // Its destructor closes the progress window and reports the elapsed time on every way out of
    // Executar after this point: the early returns, the end of the loop, a cancel, and an
    // exception unwinding the stack. It holds a reference to progresso, which is still empty on
    // the early returns, so the reset there does nothing.
    struct TFim {
        TnMsgTreeLista *Msg;
        std::unique_ptr<TnProgresso> &Progresso;
        ~TFim()
        {
            Progresso.reset();
            Msg->MsgTree(ntMsgInformacao, QStringLiteral("Operação concluída! Tempo decorrido: ") + Nutil::TempoFinal());
        }
    } fim{msg, progresso};

    const QString empresaOri = QString::number(FParams.pCodigoEmpresaOri);
    const QString estabOri = QString::number(FParams.pCodigoEstabOri);
    // Selecting T.* keeps the table's own column order. DuplicarFilial relies on that order to
    // copy values by position into a dataset read with the same select list.
    const TResultadoSQL origem = Nutildb::ConsultarSQL(
        QStringLiteral("select T.* from TABELACTBPAT T join PLANOESPEC P on P.CONTACTB = T.CONTACTB and "
                       "P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CONTAIMOB = '1' where T.CODIGOEMPRESA = :E and "
                       "T.CODIGOESTAB = :F ")
            + FiltroDuplicacao(QStringLiteral("T.CONTACTB"), FParams.pContaCtb)
            + QStringLiteral(" order by T.CODIGOEMPRESA, T.CODIGOESTAB, T.CONTACTB"),
        {FParams.pCodigoEmpresaOri, FParams.pCodigoEstabOri});
    if (origem.Linhas.isEmpty()) {
        msg->MsgTree(ntMsgAviso, QStringLiteral("Não foram encontradas nenhuma contabilização de origem com "
                                                "parâmetros informados. Processo cancelado."));
        return;
    }
    // Reads every branch of every company except the origin pair itself, with optional company and
    // branch filters. Column order matters: the loop and DuplicarFilial read company at 0, name at
    // 1, branch at 2, nickname at 3 and CODIGOPADRAO at 4. The left join leaves CODIGOPADRAO null
    // for a company without a CFGEMPRESACTB row. Ordering by company keeps each company's branches
    // together for the node grouping below.
    const TResultadoSQL destinos = Nutildb::ConsultarSQL(
        QStringLiteral("select E.CODIGOEMPRESA, E.NOMEEMPRESA, S.CODIGOESTAB, S.APELIDOESTAB, C.CODIGOPADRAO from "
                       "ESTAB S join EMPRESA E on E.CODIGOEMPRESA = S.CODIGOEMPRESA left join CFGEMPRESACTB C on "
                       "C.CODIGOEMPRESA = S.CODIGOEMPRESA where not (E.CODIGOEMPRESA = :E and S.CODIGOESTAB = :F) ")
            + FiltroDuplicacao(QStringLiteral("E.CODIGOEMPRESA"), FParams.pCodigoEmpresaDest)
            + FiltroDuplicacao(QStringLiteral("S.CODIGOESTAB"), FParams.pCodigoEstabDest)
            + QStringLiteral(" order by E.CODIGOEMPRESA, S.CODIGOESTAB"),
        {FParams.pCodigoEmpresaOri, FParams.pCodigoEstabOri});
    if (destinos.Linhas.isEmpty()) {
        msg->MsgTree(ntMsgAviso, QStringLiteral("Não foram encontradas empresas de destino. Processo cancelado."));
        return;
    }
    // Collects the keys of the posting rows already present under the same destination and account
    // filters, with the same asset-account join as the origin. DuplicarFilial uses them to tell an
    // insert from an overwrite.
    QSet<QString> existentes;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(
             QStringLiteral("select T.CODIGOEMPRESA, T.CODIGOESTAB, T.CONTACTB from TABELACTBPAT T join PLANOESPEC P "
                            "on P.CONTACTB = T.CONTACTB and P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CONTAIMOB = '1' "
                            "where 1 = 1 ")
             + FiltroDuplicacao(QStringLiteral("T.CODIGOEMPRESA"), FParams.pCodigoEmpresaDest)
             + FiltroDuplicacao(QStringLiteral("T.CODIGOESTAB"), FParams.pCodigoEstabDest)
             + FiltroDuplicacao(QStringLiteral("T.CONTACTB"), FParams.pContaCtb))
             .Linhas)
        existentes.insert(ChaveDestino(l.value(0), l.value(1), l.value(2)));

    progresso = TnProgresso::Criar(this);
    progresso->SetCursorEspera(true);
    progresso->MostrarMultiplo();
    // The total bar counts destination branches and the partial bar counts origin rows.
    // DuplicarFilial sets the partial bar again for each branch before it copies.
    progresso->ConfigurarProgressoTotal(int(destinos.Linhas.size()));
    progresso->ConfigurarProgressoParcial(int(origem.Linhas.size()), QStringLiteral("Contas Contábeis"));
    progresso->SetbtnCancelarVisible(true);
    bool cancelar = false;
    // The cancel button only asks and sets the flag. The loop reads the flag after each branch, so
    // a branch being copied is always finished, or refused, before the run stops.
    progresso->SetAoCancelar([&cancelar] {
        cancelar = Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente cancelar a duplicação?"),
                                         TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
                   == 0;
    });

    TnMsgNode *noEmpresa = nullptr;
    qint64 empresaAnterior = -1;
    for (const QVariantList &d : destinos.Linhas) {
        const qint64 empresa = d.value(0).toLongLong();
        const QString textoEmpresa =
            QStringLiteral("%1 - %2").arg(empresa, 4, 10, QLatin1Char('0')).arg(d.value(1).toString());
        // A new company node opens on the first row and whenever the company code changes, e.g.
        // companies 1, 1, 2 give two nodes, with two branches under the first. The code is
        // zero-padded to four digits, so 7 shows as "0007 - name".
        if (!noEmpresa || empresa != empresaAnterior)
            noEmpresa = msg->MsgTree(ntMsgInformacao, textoEmpresa);
        empresaAnterior = empresa;
        const QString textoFilial = QStringLiteral("Filial Destino: %1 %2")
                                        .arg(d.value(2).toLongLong(), 4, 10, QLatin1Char('0'))
                                        .arg(d.value(3).toString());
        TnMsgNode *noFilial = msg->MsgTree(ntMsgInformacao, textoFilial, noEmpresa);
        progresso->MostrarTexto(textoEmpresa + QStringLiteral(" | ") + textoFilial);
        DuplicarFilial(origem, d, noEmpresa, noFilial, existentes, *progresso);
        progresso->IncProgressoTotal();
        // Lets pending events run before the flag is checked, among them a click on the cancel
        // button.
        QCoreApplication::processEvents();
        if (cancelar) {
            msg->MsgTree(ntMsgAviso, QStringLiteral("Operação cancelada pelo usuário!"));
            break;
        }
    }
}

// Refuses the branch in three cases: the destination company has no CFGEMPRESAPAT row; it has a
// CODIGOPADRAO and some origin account is listed in CONTAEXCLUIDA for it; or some origin account
// is not an asset account in its PLANOESPEC. Every check runs even after one fails, so each
// problem is listed under the branch node before the method returns, without opening a
// transaction.
void TVexaDPDuplicarContabilizacao::DuplicarFilial(const TResultadoSQL &origem, const QVariantList &destino,
                                                   TnMsgNode *noEmpresa, TnMsgNode *noFilial,
                                                   const QSet<QString> &existentes, TnProgresso &progresso)
{
    TnMsgTreeLista *msg = GetMsgTreeLista();
    const qint64 empresa = destino.value(0).toLongLong();
    const qint64 estab = destino.value(2).toLongLong();
    const QVariant padrao = destino.value(4);
    const int colConta = origem.IndiceColuna(QStringLiteral("CONTACTB"));
    bool valida = true;
    // Reports a refusal under the branch node, puts the error icon on both the branch and company
    // nodes and clears valida. It does not return, so the later checks still run.
    const auto falhar = [&](const QString &texto) {
        msg->MsgTree(ntMsgErro, texto, noFilial);
        Kxsfuncoes_u::SetarIconErro(noFilial);
        Kxsfuncoes_u::SetarIconErro(noEmpresa);
        valida = false;
    };

    if (Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from CFGEMPRESAPAT where CODIGOEMPRESA = :E"),
                              {empresa})
            .Linhas.isEmpty())
        falhar(QStringLiteral("Duplicação cancelada! Empresa sem configuração no módulo Patrimonial."));
    // The origin accounts come from the database as whole numbers: the list
    // holds only digits and commas, and it is never empty here.
    const QString contas = ContasOrigem(origem);
    // Runs a query whose "%1" takes the origin account list and collects the first column of each
    // row as a set of account codes. With an empty list it runs nothing and returns an empty set.
    const auto encontradas = [&](const QString &sql, const QVariantList &valores) {
        QSet<qint64> achadas;
        if (!contas.isEmpty())
            for (const QVariantList &l : Nutildb::ConsultarSQL(sql.arg(contas), valores).Linhas)
                achadas.insert(l.value(0).toLongLong());
        return achadas;
    };
    // The deactivated-account check runs only when the destination company has a non-blank
    // CODIGOPADRAO; a null from the left join or a blank value skips it.
    if (!padrao.isNull() && !padrao.toString().trimmed().isEmpty()) {
        const QSet<qint64> desativadas =
            encontradas(QStringLiteral("select CONTACTB from CONTAEXCLUIDA where CODIGOEMPRESA = :E and CODIGOPADRAO = "
                                       ":P and CONTACTB in (%1) order by CONTACTB"),
                        {empresa, padrao});
        bool alguma = false;
        for (const QVariantList &l : origem.Linhas)
            if (desativadas.contains(l.value(colConta).toLongLong())) {
                msg->MsgTree(ntMsgErro,
                             QStringLiteral("Conta %1 encontra-se desativada no destino").arg(l.value(colConta).toLongLong()),
                             noFilial);
                alguma = true;
            }
        if (alguma)
            falhar(QStringLiteral("Duplicação cancelada! Empresa possúi contas a serem duplicadas que no momento estão "
                                  "desativadas."));
    }
    const QSet<qint64> noPlano =
        encontradas(QStringLiteral("select CONTACTB from PLANOESPEC where CODIGOEMPRESA = :E and CONTAIMOB = '1' and "
                                   "CONTACTB in (%1) order by CONTACTB"),
                    {empresa});
    bool faltou = false;
    // Every origin account missing from the destination plan gets its own error line before the
    // single refusal message.
    for (const QVariantList &l : origem.Linhas)
        if (!noPlano.contains(l.value(colConta).toLongLong())) {
            msg->MsgTree(ntMsgErro,
                         QStringLiteral("Conta %1 não encontrada no plano específico").arg(l.value(colConta).toLongLong()),
                         noFilial);
            faltou = true;
        }
    if (faltou)
        falhar(QStringLiteral("Duplicação cancelada! Não foram econtradas algumas contas no plano específico da "
                              "empresa."));
    if (!valida)
        return;

    // The rows to save: copies of the origin's by position, under the destination's company and branch.
    std::unique_ptr<TnClientDataSet> gravar(
        Nutildb::ExecutarSQL(QStringLiteral("select T.* from TABELACTBPAT T where 1 = 0")));
    int inseridos = 0, alterados = 0;
    const int colEmpresa = origem.IndiceColuna(QStringLiteral("CODIGOEMPRESA"));
    const int colEstab = origem.IndiceColuna(QStringLiteral("CODIGOESTAB"));
    progresso.ConfigurarProgressoParcial(int(origem.Linhas.size()), QStringLiteral("Duplicando Contabilização..."));
    // An origin row already present at the destination is skipped unless overwriting was asked
    // for; with overwriting it counts as altered, and any other row counts as inserted. E.g. 10
    // origin rows with 3 already present give 7 inserted and 0 altered, or 7 and 3 with
    // pAlterarDestino.
    for (const QVariantList &l : origem.Linhas) {
        progresso.IncProgressoParcial();
        if (existentes.contains(ChaveDestino(empresa, estab, l.value(colConta)))) {
            if (!FParams.pAlterarDestino)
                continue;
            ++alterados;
        } else {
            ++inseridos;
        }
        gravar->Append();
        // Copies by position up to the shorter of the two rows. The destination company and branch
        // go into their own columns, and every other value is kept, the account included.
        for (int i = 0; i < l.size() && i < gravar->FieldCount(); ++i)
            gravar->Fields(i)->SetValue(i == colEmpresa ? QVariant(empresa) : i == colEstab ? QVariant(estab) : l[i]);
        gravar->Post();
    }
    TnTransacao transacao;
    try {
        // When every row was skipped as existing there is nothing to save: the transaction is
        // rolled back and no counts are reported for the branch.
        if (gravar->IsEmpty()) {
            transacao.RollBack();
            return;
        }
        // Saves the dataset into TABELACTBPAT, passing the overwrite choice and naming the same
        // three columns that make up ChaveDestino.
        Kxsfuncoes_u::GravarCDS(QStringLiteral("TABELACTBPAT"), gravar.get(), FParams.pAlterarDestino,
                                QStringLiteral("CODIGOEMPRESA;CONTACTB;CODIGOESTAB;"), true, false, false, true);
        transacao.Commit();
        msg->MsgTree(ntMsgInformacao, QStringLiteral("Registros Inseridos: %1").arg(inseridos), noFilial);
        msg->MsgTree(ntMsgInformacao, QStringLiteral("Registros Alterados: %1").arg(alterados), noFilial);
    } catch (...) {
        transacao.RollBack();
        const QString erro = TextoDoErro();
        msg->MsgTree(ntMsgErro,
                     QStringLiteral("Duplicação cancelada! Não foi possível duplicar as contas contábeis no banco de "
                                    "dados (Tabela: TABELACTBPAT).\r\n")
                         + erro,
                     noFilial);
        Kxsfuncoes_u::SetarIconErro(noFilial);
        Kxsfuncoes_u::SetarIconErro(noEmpresa);
    }
}
