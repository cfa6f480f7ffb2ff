#pragma once
// Functions of the asset module for the expression evaluator of field rules:
// called by name from forms through EXTERNO / EXTERNOSEMCACHE. Each takes its
// arguments as texts and gives a value. The library registers all of them when
// it is loaded.

#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// The latest PIS/COFINS credit rule of one asset.
struct RecDadosPatCFG {
    double ValorOperacaoAnterior = 0;
    double ValorBaseCalculoAnterior = 0;
    double ValorOperacaoAnteriorRateio = 0;
    double ValorBaseCalculoAnteriorRateio = 0;
    int TipoDaconCredito = 0;
    // 0: the asset has no rule.
    int Seq = 0;
};

void RecDadosPatCFG_Init(RecDadosPatCFG &r);

class TVexaFieldExpressions {
public:
    TVexaFieldExpressions();
    ~TVexaFieldExpressions();
    TVexaFieldExpressions(const TVexaFieldExpressions &) = delete;
    TVexaFieldExpressions &operator=(const TVexaFieldExpressions &) = delete;

    QVariant PATRIMONIOOBJCTBTEMREGISTRO(const QStringList &args);
    QVariant PEGARMASCARACFGGRUPO(const QStringList &args);
    QVariant PEGARMASCARACFGLOCALFISICO(const QStringList &args);
    QVariant POSSUICFGTIPODEPRECIACAO(const QStringList &args);
    QVariant PEGAVALORPATBEM(const QStringList &args);
    QVariant PEGARVALORPATBEMCONTACONTABIL(const QStringList &args);
    QVariant PEGARVALOROPERACAO(const QStringList &args);
    QVariant PEGARVALORBASECALCULO(const QStringList &args);
    QVariant PEGARDATAINICIALDACON(const QStringList &args);
    QVariant VALIDARPARAMETROSINSERCAO(const QStringList &args);
    QVariant CALCULARENCARGOACUMULADO(const QStringList &args);
    QVariant PEGADESCRICAODOCODIGOBEM(const QStringList &args);
    QVariant REPLICARCFGGRUPO(const QStringList &args);

    // Loads the asset's latest credit rule into FRecDadosPatCFG.
    void CarregarValorConfiguracao(double codigoBem);
    const RecDadosPatCFG &DadosPatCFG() const { return FRecDadosPatCFG; }

    // The thirteen names, in order of registration.
    static const QStringList &NomesFuncoes();

private:
    double BuscarValorEncargoAcumulado(double codigoBem) const;
    double ValorNovaRegra(double codigoBem, bool baseCalculo);
    bool CALCULARENCARGOACUMULADO_PegaValorBem(double codigoBem, const QDate &dataInicial, QDate &aquisicao) const;

    RecDadosPatCFG FRecDadosPatCFG;
};

// The library's instance, created on first use and owned by the framework's
// utility registry.
TVexaFieldExpressions &VexaFieldExpressions();

// Registers the thirteen functions with the evaluator; again is harmless.
void RegistrarVexaFieldExpressions();
