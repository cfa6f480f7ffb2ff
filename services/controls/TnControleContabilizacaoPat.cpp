/*
 * Queries and edits one company's posted periods in PATPERIODOCONTABILIZADO. Every read and write
 * calls ExigirEmpresa, so SetCodigoEmpresa with a non-negative code must come first. The questions
 * fetch the full list through Periodos and filter it in memory with DoEstab, so the branch rules
 * live in one place. Insertion also calls the process-wide callback registered by
 * SetAoInserirContabilizacao before committing.
 */
#include "TnControleContabilizacaoPat.h"

#include "ErroServico.h"
#include "NinstanciaServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <QMutex>

namespace {

// Guards the process-wide callback between its setter and InserirContabilizacaoPeriodo, which
// reads it.
QMutex GMutexEvento;
TnControleContabilizacaoPat::TAoInserir &Evento()
{
    static TnControleContabilizacaoPat::TAoInserir evento;
    return evento;
}

void ExigirPeriodo(const QDate &dataInicial, const QDate &dataFinal)
{
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataInicial > dataFinal)
        throw ErroServico(QStringLiteral("Período de contabilização inválido: %1 a %2.")
                              .arg(Nutil::FormatarData(dataInicial), Nutil::FormatarData(dataFinal)));
}

} // namespace

void TnControleContabilizacaoPat::SetAoInserirContabilizacao(TAoInserir evento)
{
    QMutexLocker trava(&GMutexEvento);
    Evento() = std::move(evento);
}

void TnControleContabilizacaoPat::SetCodigoEmpresa(int codigoEmpresa)
{
    FCodigoEmpresa = codigoEmpresa;
}

QList<TnControleContabilizacaoPat::TPeriodo> TnControleContabilizacaoPat::Periodos() const
{
    ExigirEmpresa();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CODIGOESTAB, DATAINICIAL, DATAFINAL FROM PATPERIODOCONTABILIZADO "
                       "WHERE CODIGOEMPRESA = :CODIGOEMPRESA ORDER BY DATAINICIAL, CODIGOESTAB"),
        QVariantList{FCodigoEmpresa});
    QList<TPeriodo> periodos;
    for (const QVariantList &l : r.Linhas)
        periodos << TPeriodo{l.at(0).toInt(), l.at(1).toDate(), l.at(2).toDate()};
    return periodos;
}

void TnControleContabilizacaoPat::ExigirEmpresa() const
{
    if (FCodigoEmpresa < 0)
        throw ErroServico(QStringLiteral("Empresa não informada para o controle de contabilização."));
}

bool TnControleContabilizacaoPat::DoEstab(const TPeriodo &p, int codigoEstab) const
{
    // Example: a period stored for branch 0 counts for branch 5, a question for branch 0 counts a
    // period of any branch, and a period of branch 3 does not count for branch 5.
    return codigoEstab == 0 || p.CodigoEstab == codigoEstab || p.CodigoEstab == 0;
}

bool TnControleContabilizacaoPat::PossuiContabilizacaoAposData(int codigoEstab, const QDate &data) const
{
    for (const TPeriodo &p : Periodos())
        if (DoEstab(p, codigoEstab) && (!data.isValid() || p.DataFinal >= data))
            return true;
    return false;
}

bool TnControleContabilizacaoPat::PeriodoContabilizado(int codigoEstab, const QDate &data) const
{
    if (!data.isValid())
        return false;
    for (const TPeriodo &p : Periodos())
        if (DoEstab(p, codigoEstab) && p.DataInicial <= data && data <= p.DataFinal)
            return true;
    return false;
}

QDate TnControleContabilizacaoPat::DataUltimaContabilizacao(int codigoEstab) const
{
    QDate ultima;
    for (const TPeriodo &p : Periodos())
        if (DoEstab(p, codigoEstab) && (!ultima.isValid() || p.DataFinal > ultima))
            ultima = p.DataFinal;
    return ultima;
}

void TnControleContabilizacaoPat::InserirContabilizacaoPeriodo(int codigoEstab, const QDate &dataInicial,
                                                               const QDate &dataFinal)
{
    ExigirEmpresa();
    ExigirPeriodo(dataInicial, dataFinal);
    // For branch 0 the delete has no branch filter, so overlapping periods of every branch are
    // removed before the company-wide row goes in.
    const QString estab = codigoEstab == 0 ? QString() : QStringLiteral(" AND CODIGOESTAB = :CODIGOESTAB");
    QVariantMap valores{{QStringLiteral("CODIGOEMPRESA"), FCodigoEmpresa},
                        {QStringLiteral("DATAINICIAL"), dataInicial},
                        {QStringLiteral("DATAFINAL"), dataFinal}};
    if (codigoEstab != 0)
        valores.insert(QStringLiteral("CODIGOESTAB"), codigoEstab);
    TnTransacao transacao;
    // A stored period overlaps when it starts on or before dataFinal and ends on or after
    // dataInicial. It is removed whole, not trimmed. Example: inserting 01/03–31/03 deletes
    // 15/02–10/03 entirely.
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = :CODIGOEMPRESA"
                                              " AND DATAINICIAL <= :DATAFINAL AND DATAFINAL >= :DATAINICIAL") + estab,
                               valores);
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, "
                       "CODIGOUSUARIO, DATAHORAUSUARIO) VALUES (:CODIGOEMPRESA, :CODIGOESTAB, :DATAINICIAL, "
                       ":DATAFINAL, :CODIGOUSUARIO, :DATAHORAUSUARIO)"),
        QVariantList{FCodigoEmpresa, codigoEstab, dataInicial, dataFinal, nDMConexao().CodigoUsuario(), Nutil::Now()});
    // The callback is copied under the lock and called outside it, so it may itself call
    // SetAoInserirContabilizacao. It runs before Commit, inside the transaction's bracket.
    TAoInserir evento;
    {
        QMutexLocker trava(&GMutexEvento);
        evento = Evento();
    }
    if (evento)
        evento(FCodigoEmpresa, dataFinal);
    transacao.Commit();
}

void TnControleContabilizacaoPat::ExcluirContabilizacoesPeriodo(int codigoEstab, const QDate &dataInicial,
                                                                const QDate &dataFinal)
{
    ExigirEmpresa();
    // Only a reversed pair with both dates set is rejected; ExigirPeriodo is used here just to
    // raise its message.
    if (dataInicial.isValid() && dataFinal.isValid() && dataInicial > dataFinal)
        ExigirPeriodo(dataInicial, dataFinal);
    // The rows the range meets, of the branch (of every branch for 0).
    QString sql = QStringLiteral("SELECT CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, DATAHORAUSUARIO "
                                 "FROM PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = :CODIGOEMPRESA");
    QVariantMap filtro{{QStringLiteral("CODIGOEMPRESA"), FCodigoEmpresa}};
    if (codigoEstab != 0) {
        sql += QStringLiteral(" AND CODIGOESTAB = :CODIGOESTAB");
        filtro.insert(QStringLiteral("CODIGOESTAB"), codigoEstab);
    }
    if (dataFinal.isValid()) {
        sql += QStringLiteral(" AND DATAINICIAL <= :DATAFINAL");
        filtro.insert(QStringLiteral("DATAFINAL"), dataFinal);
    }
    if (dataInicial.isValid()) {
        sql += QStringLiteral(" AND DATAFINAL >= :DATAINICIAL");
        filtro.insert(QStringLiteral("DATAINICIAL"), dataInicial);
    }
    const QString excluir = QStringLiteral("DELETE FROM PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = :CODIGOEMPRESA "
                                           "AND CODIGOESTAB = :CODIGOESTAB AND DATAINICIAL = :DATAINICIAL");
    const QString inserir = QStringLiteral(
        "INSERT INTO PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
        "DATAHORAUSUARIO) VALUES (:CODIGOEMPRESA, :CODIGOESTAB, :DATAINICIAL, :DATAFINAL, :CODIGOUSUARIO, :DATAHORAUSUARIO)");
    TnTransacao transacao;
    // The rows to edit are read inside the transaction, before any of them is deleted.
    const TResultadoSQL linhas = Nutildb::ConsultarSQL(sql, filtro);
    for (const QVariantList &l : linhas.Linhas) {
        const int estab = l.at(0).toInt();
        const QDate inicio = l.at(1).toDate();
        const QDate fim = l.at(2).toDate();
        // Each row is deleted by its key of company, branch and first day, and each remaining part
        // is re-inserted with the row's own user and time.
        Nutildb::ExecutarSQLDireto(excluir, QVariantList{FCodigoEmpresa, estab, inicio});
        // What lies before and after the cleared range stays posted.
        if (dataInicial.isValid() && inicio < dataInicial)
            Nutildb::ExecutarSQLDireto(inserir, QVariantList{FCodigoEmpresa, estab, inicio, dataInicial.addDays(-1),
                                                             l.at(3), l.at(4)});
        // Example: a stored period of 01/01–31/03 with 01/02–28/02 cleared leaves 01/01–31/01,
        // ending the day before the range, and 01/03–31/03, starting the day after.
        if (dataFinal.isValid() && fim > dataFinal)
            Nutildb::ExecutarSQLDireto(inserir, QVariantList{FCodigoEmpresa, estab, dataFinal.addDays(1), fim,
                                                             l.at(3), l.at(4)});
    }
    transacao.Commit();
}

TnControleContabilizacaoPat &ControleContabilizacaoPat()
{
    return NinstanciaServico::Instancia<TnControleContabilizacaoPat>();
}
