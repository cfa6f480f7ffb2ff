#pragma once
// The posting service of the Vandra edition (the factory's answer there): the
// charge debits go to the area accounts of the allocation's location
// (PATINFOCTBADICVANDRA; a location without a row keeps the template's account),
// and each entry is numbered branch x 1000 + its template's batch (LOTE), which
// every template then needs.

#include "TVexaServicoContabilizacao.h"

#include <QHash>
#include <array>

class TVexaServicoContabilizacaoVandra : public TVexaServicoContabilizacao {
public:
    TVexaServicoContabilizacaoVandra();
    ~TVexaServicoContabilizacaoVandra() override;

    void GerarLancamentosMes(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab, const QDate &primeiroDia,
                             const QString &tiposLancamento, bool porItem, TnProgresso *progresso = nullptr) override;

    // The month's entries of one book for the yearly integration file: the
    // templates of `tipo` ("LF", "LS") whose rule names one of `variaveis`: all
    // of them, credits included, but a debit to one of `contasB` (the other
    // book's accounts, an inclusion text of account codes) that is not among
    // `contasA` (the book's own). The area account replacing a
    // charge debit is the fiscal one for tipoEntradaTabela 1, and for 2 the
    // corporate or the fair-value one by the template's book. The progress kind
    // and the last argument only steer the progress frame. A call for the company,
    // branch and month of the call before it uses the month's rows that call read
    // (the passes of one month); DescartarMesLido makes the next call read anew.
    void GerarLancamentosComFiltro(TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab, const QDate &periodo,
                                   const QString &tipo, const QString &contasA, const QString &contasB,
                                   int tipoEntradaTabela, const QStringList &variaveis, bool porItem,
                                   TnProgresso *progresso = nullptr, int tipoProgresso = 1, int = 1);

private:
    // The company's area accounts by location: fiscal, corporate, fair value.
    const QHash<qint64, std::array<qint64, 3>> &ContasArea(int codigoEmpresa);

    int FEmpresaArea = -1;
    QHash<qint64, std::array<qint64, 3>> FContasArea;
};
