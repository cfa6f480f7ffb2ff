#pragma once
// The depreciation comparison's parameters: the form that decides which books
// are shown, the parameter record and the progress callback.

#include <QDate>
#include <QString>
#include <functional>

// The panel's pFormaDepreciacao; a value of 8 or more shows no value column.
enum TnFormaDepreciacao : unsigned char {
    tpTodas = 0,
    tpFiscal = 1,
    tpSocietaria = 2,
    tpValorJusto = 3,
    tpComparativoResidual = 4,
    tpComparativoFiscalSocietario = 5,
    tpComparativoFiscalValorJusto = 6,
    tpComparativoSocietarioValorJusto = 7,
};

// The texts go to the list service unchanged (inclusion texts).
struct TnParametroConf {
    QString CodigoEmpresa;
    QString CodigoEstab;
    QDate PeriodoInicial;
    QDate PeriodoFinal;
    TnFormaDepreciacao FormaDepreciacao = tpTodas;
    QString ContaContabil;
    QString NumeroBem;
};

using TAtualizaProgresso = std::function<void(const QString &ATexto)>;
