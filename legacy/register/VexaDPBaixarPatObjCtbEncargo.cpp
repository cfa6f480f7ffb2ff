// The charge of an item up to its write-off date, which a partial write-off
// carries into the remainder's accumulated charge: the item charge calculator's
// month summed month by month, nothing stored, the write-off month in
// proportion to its day.

#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "VexaDPBaixarPatObjCtb_U.h"

#include <algorithm>

double TVexaDPBaixarPatObjCtb::CalcularParcial(double valor, double percentual, int dias)
{
    using Nutil::Dividir;
    return Nutil::RoundValor(Dividir(Dividir(Dividir(valor * percentual, 100), 12), 30) * std::min(dias, 30), 2);
}

const QString TVexaDPBaixarPatObjCtb::ColunasEncargo =
    QStringLiteral("CONTACTB, VALORPATRIMONIO, QUANTIDADE, PERCENTENCARGO, VALORENCARGOACUM, DATALCTOPAT, (select "
                   "count(*) from PLANOESPEC PE where PE.CODIGOEMPRESA = PATRIMONIOOBJCTB.CODIGOEMPRESA and PE.CONTACTB "
                   "= PATRIMONIOOBJCTB.CONTACTB and PE.TIPOENCARGO <> 1), (select PE.LIMITEENCARGO from PLANOESPEC PE "
                   "where PE.CODIGOEMPRESA = PATRIMONIOOBJCTB.CODIGOEMPRESA and PE.CONTACTB = "
                   "PATRIMONIOOBJCTB.CONTACTB)");

double TVexaDPBaixarPatObjCtb::CalcularEncargoApuracao(double novoValorObjCtb)
{
    const TResultadoSQL lido = Nutildb::ConsultarSQL(
        QStringLiteral("select ") + ColunasEncargo
            + QStringLiteral(" from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
        {FCodigoEmpresa, FCodigoPatrimonioObjCtb});
    return lido.Linhas.isEmpty() ? 0 : CalcularEncargoApuracao(novoValorObjCtb, lido.Linhas.first());
}

double TVexaDPBaixarPatObjCtb::CalcularEncargoApuracao(double novoValorObjCtb, const QVariantList &l)
{
    // Only an account that bears charges.
    if (l.value(6).toLongLong() == 0)
        return 0;
    struct {
        qint64 ContaCtb;
        double Valor;
        qint64 Quantidade;
        double Percentual, Acumulado;
        QDate Aquisicao;
        double Limite;
    } const item{l.value(0).toLongLong(), l.value(1).toDouble(), l.value(2).toLongLong(), l.value(3).toDouble(),
                 l.value(4).toDouble(), l.value(5).toDate(), l.value(7).toDouble()};
    const QDate aquisicao = item.Aquisicao;
    if (aquisicao == FDataBaixa)
        return 0;
    const double valor = item.Valor;
    const double percentual = item.Percentual;
    const double acumulado = item.Acumulado;
    const double base = Nutil::RoundValor(valor - 0, 2);
    if (base <= 0 || Nutil::RoundValor(base - acumulado, 2) - 0 <= 0)
        return 0;

    VexaEncargoItem::TItem mes{.CodigoEmpresa = FCodigoEmpresa,
                               .CodigoPatrimonioObjCtb = FCodigoPatrimonioObjCtb,
                               .ContaCtb = item.ContaCtb,
                               .DataAquisicao = aquisicao,
                               .Quantidade = int(item.Quantidade),
                               .PercentEncargo = Nutil::Currency::FromDouble(percentual),
                               .ValorPatrimonio = Nutil::Currency::FromDouble(novoValorObjCtb),
                               .LimiteEncargo = Nutil::Currency::FromDouble(item.Limite),
                               .ValorEncargoAcum = Nutil::Currency::FromDouble(acumulado)};
    // The item's write-offs and percentages of all the months read once.
    VexaEncargoItemBD::TCalculoItem calculo;
    VexaEncargoItemBD::TCalculoMes linhasDoMes = FCalculoEncargo;
    if (!linhasDoMes) {
        calculo.Precarregar(FCodigoEmpresa, FCodigoPatrimonioObjCtb, QDate(aquisicao.year(), aquisicao.month(), 1),
                            QDate(FDataBaixa.year(), FDataBaixa.month(), FDataBaixa.daysInMonth()));
        linhasDoMes = [&calculo](const VexaEncargoItem::TItem &i) { return calculo.MesIndividual(i); };
    }

    const bool aquisicaoNoMes =
        aquisicao.year() == FDataBaixa.year() && aquisicao.month() == FDataBaixa.month();
    double encargo = 0;
    // One period per calendar month, from the acquisition's to the write-off's.
    for (QDate inicio(aquisicao.year(), aquisicao.month(), 1); inicio <= FDataBaixa; inicio = inicio.addMonths(1)) {
        const QDate fim(inicio.year(), inicio.month(), inicio.daysInMonth());
        mes.DataInicial = inicio;
        mes.DataFinal = fim;
        bool parcialSomado = false;
        for (const VexaEncargoItem::TLinha &linha : linhasDoMes(mes)) {
            const double encargoMes = linha.Encargo;
            if (aquisicaoNoMes) {
                // The days held, once for the month however many rows it has.
                if (!parcialSomado)
                    encargo += CalcularParcial(valor, percentual, FDataBaixa.day() - aquisicao.day() + 1);
                parcialSomado = true;
            } else if (fim >= FDataBaixa) {
                // The write-off month, even written off on its last day (28
                // February counts 28/30 of the month's charge).
                const int dias = std::max(fim.day(), 30);
                encargo += Nutil::RoundValor(Nutil::Dividir(FDataBaixa.day(), dias) * encargoMes, 2);
            } else {
                encargo += encargoMes;
            }
        }
    }
    return encargo;
}
