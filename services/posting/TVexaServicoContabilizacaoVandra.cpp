/*
 * Builds the Vandra variant's month generation by filling a TAjustes and passing it to the base
 * GerarLancamentos, which does the work. The area accounts for each location are read once per
 * company and kept in FContasArea, and a lambda picks an account from that table by book or by
 * entry type. The filtered pass also wraps its two account texts in TListaContas objects. Each one
 * checks its text when it is built and remembers the answer for each account it has tested.
 */
#include "TVexaServicoContabilizacaoVandra.h"

#include "Nutilinclusao.h"
#include "TLeitorSQL.h"

#include <memory>

namespace {

// Whether an account is in an inclusion text of codes, each account parsed once.
class TListaContas {
public:
    explicit TListaContas(const QString &texto) : FTexto(texto.trimmed())
    {
        // A text that does not parse raises here, before any entry.
        Nutilinclusao::CheckInInclusion(0, FTexto);
    }
    bool Vazia() const { return FTexto.isEmpty(); }
    // Each account is tested against the text only once. Later calls read FVistas, which lives as
    // long as the last shared pointer the Manter lambda holds.
    bool Contem(qint64 conta)
    {
        auto it = FVistas.constFind(conta);
        if (it == FVistas.constEnd())
            it = FVistas.insert(conta, Nutilinclusao::CheckInInclusion(conta, FTexto));
        return it.value();
    }

private:
    QString FTexto;
    QHash<qint64, bool> FVistas;
};

} // namespace

TVexaServicoContabilizacaoVandra::TVexaServicoContabilizacaoVandra() = default;
TVexaServicoContabilizacaoVandra::~TVexaServicoContabilizacaoVandra() = default;

// The cache is keyed only by company. FEmpresaArea starts at -1, so the first call reads the
// table. Asking for another company clears and rereads it. If a location appears twice, insert
// keeps the last row read.
const QHash<qint64, std::array<qint64, 3>> &TVexaServicoContabilizacaoVandra::ContasArea(int codigoEmpresa)
{
    if (FEmpresaArea != codigoEmpresa) {
        FContasArea.clear();
        for (TLeitorSQL r(QStringLiteral("select CODIGOLOCALFISICO, CONTACTBENCFISCAL, CONTACTBENCSOCIETARIO, "
                                         "CONTACTBENCJUSTO from PATINFOCTBADICVANDRA where CODIGOEMPRESA = :E"),
                          QVariantMap{{QStringLiteral("E"), codigoEmpresa}});
             r.Proxima();)
            FContasArea.insert(r.Inteiro(0), {r.Inteiro(1), r.Inteiro(2), r.Inteiro(3)});
        FEmpresaArea = codigoEmpresa;
    }
    return FContasArea;
}

void TVexaServicoContabilizacaoVandra::GerarLancamentosMes(TGrupoLancamento &grupo, int codigoEmpresa,
                                                           int codigoEstab, const QDate &primeiroDia,
                                                           const QString &tiposLancamento, bool porItem,
                                                           TnProgresso *progresso)
{
    const auto &areas = ContasArea(codigoEmpresa);
    TAjustes ajustes;
    ajustes.NumeroPorLote = true;
    ajustes.ContaDebitoEncargo = [&areas](qint64 local, int livro) {
        const auto it = areas.constFind(local);
        // livro indexes the array directly (0 fiscal, 1 corporate, 2 fair value). A location
        // without a row gives 0, which keeps the template's account.
        return it == areas.constEnd() ? 0 : it.value()[size_t(livro)];
    };
    GerarLancamentos(grupo, codigoEmpresa, codigoEstab, primeiroDia, tiposLancamento, porItem, progresso, ajustes);
}

void TVexaServicoContabilizacaoVandra::GerarLancamentosComFiltro(
    TGrupoLancamento &grupo, int codigoEmpresa, int codigoEstab, const QDate &periodo, const QString &tipo,
    const QString &contasA, const QString &contasB, int tipoEntradaTabela, const QStringList &variaveis, bool porItem,
    TnProgresso *progresso, int, int)
{
    // Shared pointers are needed because a lambda's captures are const, and Contem must update its
    // cache. Copies of the std::function share the same cache.
    auto incluidas = std::make_shared<TListaContas>(contasA);
    auto excluidas = std::make_shared<TListaContas>(contasB);
    const auto &areas = ContasArea(codigoEmpresa);
    TAjustes ajustes;
    ajustes.TipoModelo = tipo.trimmed().toUpper();
    ajustes.Variaveis = variaveis;
    ajustes.NumeroPorLote = true;
    ajustes.ReusarMes = true;
    ajustes.ContaDebitoEncargo = [&areas, tipoEntradaTabela](qint64 local, int livro) -> qint64 {
        const auto it = areas.constFind(local);
        if (it == areas.constEnd())
            return 0;
        // For example, tipoEntradaTabela 1 with livro 2 gives index 0 (fiscal). tipoEntradaTabela
        // 2 with livro 0 gives index 1 (corporate), and with livro 2 gives index 2.
        return it.value()[size_t(tipoEntradaTabela == 1 ? 0 : livro == 2 ? 2 : 1)];
    };
    // Every charge of the pass's book reaches it: only a debit to one of the
    // other book's accounts (not also one of its own) is left out.
    ajustes.Manter = [incluidas, excluidas](qint64 contaDebito) {
        return contaDebito == 0 || excluidas->Vazia() || !excluidas->Contem(contaDebito) ||
               (!incluidas->Vazia() && incluidas->Contem(contaDebito));
    };
    // tiposLancamento is empty because TipoModelo already chooses the templates. The two trailing
    // progress arguments are not used here.
    GerarLancamentos(grupo, codigoEmpresa, codigoEstab, periodo, QString(), porItem, progresso, ajustes);
}
