#include "Kxsfuncoes_u.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TnClientDataSet.h"

namespace {

std::unique_ptr<TnClientDataSet> ListaEstab(const QString &empresas, const QString &estabs, bool somenteAtivos)
{
    // The conditions are built of generated literals only (FilterInterval parses
    // the texts into typed codes and ranges).
    const QString sql = QStringLiteral("SELECT E.CODIGOEMPRESA, E.NOMEEMPRESA, S.CODIGOESTAB, S.APELIDOESTAB "
                                       "FROM EMPRESA E JOIN ESTAB S ON S.CODIGOEMPRESA = E.CODIGOEMPRESA "
                                       "WHERE S.CODIGOESTAB <> 0")
                        + Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOEMPRESA"), empresas)
                        + Nutilinclusao::FilterInterval(QStringLiteral("S.CODIGOESTAB"), estabs)
                        + (somenteAtivos ? QStringLiteral(" AND S.ATIVO = '1'") : QString())
                        + QStringLiteral(" ORDER BY E.CODIGOEMPRESA, S.CODIGOESTAB");
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql);
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CodigoEmpresa"), ftLargeint);
    ds->AddField(QStringLiteral("NomeEmpresa"), ftString, 100);
    ds->AddField(QStringLiteral("CODIGOESTAB"), ftLargeint);
    ds->AddField(QStringLiteral("APELIDOESTAB"), ftString, 30);
    ds->IniciarCarga();
    for (const QVariantList &l : r.Linhas)
        ds->CarregarLinha({l.at(0).toLongLong(), l.at(1).toString().trimmed(), l.at(2).toLongLong(),
                           l.at(3).toString().trimmed()});
    ds->FinalizarCarga();
    return ds;
}

} // namespace

namespace Kxsfuncoes_u {

std::unique_ptr<TnClientDataSet> CriarListaEmpresa(const QString &empresas, bool)
{
    const QString sql = QStringLiteral("SELECT CODIGOEMPRESA, NOMEEMPRESA FROM EMPRESA WHERE 1 = 1")
                        + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), empresas)
                        + QStringLiteral(" ORDER BY CODIGOEMPRESA");
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql);
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CodigoEmpresa"), ftLargeint);
    ds->AddField(QStringLiteral("NomeEmpresa"), ftString, 100);
    ds->IniciarCarga();
    for (const QVariantList &l : r.Linhas)
        ds->CarregarLinha({l.at(0).toLongLong(), l.at(1).toString().trimmed()});
    ds->FinalizarCarga();
    return ds;
}

std::unique_ptr<TnClientDataSet> CriarListaEmpresaEstab(const QString &empresas, const QString &estabs)
{
    return ListaEstab(empresas, estabs, false);
}

std::unique_ptr<TnClientDataSet> CriarListaEstabAtiva(const QString &empresas, const QString &estabs)
{
    return ListaEstab(empresas, estabs, true);
}

QString CriarTextoItemEmpresa(const TnClientDataSet &lista)
{
    return QStringLiteral("Empresa: %1 - %2")
        .arg(lista.FieldByName(QStringLiteral("CodigoEmpresa"))->AsString(),
             lista.FieldByName(QStringLiteral("NomeEmpresa"))->AsString());
}

QString CriarTextoItemEstab(const TnClientDataSet &lista, bool)
{
    return CriarTextoItemEmpresa(lista)
           + QStringLiteral(" / Estabelecimento: %1 - %2")
                 .arg(lista.FieldByName(QStringLiteral("CODIGOESTAB"))->AsString(),
                      lista.FieldByName(QStringLiteral("APELIDOESTAB"))->AsString());
}

std::unique_ptr<TnClientDataSet> GerarDataPeriodo(const QDate &inicio, const QDate &fim, int tipo)
{
    if (tipo != 3)
        throw EnErro(QStringLiteral("Tipo de período não suportado: %1").arg(tipo));
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("PERIODO"), ftString, 7);
    ds->AddField(QStringLiteral("DATAINICIAL"), ftDate);
    ds->AddField(QStringLiteral("DATAFINAL"), ftDate);
    ds->IniciarCarga();
    if (inicio.isValid() && fim.isValid() && !Nutil::EhDataZero(inicio) && !Nutil::EhDataZero(fim)) {
        for (QDate m = Nutil::StartOfTheMonth(inicio); m <= fim; m = m.addMonths(1))
            ds->CarregarLinha({Nutil::FormatarMesAno(m), m, Nutil::EndOfTheMonth(m)});
    }
    ds->FinalizarCarga();
    return ds;
}

} // namespace Kxsfuncoes_u
