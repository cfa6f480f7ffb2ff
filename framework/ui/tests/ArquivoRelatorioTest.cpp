// The save dialog's filter from the form a parameter declares, and the name
// proposed for a report's files.

#include "NarquivoRelatorio.h"
#include "TnDMPowerParam.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

#include <gtest/gtest.h>

TEST(ArquivoRelatorio, DeclaredFiltersBecomeQtFilters)
{
    const struct {
        const char *Declarado;
        const char *Qt;
    } casos[] = {
        {"Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*", "Arquivo Texto(*.txt);;Todos (*.*)"},
        {"filter=Planilhas|*.csv;*.txt", "Planilhas (*.csv *.txt)"},
        {"Texto (*.txt)|*.txt", "Texto (*.txt)"},
        {"PDF (*.pdf)", "PDF (*.pdf)"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NarquivoRelatorio::FiltroDialogo(QString::fromUtf8(c.Declarado)).toStdString(), c.Qt) << c.Declarado;
}

// The name proposed for a report's files takes the period's own parameters,
// wherever the panel places them; other dates only without a period.
TEST(ArquivoRelatorio, TheProposedNameTakesThePeriodsParameters)
{
    using P = QList<QPair<const char *, const char *>>;
    const struct {
        const char *Caso;
        P Datas;   // alias and value, in panel order (an alias starting "m": month and year)
        const char *Nome;
    } casos[] = {
        {"period after the acquisition dates, end before start",
         {{"pDataAquisicaoFinal", "31/12/2026"}, {"pDataAquisicaoInicial", "01/01/2000"}, {"pDataFinal", "28/02/2026"},
          {"pDataInicial", "01/02/2026"}},
         "Relação 01-02-2026 a 28-02-2026.pdf"},
        {"months", {{"mPeriodoFinal", "03/2026"}, {"mPeriodoInicial", "01/2026"}}, "Relação 01-2026 a 03-2026.pdf"},
        {"one day", {{"pDataInicial", "05/01/2026"}, {"pDataFinal", "05/01/2026"}}, "Relação 05-01-2026.pdf"},
        {"no period: the first and last dates", {{"pDataBaixa", "10/01/2026"}, {"pDataCorte", "20/01/2026"}},
         "Relação 10-01-2026 a 20-01-2026.pdf"},
        {"no date", {}, "Relação.pdf"},
    };
    for (const auto &c : casos) {
        TnDMPowerParam dm;
        dm.npqPowerParam->Caption = QStringLiteral("Relação");
        QList<TnParametro> parametros;
        for (const auto &[alias, valor] : c.Datas) {
            const bool mes = alias[0] == 'm';
            parametros.append({.Alias = mes ? QStringLiteral("p%1").arg(QLatin1String(alias + 1)) : QString::fromLatin1(alias),
                               .Tipo = mes ? TnTipoParam::MesAno : TnTipoParam::Data});
        }
        Nparametros::Declarar(*dm.npqPowerParam, parametros);
        for (int i = 0; i < c.Datas.size(); ++i)
            dm.npqPowerParam->Items(i)->SetAsString(QLatin1String(c.Datas[i].second));
        EXPECT_EQ(NarquivoRelatorio::NomeSugerido(dm, QStringLiteral(".pdf")).toStdString(), c.Nome) << c.Caso;
    }
}
