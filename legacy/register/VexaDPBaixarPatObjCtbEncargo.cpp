// The charge of an item up to its write-off date, which a partial write-off
// carries into the remainder's accumulated charge: the item charge calculator
// run month by month without storing, the write-off month in proportion to its
// day.

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaDPBaixarPatObjCtb_U.h"

#include <QMetaObject>
#include <algorithm>
#include <functional>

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

    auto *calculo = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(FClasseEncargo));
    if (!calculo)
        throw EnErro(QStringLiteral("Classe %1 não registrada.").arg(FClasseEncargo));
    calculo->LimparParamsINI();
    // Typed values: amounts and dates reach the calculator exactly.
    const auto p = [calculo](const char *alias) { return calculo->Param(QLatin1String(alias)); };
    p("pIndividual")->SetAsString(QStringLiteral("1"));
    p("pGravarEncargo")->SetAsString(QStringLiteral("0"));
    p("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
    p("pCodigoPatrimonioObjCtb")->SetAsFloat(double(FCodigoPatrimonioObjCtb));
    p("pContaCtb")->SetAsFloat(double(item.ContaCtb));
    p("pValorPatrimonio")->SetAsFloat(novoValorObjCtb);
    p("pQuantidade")->SetAsInteger(item.Quantidade);
    p("pValorEncargoAcum")->SetAsFloat(acumulado);
    p("pPercentEncargo")->SetAsFloat(percentual);
    p("pDataAquisicao")->SetAsDate(aquisicao);
    p("pValorBaixaTotal")->SetAsFloat(0);
    p("pValorEncargoTotal")->SetAsFloat(0);
    p("pQuantidadeBaixas")->SetAsInteger(0);
    p("pLimiteEncargo")->SetAsFloat(item.Limite);

    // The item's write-offs and percentages of all the months read once (a
    // calculator that offers it), forgotten when done: the instance is shared.
    const bool precarga = calculo->metaObject()->indexOfMethod(
                              QMetaObject::normalizedSignature("PrecarregarItem(int,qint64,QDate,QDate)"))
                          >= 0;
    const auto precarregar = [&](qint64 codigo, const QDate &inicio, const QDate &fim) {
        if (precarga)
            QMetaObject::invokeMethod(calculo, "PrecarregarItem", Qt::DirectConnection, Q_ARG(int, FCodigoEmpresa),
                                      Q_ARG(qint64, codigo), Q_ARG(QDate, inicio), Q_ARG(QDate, fim));
    };
    struct TEsquecer {
        std::function<void()> Fazer;
        ~TEsquecer() { Fazer(); }
    } esquecer{[&] { precarregar(0, QDate(), QDate()); }};
    precarregar(FCodigoPatrimonioObjCtb, QDate(aquisicao.year(), aquisicao.month(), 1),
                QDate(FDataBaixa.year(), FDataBaixa.month(), FDataBaixa.daysInMonth()));

    const bool aquisicaoNoMes =
        aquisicao.year() == FDataBaixa.year() && aquisicao.month() == FDataBaixa.month();
    double encargo = 0;
    // One period per calendar month, from the acquisition's to the write-off's.
    for (QDate inicio(aquisicao.year(), aquisicao.month(), 1); inicio <= FDataBaixa; inicio = inicio.addMonths(1)) {
        const QDate fim(inicio.year(), inicio.month(), inicio.daysInMonth());
        p("pDataInicial")->SetAsDate(inicio);
        p("pDataFinal")->SetAsDate(fim);
        calculo->Executar();
        auto *linhas = qobject_cast<TnClientDataSet *>(calculo->FindComponent(QStringLiteral("cdsEncargo")));
        if (!linhas)
            throw EnErro(QStringLiteral("Componente cdsEncargo não encontrado em %1.").arg(FClasseEncargo));
        bool parcialSomado = false;
        for (linhas->First(); !linhas->Eof(); linhas->Next()) {
            const double mes = linhas->FieldByName(QStringLiteral("Encargo"))->AsFloat();
            if (aquisicaoNoMes) {
                // The days held, once for the month however many rows it has.
                if (!parcialSomado)
                    encargo += CalcularParcial(valor, percentual, FDataBaixa.day() - aquisicao.day() + 1);
                parcialSomado = true;
            } else if (fim >= FDataBaixa) {
                // The write-off month, even written off on its last day (28
                // February counts 28/30 of the month's charge).
                const int dias = std::max(fim.day(), 30);
                encargo += Nutil::RoundValor(Nutil::Dividir(FDataBaixa.day(), dias) * mes, 2);
            } else {
                encargo += mes;
            }
        }
    }
    return encargo;
}
